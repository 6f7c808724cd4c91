#include "src/network/league/ranking_win.h"

#include <algorithm>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/platform/platform_leaderboard.h"

namespace app::net {

namespace {

constexpr uint32_t kRankingLeagueBoards = 4;
constexpr uint32_t kRankingProfileName = 74;
constexpr uint32_t kRankingLocalFlagBit = 18;
constexpr int32_t kRankingAroundUser = 2;

thread_local RankIndexFunction tRankIndexFunction = nullptr;

uint32_t RankingU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void CopyRankingName(std::array<char16_t, 18>& to, const char16_t* name) {
    to.fill(0);
    for (size_t i = 0; i + 1 < to.size() && name != nullptr && name[i] != 0; ++i) to[i] = name[i];
}

uint8_t LocalRankingFlag() {
    const auto* main = reinterpret_cast<const uint8_t*>(GetPrimarySaveMain());
    return static_cast<uint8_t>((RankingU32(main + 80) >> kRankingLocalFlagBit) & 1);
}

}  // namespace

void RegisterRankIndexFunction(RankIndexFunction function) { tRankIndexFunction = function; }

void FillRankingRow(RankingRow& row, const uint8_t* profile, uint32_t board, int32_t score, int32_t globalRank,
                    uint64_t user, uint8_t localFlag) {
    row = RankingRow{};
    LeagueBlock block{};
    std::memcpy(&block, profile, sizeof block);
    int32_t rule = static_cast<int32_t>(board);
    const LeagueRecord& record =
        board < kRankingLeagueBoards ? block.records[board] : FindBestLeagueRecord(block, &rule);
    for (uint32_t i = 0; i < 18; ++i) {
        row.name[i] = static_cast<char16_t>(profile[kRankingProfileName + 2 * i] |
                                            (profile[kRankingProfileName + 2 * i + 1] << 8));
    }
    row.name[17] = 0;
    row.place = IsValidRegionCode(static_cast<int8_t>(block.regionCode)) ? block.regionCode : block.countryCode;
    row.leagueRecordByte6 = record.bytes[league::kClass];
    row.rateClass = tRankIndexFunction != nullptr ? tRankIndexFunction(record.Rating()) : 0;
    row.profileByte110 = profile[110];
    row.localFlag = localFlag;
    row.score = static_cast<uint32_t>(score);
    row.rating = record.Rating();
    row.globalRank = static_cast<uint32_t>(globalRank);
    row.leagueRecordByte16 = record.bytes[league::kTopClass];
    row.leagueRecordByte13 = record.bytes[league::kBestTier];
    std::memcpy(row.profileBytes111to113, profile + 111, 3);
    row.leagueByte = record.bytes[league::kLeagueByte];
    row.spectatorClass = profile[120];
    row.spectators = RankingU32(profile + 116);
    row.userId = user;
}

void Ranking_Win::ClearRows() {
    rows_.clear();
    totalEntries_ = 0;
    ownRow_ = -1;
}

void Ranking_Win::SetLocalName(const char16_t* name) { CopyRankingName(localName_, name); }

bool Ranking_Win::UploadScore(uint32_t score, uint32_t board) {
    uploadScore_ = score;
    (void)WriteScoreCheckFile(scoreCheckFolder_, score, board, scoreCheckKey_);
    Platform::PlatformLeaderboard* holder = boards_ != nullptr ? boards_->GetScoreBoard(board) : nullptr;
    if (holder != nullptr && holder->GetState() == Platform::PlatformLeaderboard::kIdle) {
        uint8_t record[kProfileRecordSize];
        BuildProfileRecord(record, localName_.data());
        (void)holder->UploadScore(static_cast<int32_t>(score), record, sizeof record);
    }
    boardIndex_ = board;
    state_ = kUploadPending;
    succeeded_ = 1;
    return true;
}

bool Ranking_Win::RequestList(int32_t selector, int32_t mode, int32_t count, uint32_t board) {
    ClearRows();
    boardSelector_ = selector == kNewReplaySelector ? 1 : -1;
    boardIndex_ = board;
    Platform::PlatformLeaderboard* holder = nullptr;
    if (boards_ != nullptr) {
        holder = boardSelector_ == 1 ? boards_->GetReplayBoard(1) : boards_->GetScoreBoard(board);
    }
    if (holder == nullptr) {
        state_ = kIdle;
        succeeded_ = 0;
        return false;
    }
    (void)(mode == 0 ? holder->DownloadTop(count) : holder->DownloadAroundUser(-kRankingAroundUser, kRankingAroundUser));
    state_ = kListDownload;
    succeeded_ = 1;
    return true;
}

bool Ranking_Win::RequestOwnEntry(uint32_t board) {
    boardSelector_ = -1;
    ownRank_ = 0;
    boardIndex_ = board;
    Platform::PlatformLeaderboard* holder = boards_ != nullptr ? boards_->GetScoreBoard(board) : nullptr;
    succeeded_ = holder != nullptr && holder->DownloadOwnEntry() ? 1 : 0;
    state_ = kOwnEntryDownload;
    return true;
}

void Ranking_Win::FinishList() {
    const Platform::PlatformLeaderboard* holder =
        boardSelector_ == 1 ? boards_->GetReplayBoard(1) : boards_->GetScoreBoard(boardIndex_);
    if (holder == nullptr || holder->HasFailed()) {
        succeeded_ = 0;
        return;
    }
    totalEntries_ = static_cast<uint32_t>(std::max(holder->GetTotalEntries(), 0));
    rows_.resize(static_cast<size_t>(holder->GetEntryCount()));
    const uint64_t self = boards_->GetLocalUser();
    const uint8_t localFlag = LocalRankingFlag();
    for (int32_t i = 0; i < holder->GetEntryCount(); ++i) {
        const Platform::LeaderboardEntry& entry = holder->GetEntry(i);
        uint8_t profile[kProfileRecordSize];
        std::memcpy(profile, holder->GetEntryDetails(i), sizeof profile);
        FillRankingRow(rows_[static_cast<size_t>(i)], profile, boardSelector_ == 1 ? kRankingLeagueBoards : boardIndex_,
                       entry.score, entry.globalRank, entry.user, localFlag);
        if (entry.user == self) ownRow_ = static_cast<int16_t>(i);
    }
    succeeded_ = 1;
}

void Ranking_Win::Update() {
    if (boards_ == nullptr) {
        if (state_ != kIdle) succeeded_ = 0;
        state_ = kIdle;
        return;
    }
    if (boards_->IsAnyBoardBusy()) return;
    switch (state_) {
    case kUploadPending:
        break;
    case kListDownload:
        FinishList();
        break;
    case kOwnEntryDownload: {
        const Platform::PlatformLeaderboard* holder = boards_->GetScoreBoard(boardIndex_);
        if (holder == nullptr || holder->HasFailed()) {
            succeeded_ = 0;
            break;
        }
        if (holder->GetEntryCount() > 0) ownRank_ = holder->GetEntry(0).globalRank;
        succeeded_ = 1;
        break;
    }
    default:
        break;
    }
    state_ = kIdle;
}

NetworkRankingManager::~NetworkRankingManager() {
    if (ranking_ != nullptr) ranking_->ClearRows();
}

void NetworkRankingManager::SetLocalName(const char16_t* name) { CopyRankingName(localName_, name); }

void NetworkRankingManager::SetupKind(int32_t kind) {
    if (kind == kind_) return;
    kind_ = kind;
    lists_.assign(kListCount, List{});
    for (List& list : lists_) list.ownRow = -1;
}

void NetworkRankingManager::Clear() {
    kind_ = -1;
    lists_.clear();
}

void NetworkRankingManager::RequestList(uint32_t index) {
    if (lists_.empty() || ranking_ == nullptr) {
        done_ = 0;
        return;
    }
    if (index >= kListCount || lists_[index].loaded != 0) return;
    listIndex_ = index;
    const int32_t selector = index >= 2 ? GetFirstNonZeroByte(ReadSavedLeagueBlock()) : 0;
    const int32_t mode = (index & 1) != 0 ? 1 : 0;
    (void)ranking_->RequestList(selector, mode, static_cast<int32_t>(kRowsPerList), static_cast<uint32_t>(kind_));
    state_ = kWaitList;
}

void NetworkRankingManager::TakeList() {
    List& list = lists_[listIndex_];
    const std::vector<RankingRow>& rows = ranking_->GetRows();
    list.total = ranking_->GetTotalEntries();
    list.count = static_cast<uint32_t>(std::min<size_t>(rows.size(), kRowsPerList));
    list.ownRow = ranking_->GetOwnRow();
    if (list.ownRow >= static_cast<int32_t>(kRowsPerList)) list.ownRow = -1;
    std::copy_n(rows.begin(), list.count, list.rows.begin());
    // Without a name of its own the player's entry keeps the one it was uploaded with.
    if (list.ownRow >= 0 && localName_[0] != 0) {
        std::copy(localName_.begin(), localName_.end(), list.rows[static_cast<size_t>(list.ownRow)].name);
    }
    if (rows.empty()) {
        list.total = 0;
        list.count = 0;
        list.ownRow = 0;
    }
    ranking_->ClearRows();
    list.loaded = done_;
}

void NetworkRankingManager::Update() {
    if (ranking_ == nullptr || ranking_->IsBusy()) return;
    done_ = ranking_->GetStatusFlag();
    if (state_ == kWaitList) {
        if (lists_.empty()) {
            state_ = kIdle;
            return;
        }
        TakeList();
        const List& list = lists_[listIndex_];
        state_ = kIdle;
        if (done_ != 0 && list.ownRow >= 0 && list.count > 0) {
            const uint32_t rank = list.rows[static_cast<size_t>(list.ownRow)].globalRank;
            const auto kind = static_cast<uint32_t>(kind_);
            const bool home = listIndex_ >= 2;
            const uint32_t stored = home ? GetNetworkSettingValue2(kind) : GetNetworkSettingValue(kind);
            if (stored != rank) {
                home ? SetNetworkSettingValue2(rank, kind) : SetNetworkSettingValue(rank, kind);
                (void)WriteNetworkSave();
                state_ = kWaitSave;
            }
        }
    } else if (state_ == kWaitSave) {
        if (!IsNetworkSaveWriting()) state_ = kIdle;
    }
}

}  // namespace app::net
