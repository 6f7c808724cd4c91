#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sqlite3;

namespace platform::online {

using BoardId = uint64_t;
using SharedFileId = uint64_t;
inline constexpr SharedFileId kNoSharedFile = ~0ull;
inline constexpr uint32_t kMaxBoardDetails = 64;
// Shared files are replays and small records; anything larger is refused.
inline constexpr uint32_t kMaxSharedFileSize = 4u << 20;

struct BoardEntry {
    uint64_t user = 0;
    int32_t globalRank = 0;  // 1 for the best score
    int32_t score = 0;
    std::vector<int32_t> details;
    SharedFileId file = kNoSharedFile;
};

// The hub's leaderboards and shared files, kept in SQLite with bound values: one entry per
// user and board, ranked by score (higher first, the earlier upload first on a tie), and
// files a user writes, shares and attaches to an entry so that any user can download them.
class HubBoards {
public:
    HubBoards() = default;
    ~HubBoards();
    HubBoards(const HubBoards&) = delete;
    HubBoards& operator=(const HubBoards&) = delete;

    // Opens or creates the database (":memory:" keeps it in memory). False, with the reason
    // naming the file, when it cannot be opened.
    [[nodiscard]] bool Open(const std::string& path, std::string* error);

    // Boards are part of the hub's configuration: games find them, never create them.
    [[nodiscard]] bool DefineBoard(const std::string& name);
    // 0 when no board has the name.
    [[nodiscard]] BoardId FindBoard(const std::string& name) const;
    [[nodiscard]] bool HasBoard(BoardId board) const;
    [[nodiscard]] int32_t GetEntryCount(BoardId board) const;

    // Replaces the user's entry; a file attached to the old score goes with it. False
    // for an unknown board or more than 64 detail words.
    [[nodiscard]] bool UploadScore(BoardId board, uint64_t user, int32_t score, std::span<const int32_t> details);
    // Entries with global ranks first..last (1-based, inclusive).
    [[nodiscard]] std::vector<BoardEntry> DownloadRange(BoardId board, int32_t first, int32_t last) const;
    // Entries around the user's own: offsets relative to its rank (for example -4..5).
    [[nodiscard]] std::vector<BoardEntry> DownloadAroundUser(BoardId board, uint64_t user, int32_t before,
                                                             int32_t after) const;
    [[nodiscard]] std::vector<BoardEntry> DownloadUsers(BoardId board, std::span<const uint64_t> users) const;

    // A user's remote file, written or replaced whole.
    [[nodiscard]] bool WriteFile(uint64_t user, const std::string& name, std::span<const uint8_t> bytes);
    [[nodiscard]] bool DeleteFile(uint64_t user, const std::string& name);
    // Publishes a copy of the file under a new id; kNoSharedFile when there is no such file.
    [[nodiscard]] SharedFileId ShareFile(uint64_t user, const std::string& name);
    // Attaches a shared file to the user's entry on the board.
    [[nodiscard]] bool AttachFile(BoardId board, uint64_t user, SharedFileId file);
    [[nodiscard]] bool DownloadSharedFile(SharedFileId file, std::vector<uint8_t>* bytes) const;

private:
    [[nodiscard]] std::vector<BoardEntry> Select(const char* sql, BoardId board, int64_t a, int64_t b) const;

    sqlite3* db_ = nullptr;
};

}  // namespace platform::online
