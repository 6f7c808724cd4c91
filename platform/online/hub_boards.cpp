#include "platform/online/hub_boards.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace platform::online {
namespace {

constexpr char kBoardSchema[] =
    "CREATE TABLE IF NOT EXISTS boards (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS board_entries (board INTEGER NOT NULL, user INTEGER NOT NULL, "
    "score INTEGER NOT NULL, details BLOB NOT NULL, file INTEGER, seq INTEGER NOT NULL, "
    "PRIMARY KEY (board, user));"
    "CREATE TABLE IF NOT EXISTS user_files (user INTEGER NOT NULL, name TEXT NOT NULL, "
    "bytes BLOB NOT NULL, PRIMARY KEY (user, name));"
    "CREATE TABLE IF NOT EXISTS shared_files (id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL, "
    "bytes BLOB NOT NULL);";

constexpr char kRanked[] =
    "WITH ranked AS (SELECT user, score, details, file, "
    "ROW_NUMBER() OVER (ORDER BY score DESC, seq ASC) AS rank FROM board_entries WHERE board = ?1) ";

class BoardStatement {
public:
    BoardStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~BoardStatement() { sqlite3_finalize(statement_); }
    BoardStatement(const BoardStatement&) = delete;
    BoardStatement& operator=(const BoardStatement&) = delete;
    [[nodiscard]] bool Ok() const { return statement_ != nullptr; }
    sqlite3_stmt* Get() { return statement_; }
    void Bind(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, const void* bytes, size_t size) {
        // A zero-length blob still has to be a blob, not NULL.
        sqlite3_bind_blob(statement_, index, size == 0 ? "" : bytes, static_cast<int>(size), SQLITE_TRANSIENT);
    }
    [[nodiscard]] bool Done() { return sqlite3_step(statement_) == SQLITE_DONE; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

int64_t AsColumn(uint64_t id) { return static_cast<int64_t>(id); }

// A write waits this long for another writer on the file (the hub's own store is one)
// before it fails.
constexpr int kBoardsBusyTimeoutMs = 2000;

}  // namespace

HubBoards::~HubBoards() {
    if (db_ != nullptr) sqlite3_close(db_);
}

bool HubBoards::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    char* message = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db, kBoardsBusyTimeoutMs) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, &message) == SQLITE_OK &&
        sqlite3_exec(db, kBoardSchema, nullptr, nullptr, &message) == SQLITE_OK;
    if (!opened) {
        if (error != nullptr) {
            *error = path + ": cannot open the leaderboard database: " +
                     (message != nullptr ? message : sqlite3_errmsg(db));
        }
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = db;
    return true;
}

bool HubBoards::DefineBoard(const std::string& name) {
    if (db_ == nullptr || name.empty()) return false;
    BoardStatement statement(db_, "INSERT OR IGNORE INTO boards (name) VALUES (?1);");
    if (!statement.Ok()) return false;
    statement.Bind(1, name);
    return statement.Done();
}

BoardId HubBoards::FindBoard(const std::string& name) const {
    if (db_ == nullptr) return 0;
    BoardStatement statement(db_, "SELECT id FROM boards WHERE name = ?1;");
    if (!statement.Ok()) return 0;
    statement.Bind(1, name);
    return sqlite3_step(statement.Get()) == SQLITE_ROW ? static_cast<BoardId>(sqlite3_column_int64(statement.Get(), 0))
                                                       : 0;
}

bool HubBoards::HasBoard(BoardId board) const {
    if (db_ == nullptr) return false;
    BoardStatement statement(db_, "SELECT 1 FROM boards WHERE id = ?1;");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(board));
    return sqlite3_step(statement.Get()) == SQLITE_ROW;
}

int32_t HubBoards::GetEntryCount(BoardId board) const {
    if (db_ == nullptr) return 0;
    BoardStatement statement(db_, "SELECT COUNT(*) FROM board_entries WHERE board = ?1;");
    if (!statement.Ok()) return 0;
    statement.Bind(1, AsColumn(board));
    return sqlite3_step(statement.Get()) == SQLITE_ROW ? sqlite3_column_int(statement.Get(), 0) : 0;
}

bool HubBoards::UploadScore(BoardId board, uint64_t user, int32_t score, std::span<const int32_t> details) {
    if (db_ == nullptr || details.size() > kMaxBoardDetails) return false;
    BoardStatement known(db_, "SELECT 1 FROM boards WHERE id = ?1;");
    if (!known.Ok()) return false;
    known.Bind(1, AsColumn(board));
    if (sqlite3_step(known.Get()) != SQLITE_ROW) return false;
    std::vector<uint8_t> bytes(details.size() * 4);
    for (size_t i = 0; i < details.size(); ++i) {
        const auto word = static_cast<uint32_t>(details[i]);
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    BoardStatement statement(
        db_, "INSERT INTO board_entries (board, user, score, details, file, seq) VALUES (?1, ?2, ?3, ?4, NULL, "
             "(SELECT COALESCE(MAX(seq), 0) + 1 FROM board_entries)) ON CONFLICT (board, user) DO UPDATE SET "
             "score = excluded.score, details = excluded.details, file = NULL, seq = excluded.seq;");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(board));
    statement.Bind(2, AsColumn(user));
    statement.Bind(3, score);
    statement.Bind(4, bytes.data(), bytes.size());
    return statement.Done();
}

std::vector<BoardEntry> HubBoards::Select(const char* tail, BoardId board, int64_t a, int64_t b) const {
    std::vector<BoardEntry> entries;
    if (db_ == nullptr) return entries;
    const std::string sql = std::string(kRanked) + tail;
    BoardStatement statement(db_, sql.c_str());
    if (!statement.Ok()) return entries;
    statement.Bind(1, AsColumn(board));
    statement.Bind(2, a);
    statement.Bind(3, b);
    while (sqlite3_step(statement.Get()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.Get();
        BoardEntry entry;
        entry.user = static_cast<uint64_t>(sqlite3_column_int64(row, 0));
        entry.score = sqlite3_column_int(row, 1);
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(row, 2));
        const size_t words = std::min<size_t>(static_cast<size_t>(sqlite3_column_bytes(row, 2)) / 4, kMaxBoardDetails);
        for (size_t i = 0; i < words; ++i) {
            uint32_t word = 0;
            for (int k = 3; k >= 0; --k) word = (word << 8) | blob[i * 4 + k];
            entry.details.push_back(static_cast<int32_t>(word));
        }
        entry.file = sqlite3_column_type(row, 3) == SQLITE_NULL ? kNoSharedFile
                                                                 : static_cast<SharedFileId>(sqlite3_column_int64(row, 3));
        entry.globalRank = sqlite3_column_int(row, 4);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<BoardEntry> HubBoards::DownloadRange(BoardId board, int32_t first, int32_t last) const {
    return Select("SELECT user, score, details, file, rank FROM ranked WHERE rank BETWEEN ?2 AND ?3 ORDER BY rank;",
                  board, first, last);
}

std::vector<BoardEntry> HubBoards::DownloadAroundUser(BoardId board, uint64_t user, int32_t before,
                                                      int32_t after) const {
    const std::vector<BoardEntry> own = DownloadUsers(board, std::span<const uint64_t>(&user, 1));
    if (own.empty()) return {};
    const int32_t rank = own.front().globalRank;
    return DownloadRange(board, std::max(1, rank + before), rank + after);
}

std::vector<BoardEntry> HubBoards::DownloadUsers(BoardId board, std::span<const uint64_t> users) const {
    std::vector<BoardEntry> entries;
    for (const uint64_t user : users) {
        std::vector<BoardEntry> found =
            Select("SELECT user, score, details, file, rank FROM ranked WHERE user = ?2 AND ?3 = 0;", board,
                   AsColumn(user), 0);
        for (BoardEntry& entry : found) entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const BoardEntry& a, const BoardEntry& b) { return a.globalRank < b.globalRank; });
    return entries;
}

bool HubBoards::WriteFile(uint64_t user, const std::string& name, std::span<const uint8_t> bytes) {
    if (db_ == nullptr || name.empty() || bytes.size() > kMaxSharedFileSize) return false;
    BoardStatement statement(db_, "INSERT INTO user_files (user, name, bytes) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT (user, name) DO UPDATE SET bytes = excluded.bytes;");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(user));
    statement.Bind(2, name);
    statement.Bind(3, bytes.data(), bytes.size());
    return statement.Done();
}

bool HubBoards::DeleteFile(uint64_t user, const std::string& name) {
    if (db_ == nullptr) return false;
    BoardStatement statement(db_, "DELETE FROM user_files WHERE user = ?1 AND name = ?2;");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(user));
    statement.Bind(2, name);
    return statement.Done() && sqlite3_changes(db_) == 1;
}

SharedFileId HubBoards::ShareFile(uint64_t user, const std::string& name) {
    if (db_ == nullptr) return kNoSharedFile;
    BoardStatement statement(db_, "INSERT INTO shared_files (owner, bytes) "
                                  "SELECT user, bytes FROM user_files WHERE user = ?1 AND name = ?2;");
    if (!statement.Ok()) return kNoSharedFile;
    statement.Bind(1, AsColumn(user));
    statement.Bind(2, name);
    if (!statement.Done() || sqlite3_changes(db_) != 1) return kNoSharedFile;
    return static_cast<SharedFileId>(sqlite3_last_insert_rowid(db_));
}

bool HubBoards::AttachFile(BoardId board, uint64_t user, SharedFileId file) {
    if (db_ == nullptr) return false;
    // Only a file the same user shared can go on the user's entry.
    BoardStatement statement(db_, "UPDATE board_entries SET file = ?3 WHERE board = ?1 AND user = ?2 AND "
                                  "EXISTS (SELECT 1 FROM shared_files WHERE id = ?3 AND owner = ?2);");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(board));
    statement.Bind(2, AsColumn(user));
    statement.Bind(3, AsColumn(file));
    return statement.Done() && sqlite3_changes(db_) == 1;
}

bool HubBoards::DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const {
    if (db_ == nullptr) return false;
    BoardStatement statement(db_, "SELECT bytes FROM shared_files WHERE id = ?1;");
    if (!statement.Ok()) return false;
    statement.Bind(1, AsColumn(file));
    if (sqlite3_step(statement.Get()) != SQLITE_ROW) return false;
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(statement.Get(), 0));
    const int size = sqlite3_column_bytes(statement.Get(), 0);
    if (size > 0) bytes->assign(blob, blob + size);
    else bytes->clear();
    return true;
}

}  // namespace platform::online
