#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/hub_port.h"

namespace platform::online {
class OnlineClient;
}

namespace Platform {

class PlatformBoards;

// One downloaded board entry as the holder keeps it.
struct LeaderboardEntry {
    uint64_t user;
    int32_t globalRank;
    int32_t score;
    int32_t detailsCount;
    uint32_t spare;
    uint64_t file;  // kNoAttachedFile when the entry has none
};
static_assert(sizeof(LeaderboardEntry) == 32);
inline constexpr uint64_t kNoAttachedFile = ~0ull;

// The holder of one leaderboard of the hub: finds it by name, uploads a score with its
// details, uploads a replay file and attaches it to the score entry, downloads entries with
// their details and the file attached to an entry. Every operation starts a request and
// makes the holder busy; the request's result arrives with the next callback run of the
// board set, which moves the holder back to idle or to failed.
class PlatformLeaderboard {
public:
    enum State : uint32_t {
        kIdle = 0, kFinding = 1, kUploadingScore = 2, kUploadingReplay = 3, kSharing = 4,
        kAttaching = 5, kDownloadingEntries = 6, kDownloadingFile = 7, kFailed = 8,
    };
    static constexpr uint32_t kMaxEntries = 100;
    static constexpr uint32_t kDetailsPerEntry = 64;
    static constexpr uint32_t kDetailWords = kMaxEntries * kDetailsPerEntry;
    static constexpr int32_t kListCount = 50;

    PlatformLeaderboard(PlatformBoards* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

    bool Find();
    bool UploadScore(int32_t score, const void* details, uint32_t length);
    bool UploadReplay(const uint8_t* data, uint32_t size, const void* details, uint32_t length,
                      int32_t score1, int32_t score2);
    bool DownloadList(platform::online::BoardRequest request);
    bool DownloadAroundUser(int32_t start, int32_t end);
    bool DownloadTop(int32_t count);
    bool DownloadOwnEntry();
    bool DownloadEntryFile(int32_t entryIndex);

    // Delivers the result of the request in flight, when one is waiting.
    void DeliverResult();
    void ResetIfFailed() {
        if (state_ == kFailed) state_ = kIdle;
    }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsBusy() const { return state_ != kIdle && state_ != kFailed; }
    [[nodiscard]] bool HasFailed() const { return state_ == kFailed; }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] uint64_t GetHandle() const { return handle_; }
    [[nodiscard]] int32_t GetEntryCount() const { return entryCount_; }
    [[nodiscard]] int32_t GetTotalEntries() const { return totalEntries_; }
    [[nodiscard]] const LeaderboardEntry& GetEntry(int32_t index) const { return entries_[static_cast<size_t>(index)]; }
    // The 64 detail words of downloaded entry `index`.
    [[nodiscard]] const int32_t* GetEntryDetails(int32_t index) const {
        return &details_[static_cast<size_t>(index) * kDetailsPerEntry];
    }
    [[nodiscard]] const std::vector<uint8_t>& GetDownloadedFile() const { return file_; }
    [[nodiscard]] int32_t GetUploadScore() const { return uploadScore_; }
    void SetUseSecondScore(bool on) { useSecondScore_ = on; }
    void SetLinkedBoard(PlatformLeaderboard* board) { linkedBoard_ = board; }
    void SetHandleForTest(uint64_t handle) { handle_ = handle; }

private:
    enum class Pending : uint8_t { kNone, kFind, kScore, kReplayScore, kShare, kAttach, kEntries, kFile };

    [[nodiscard]] bool StartDownload(platform::online::BoardRequest request, int32_t first, int32_t last);
    void CopyDetails(const void* details, uint32_t length);
    void OnFindLeaderboard();
    void OnReplayScoreUploaded();
    void OnFileShared();
    void OnUGCAttached();
    void OnScoresDownloaded();
    void OnUGCDownloaded();
    void FailReplayStep();

    PlatformBoards* owner_;
    std::string name_;
    uint64_t handle_ = 0;
    State state_ = kIdle;
    Pending pending_ = Pending::kNone;
    bool pendingOk_ = false;
    uint64_t pendingHandle_ = 0;
    platform::online::SharedFileId sharedFile_ = platform::online::kNoSharedFile;
    platform::online::BoardPage page_;
    std::vector<uint8_t> file_;
    int32_t uploadScore_ = 0;
    std::array<int32_t, kDetailWords> details_{};
    int32_t detailsCount_ = 0;
    int32_t detailsBytes_ = 0;
    int32_t replayScore1_ = 0;
    int32_t replayScore2_ = 0;
    int32_t entryCount_ = 0;
    std::array<LeaderboardEntry, kMaxEntries> entries_{};
    bool useSecondScore_ = false;
    PlatformLeaderboard* linkedBoard_ = nullptr;
    int32_t totalEntries_ = 0;
};

// The platform wrapper's leaderboards: ten score boards, the replay board (which hands every
// replay on to the new-replay board), the new-replay board and a second holder of the replay
// board for friends' lists. Also keeps the count of replay upload steps still running so
// that the shared remote file is deleted once no board needs it.
class PlatformBoards {
public:
    static constexpr uint32_t kScoreBoardCount = 10;
    static constexpr uint32_t kReplayBoardCount = 3;
    static constexpr uint32_t kBoardCount = kScoreBoardCount + kReplayBoardCount;

    // Board names get the development prefix on development branches.
    PlatformBoards(platform::online::OnlineClient* client, const std::string& branch);
    PlatformBoards(const PlatformBoards&) = delete;
    PlatformBoards& operator=(const PlatformBoards&) = delete;

    [[nodiscard]] static std::string GetBoardPrefix(const std::string& branch);
    // A board's name before the development prefix (index below kBoardCount; null past it).
    // The holders of one board share its name.
    [[nodiscard]] static const char* GetBoardName(uint32_t index);

    // Starts finding every board.
    void FindAll();
    // One frame: delivers the results waiting, finds again the boards that failed to be
    // found, and deletes the remote replay file once no upload step needs it.
    void Update();

    [[nodiscard]] PlatformLeaderboard* GetScoreBoard(uint32_t index);
    [[nodiscard]] PlatformLeaderboard* GetReplayBoard(uint32_t index);
    [[nodiscard]] bool IsAnyBoardBusy() const;
    [[nodiscard]] bool NoBoardFailed() const;
    void ResetFailedBoards();

    [[nodiscard]] platform::online::OnlineClient* GetClient() const { return client_; }
    [[nodiscard]] uint64_t GetLocalUser() const;
    [[nodiscard]] std::string GetReplayFileName() const;

    // The replay upload chain's bookkeeping.
    void BeginReplayFile(const std::string& name) {
        replayFileDeletePending_ = true;
        replayUploadSteps_ = 2;
        replayFileName_ = name;
    }
    void DropReplayStep() {
        if (replayUploadSteps_ > 0) --replayUploadSteps_;
    }
    [[nodiscard]] int32_t GetReplayUploadSteps() const { return replayUploadSteps_; }
    [[nodiscard]] bool IsReplayFileDeletePending() const { return replayFileDeletePending_; }

private:
    platform::online::OnlineClient* client_;
    std::array<std::unique_ptr<PlatformLeaderboard>, kBoardCount> boards_;
    int32_t replayUploadSteps_ = 0;
    bool replayFileDeletePending_ = false;
    std::string replayFileName_;
};

}  // namespace Platform
