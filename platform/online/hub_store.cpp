#include "platform/online/hub_store.h"

#include <sqlite3.h>

namespace platform::online {

namespace {
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS stats (user INTEGER NOT NULL, name TEXT NOT NULL, "
    "value INTEGER NOT NULL, PRIMARY KEY (user, name));"
    "CREATE TABLE IF NOT EXISTS achievements (user INTEGER NOT NULL, name TEXT NOT NULL, "
    "PRIMARY KEY (user, name));";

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

HubStore::~HubStore() {
    if (db_ != nullptr) sqlite3_close(db_);
}

bool HubStore::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error != nullptr) *error = path + ": cannot open the hub database: " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &message) !=
            SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error != nullptr) {
            *error = path + ": not a hub database: " + (message != nullptr ? message : "unknown error");
        }
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = db;
    return true;
}

bool HubStore::SaveStat(uint64_t user, const std::string& name, int32_t value) {
    if (db_ == nullptr) return false;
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

}  // namespace platform::online
