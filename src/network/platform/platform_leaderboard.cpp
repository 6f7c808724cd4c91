#include "src/network/platform/platform_leaderboard.h"

#include <algorithm>
#include <cstring>

#include "platform/online/online_client.h"

namespace Platform {

namespace {

namespace online = platform::online;

constexpr const char* kLeaderboardNames[PlatformBoards::kBoardCount] = {
    "LeaguePuzzle",  "LeagueGumo",    "LeagueKlot",  "LeagueSkill",   "TokotonSmall",
    "TokotonNormal", "TokotonFever",  "TokotonMarathon", "TokotonLine40", "TokotonUltra",
    "Replay",        "NewReplay",     "Replay",
};
constexpr const char* kDevelopmentBranches[] = {"beta", "develop", "alpha", "reldbg"};
constexpr uint32_t kReplayBoardSlot = PlatformBoards::kScoreBoardCount;
constexpr uint32_t kNewReplayBoardSlot = kReplayBoardSlot + 1;

}  // namespace

bool PlatformLeaderboard::Find() {
    file_.clear();
    handle_ = 0;
    entryCount_ = 0;
    online::OnlineClient* client = owner_->GetClient();
    if (client == nullptr) {
        state_ = kFailed;
        return false;
    }
    pendingHandle_ = client->FindLeaderboard(name_);
    pendingOk_ = pendingHandle_ != 0;
    pending_ = Pending::kFind;
    state_ = kFinding;
    return true;
}

void PlatformLeaderboard::CopyDetails(const void* details, uint32_t length) {
    const uint32_t bytes = std::min((length + 3u) & ~3u, kDetailsPerEntry * 4u);
    details_.fill(0);
    if (details != nullptr) std::memcpy(details_.data(), details, std::min(length, bytes));
    detailsCount_ = static_cast<int32_t>(bytes / 4);
    detailsBytes_ = static_cast<int32_t>(bytes);
}

bool PlatformLeaderboard::UploadScore(int32_t score, const void* details, uint32_t length) {
    ResetIfFailed();
    if (state_ != kIdle) return false;
    online::OnlineClient* client = owner_->GetClient();
    if (client == nullptr) return false;
    CopyDetails(details, length);
    uploadScore_ = score;
    pendingOk_ = client->UploadLeaderboardScore(
        handle_, score, std::span<const int32_t>(details_.data(), static_cast<size_t>(detailsCount_)));
    pending_ = Pending::kScore;
    state_ = kUploadingScore;
    return true;
}

void PlatformLeaderboard::FailReplayStep() {
    owner_->DropReplayStep();
    state_ = kFailed;
}

bool PlatformLeaderboard::UploadReplay(const uint8_t* data, uint32_t size, const void* details,
                                       uint32_t length, int32_t score1, int32_t score2) {
    ResetIfFailed();
    online::OnlineClient* client = owner_->GetClient();
    if (state_ != kIdle || client == nullptr) {
        FailReplayStep();
        return false;
    }
    if (size > 0) {
        const std::string name = owner_->GetReplayFileName();
        if (!client->FileWrite(name, std::span<const uint8_t>(data, size))) {
            state_ = kFailed;
            return false;
        }
        owner_->BeginReplayFile(name);
    }
    replayScore1_ = score1;
    replayScore2_ = score2;
    // The details may be this holder's own (a linked upload passes another holder's).
    std::array<int32_t, kDetailsPerEntry> copy{};
    if (details != nullptr) std::memcpy(copy.data(), details, std::min<uint32_t>(length, sizeof copy));
    CopyDetails(copy.data(), std::min<uint32_t>(length, sizeof copy));
    pendingOk_ = client->UploadLeaderboardScore(
        handle_, useSecondScore_ ? score2 : score1,
        std::span<const int32_t>(details_.data(), static_cast<size_t>(detailsBytes_ / 4)));
    pending_ = Pending::kReplayScore;
    state_ = kUploadingReplay;
    return true;
}

bool PlatformLeaderboard::StartDownload(online::BoardRequest request, int32_t first, int32_t last) {
    ResetIfFailed();
    online::OnlineClient* client = owner_->GetClient();
    if (state_ != kIdle || client == nullptr) {
        state_ = kFailed;
        return false;
    }
    pendingOk_ = client->DownloadLeaderboardEntries(handle_, request, first, last, &page_);
    pending_ = Pending::kEntries;
    state_ = kDownloadingEntries;
    return true;
}

bool PlatformLeaderboard::DownloadList(online::BoardRequest request) {
    return StartDownload(request, 0, kListCount);
}

bool PlatformLeaderboard::DownloadAroundUser(int32_t start, int32_t end) {
    return StartDownload(online::BoardRequest::kAroundUser, start, end);
}

bool PlatformLeaderboard::DownloadTop(int32_t count) {
    return StartDownload(online::BoardRequest::kGlobal, 0, count);
}

bool PlatformLeaderboard::DownloadOwnEntry() { return StartDownload(online::BoardRequest::kOwn, 0, 0); }

bool PlatformLeaderboard::DownloadEntryFile(int32_t entryIndex) {
    ResetIfFailed();
    online::OnlineClient* client = owner_->GetClient();
    const bool hasFile = entryIndex >= 0 && entryIndex < entryCount_ &&
                         entries_[static_cast<size_t>(entryIndex)].file != kNoAttachedFile;
    if (state_ != kIdle || !hasFile || client == nullptr) {
        state_ = kFailed;
        return false;
    }
    pendingOk_ = client->DownloadSharedFile(entries_[static_cast<size_t>(entryIndex)].file, &file_);
    pending_ = Pending::kFile;
    state_ = kDownloadingFile;
    return true;
}

void PlatformLeaderboard::DeliverResult() {
    const Pending pending = pending_;
    pending_ = Pending::kNone;
    switch (pending) {
    case Pending::kNone: break;
    case Pending::kFind: OnFindLeaderboard(); break;
    case Pending::kScore: state_ = kIdle; break;  // idle whatever the result says
    case Pending::kReplayScore: OnReplayScoreUploaded(); break;
    case Pending::kShare: OnFileShared(); break;
    case Pending::kAttach: OnUGCAttached(); break;
    case Pending::kEntries: OnScoresDownloaded(); break;
    case Pending::kFile: OnUGCDownloaded(); break;
    }
}

void PlatformLeaderboard::OnFindLeaderboard() {
    if (pendingOk_) {
        handle_ = pendingHandle_;
        state_ = kIdle;
    } else {
        state_ = kFailed;
    }
}

void PlatformLeaderboard::OnReplayScoreUploaded() {
    if (!pendingOk_) {
        FailReplayStep();
        return;
    }
    sharedFile_ = owner_->GetClient()->FileShare(owner_->GetReplayFileName());
    pendingOk_ = sharedFile_ != online::kNoSharedFile;
    pending_ = Pending::kShare;
    state_ = kSharing;
}

void PlatformLeaderboard::OnFileShared() {
    if (!pendingOk_) {
        FailReplayStep();
        return;
    }
    pendingOk_ = owner_->GetClient()->AttachLeaderboardFile(handle_, sharedFile_);
    pending_ = Pending::kAttach;
    state_ = kAttaching;
}

void PlatformLeaderboard::OnUGCAttached() {
    owner_->DropReplayStep();
    if (!pendingOk_) {
        state_ = kFailed;
        return;
    }
    state_ = kIdle;
    if (linkedBoard_ != nullptr) {
        (void)linkedBoard_->UploadReplay(nullptr, 0, details_.data(), static_cast<uint32_t>(detailsBytes_),
                                         replayScore1_, replayScore2_);
    }
}

void PlatformLeaderboard::OnScoresDownloaded() {
    if (!pendingOk_) {
        state_ = kFailed;
        page_ = {};
        return;
    }
    entryCount_ = static_cast<int32_t>(std::min<size_t>(page_.entries.size(), kMaxEntries));
    for (int32_t i = 0; i < entryCount_; ++i) {
        const online::BoardEntry& from = page_.entries[static_cast<size_t>(i)];
        LeaderboardEntry& to = entries_[static_cast<size_t>(i)];
        const size_t words = std::min<size_t>(from.details.size(), kDetailsPerEntry);
        to = LeaderboardEntry{from.user, from.globalRank, from.score, static_cast<int32_t>(words), 0,
                              from.file == online::kNoSharedFile ? kNoAttachedFile : from.file};
        int32_t* details = &details_[static_cast<size_t>(i) * kDetailsPerEntry];
        std::fill(details, details + kDetailsPerEntry, 0);
        std::copy_n(from.details.begin(), words, details);
    }
    totalEntries_ = page_.total;
    page_ = {};
    state_ = kIdle;
}

void PlatformLeaderboard::OnUGCDownloaded() {
    if (!pendingOk_) file_.clear();
    state_ = pendingOk_ ? kIdle : kFailed;
}

PlatformBoards::PlatformBoards(online::OnlineClient* client, const std::string& branch) : client_(client) {
    const std::string prefix = GetBoardPrefix(branch);
    for (uint32_t i = 0; i < kBoardCount; ++i) {
        boards_[i] = std::make_unique<PlatformLeaderboard>(this, prefix + kLeaderboardNames[i]);
    }
    boards_[kReplayBoardSlot]->SetLinkedBoard(boards_[kNewReplayBoardSlot].get());
    boards_[kNewReplayBoardSlot]->SetUseSecondScore(true);
}

const char* PlatformBoards::GetBoardName(uint32_t index) {
    return index < kBoardCount ? kLeaderboardNames[index] : nullptr;
}

std::string PlatformBoards::GetBoardPrefix(const std::string& branch) {
    for (const char* start : kDevelopmentBranches) {
        if (branch.rfind(start, 0) == 0) return "Dev_";
    }
    return {};
}

void PlatformBoards::FindAll() {
    for (auto& board : boards_) (void)board->Find();
}

void PlatformBoards::Update() {
    for (auto& board : boards_) board->DeliverResult();
    for (auto& board : boards_) {
        if (board->HasFailed() && board->GetHandle() == 0) (void)board->Find();
    }
    if (replayFileDeletePending_ && replayUploadSteps_ == 0 && client_ != nullptr) {
        (void)client_->FileDelete(replayFileName_);
        replayFileDeletePending_ = false;
    }
}

PlatformLeaderboard* PlatformBoards::GetScoreBoard(uint32_t index) {
    return index < kScoreBoardCount ? boards_[index].get() : nullptr;
}

PlatformLeaderboard* PlatformBoards::GetReplayBoard(uint32_t index) {
    return index < kReplayBoardCount ? boards_[kReplayBoardSlot + index].get() : nullptr;
}

bool PlatformBoards::IsAnyBoardBusy() const {
    return std::any_of(boards_.begin(), boards_.end(), [](const auto& board) { return board->IsBusy(); });
}

bool PlatformBoards::NoBoardFailed() const {
    return std::none_of(boards_.begin(), boards_.end(), [](const auto& board) { return board->HasFailed(); });
}

void PlatformBoards::ResetFailedBoards() {
    for (auto& board : boards_) board->ResetIfFailed();
}

uint64_t PlatformBoards::GetLocalUser() const { return client_ != nullptr ? client_->GetUserId() : 0; }

std::string PlatformBoards::GetReplayFileName() const {
    return std::to_string(GetLocalUser()) + "_replay.dat";
}

}  // namespace Platform
