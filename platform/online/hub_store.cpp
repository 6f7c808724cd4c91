#include "platform/online/hub_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace platform::online {

namespace {
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS stats (user INTEGER NOT NULL, name TEXT NOT NULL, "
    "value INTEGER NOT NULL, PRIMARY KEY (user, name));"
    "CREATE TABLE IF NOT EXISTS achievements (user INTEGER NOT NULL, name TEXT NOT NULL, "
    "PRIMARY KEY (user, name));"
    "CREATE TABLE IF NOT EXISTS credentials (user INTEGER PRIMARY KEY, salt BLOB NOT NULL, "
    "hash BLOB NOT NULL, claimed_at INTEGER NOT NULL DEFAULT 0, used INTEGER NOT NULL DEFAULT 1);";
// A database from before claims were dated gains the columns; its claims count as used, so
// that none of them is let go.
constexpr char kDatedClaims[] =
    "ALTER TABLE credentials ADD COLUMN claimed_at INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE credentials ADD COLUMN used INTEGER NOT NULL DEFAULT 1;";
constexpr const char* kLockSuffix = ".lock";

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] bool Ok() const { return statement_ != nullptr; }
    sqlite3_stmt* Get() { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Ids are stored as the same 64 bits in SQLite's signed integer.
sqlite3_int64 HubStoreAsColumn(uint64_t user) { return static_cast<sqlite3_int64>(user); }
}  // namespace

HubStore::~HubStore() { Close(); }

void HubStore::Close() {
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);  // closing lets go of the lock
    lockFd_ = -1;
}

namespace {
// Takes the hub's lock on the database: -1 with the reason when another hub holds it.
int LockDatabase(const std::string& path, std::string* error) {
    const std::string lockPath = path + kLockSuffix;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = lockPath + ": cannot open the hub database's lock file: " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *error = path + ": another hub holds this database";
        ::close(fd);
        return -1;
    }
    return fd;
}

bool HasDatedClaims(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const bool has = sqlite3_prepare_v2(db, "SELECT claimed_at, used FROM credentials LIMIT 0;", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return has;
}

int CopyFirstColumn(void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
    return 0;
}
}  // namespace

bool HubStore::Open(const std::string& path, std::string* error, int32_t busyTimeoutMs) {
    Close();
    std::string reason;
    const int lockFd = LockDatabase(path, &reason);
    if (lockFd < 0) {
        if (error != nullptr) *error = reason;
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error != nullptr) *error = path + ": cannot open the hub database: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        ::close(lockFd);
        return false;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    char* message = nullptr;
    std::string journalMode;
    const bool ready =
        sqlite3_exec(db, "PRAGMA journal_mode=WAL;", &CopyFirstColumn, &journalMode, &message) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, &message) == SQLITE_OK &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, &message) == SQLITE_OK &&
        (HasDatedClaims(db) || sqlite3_exec(db, kDatedClaims, nullptr, nullptr, &message) == SQLITE_OK);
    // A database that cannot take a write-ahead log (a read-only folder, a network file
    // system) would answer its old mode: every acknowledged write must survive a kill.
    const bool logged = ready && journalMode == "wal";
    if (!logged) {
        if (error != nullptr) {
            *error = !ready ? path + ": not a hub database: " + (message != nullptr ? message : "unknown error")
                            : path + ": the hub database cannot keep a write-ahead log (journal mode \"" +
                                  journalMode + "\")";
        }
        sqlite3_free(message);
        sqlite3_close(db);
        ::close(lockFd);
        return false;
    }
    db_ = db;
    lockFd_ = lockFd;
    return true;
}

bool HubStore::SaveStat(uint64_t user, const std::string& name, int32_t value) {
    const StatValue one{name, value};
    return SaveStats(user, std::span<const StatValue>(&one, 1));
}

bool HubStore::SaveStats(uint64_t user, std::span<const StatValue> values) {
    if (db_ == nullptr) return false;
    // Immediate: the write lock is taken (waiting out the busy timeout) before the first
    // write, so that a busy database refuses the group rather than half of it.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const StatValue& stat : values) {
        if (!WriteStat(user, stat.name, stat.value)) {
            (void)sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    (void)sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

bool HubStore::WriteStat(uint64_t user, const std::string& name, int32_t value) {
    Statement statement(db_, "INSERT INTO stats (user, name, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT (user, name) DO UPDATE SET value = excluded.value;");
    if (!statement.Ok()) return false;
    sqlite3_bind_int64(statement.Get(), 1, HubStoreAsColumn(user));
    sqlite3_bind_text(statement.Get(), 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement.Get(), 3, value);
    return sqlite3_step(statement.Get()) == SQLITE_DONE;
}

bool HubStore::SaveAchievement(uint64_t user, const std::string& name, bool unlocked) {
    if (db_ == nullptr) return false;
    Statement statement(db_, unlocked ? "INSERT OR IGNORE INTO achievements (user, name) VALUES (?1, ?2);"
                                      : "DELETE FROM achievements WHERE user = ?1 AND name = ?2;");
    if (!statement.Ok()) return false;
    sqlite3_bind_int64(statement.Get(), 1, HubStoreAsColumn(user));
    sqlite3_bind_text(statement.Get(), 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return sqlite3_step(statement.Get()) == SQLITE_DONE;
}

void HubStore::LoadUser(uint64_t user, std::map<std::string, int32_t>* stats,
                        std::set<std::string>* achievements) const {
    if (db_ == nullptr) return;
    Statement statRows(db_, "SELECT name, value FROM stats WHERE user = ?1 ORDER BY name;");
    if (statRows.Ok()) {
        sqlite3_bind_int64(statRows.Get(), 1, HubStoreAsColumn(user));
        while (sqlite3_step(statRows.Get()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statRows.Get(), 0));
            if (name != nullptr) (*stats)[name] = sqlite3_column_int(statRows.Get(), 1);
        }
    }
    Statement achievementRows(db_, "SELECT name FROM achievements WHERE user = ?1 ORDER BY name;");
    if (achievementRows.Ok()) {
        sqlite3_bind_int64(achievementRows.Get(), 1, HubStoreAsColumn(user));
        while (sqlite3_step(achievementRows.Get()) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(achievementRows.Get(), 0));
            if (name != nullptr) achievements->insert(name);
        }
    }
}

bool HubStore::LoadCredential(uint64_t user, StoredCredential* credential) const {
    if (db_ == nullptr) return false;
    Statement row(db_, "SELECT salt, hash, claimed_at, used FROM credentials WHERE user = ?1;");
    if (!row.Ok()) return false;
    sqlite3_bind_int64(row.Get(), 1, HubStoreAsColumn(user));
    if (sqlite3_step(row.Get()) != SQLITE_ROW) return false;
    const void* saltBytes = sqlite3_column_blob(row.Get(), 0);
    const int saltSize = sqlite3_column_bytes(row.Get(), 0);
    const void* hashBytes = sqlite3_column_blob(row.Get(), 1);
    const int hashSize = sqlite3_column_bytes(row.Get(), 1);
    credential->claimedAtSeconds = sqlite3_column_int64(row.Get(), 2);
    credential->used = sqlite3_column_int64(row.Get(), 3) != 0;
    if (saltBytes == nullptr || hashBytes == nullptr || saltSize != static_cast<int>(credential->salt.size()) ||
        hashSize != static_cast<int>(credential->hash.size())) {
        // A damaged row still claims the id, for good: it matches no secret.
        credential->salt.fill(0);
        credential->hash.fill(0xFF);
        credential->used = true;
        return true;
    }
    std::memcpy(credential->salt.data(), saltBytes, credential->salt.size());
    std::memcpy(credential->hash.data(), hashBytes, credential->hash.size());
    return true;
}

bool HubStore::SaveCredential(uint64_t user, const StoredCredential& credential) {
    if (db_ == nullptr) return false;
    Statement statement(db_, "INSERT INTO credentials (user, salt, hash, claimed_at, used) VALUES (?1, ?2, ?3, ?4, ?5);");
    if (!statement.Ok()) return false;
    sqlite3_bind_int64(statement.Get(), 1, HubStoreAsColumn(user));
    sqlite3_bind_blob(statement.Get(), 2, credential.salt.data(), static_cast<int>(credential.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement.Get(), 3, credential.hash.data(), static_cast<int>(credential.hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement.Get(), 4, credential.claimedAtSeconds);
    sqlite3_bind_int64(statement.Get(), 5, credential.used ? 1 : 0);
    return StepCredentialWrite(statement.Get());
}

bool HubStore::MarkCredentialUsed(uint64_t user) {
    if (db_ == nullptr) return false;
    Statement statement(db_, "UPDATE credentials SET used = 1 WHERE user = ?1;");
    if (!statement.Ok()) return false;
    sqlite3_bind_int64(statement.Get(), 1, HubStoreAsColumn(user));
    return StepCredentialWrite(statement.Get());
}

bool HubStore::DeleteCredential(uint64_t user) {
    if (db_ == nullptr) return false;
    Statement statement(db_, "DELETE FROM credentials WHERE user = ?1;");
    if (!statement.Ok()) return false;
    sqlite3_bind_int64(statement.Get(), 1, HubStoreAsColumn(user));
    return StepCredentialWrite(statement.Get());
}

bool HubStore::StepCredentialWrite(sqlite3_stmt* statement) {
    const int result = sqlite3_step(statement);
    busy_ = result == SQLITE_BUSY || result == SQLITE_LOCKED;
    return result == SQLITE_DONE;
}

}  // namespace platform::online
