#include "src/network/league/network_radio_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/wire.h"
#include "src/system/app_time.h"
#include "src/system/random.h"

namespace app::net {

namespace {

constexpr RadioProgram kRadioPrograms[kRadioProgramCount] = {
    {0, {1, 3, 5}}, {0, {2, 4, 6}}, {1, {1, 3, 5}}, {1, {2, 4, 6}},
    {2, {1, 3, 5}}, {2, {2, 4, 6}}, {3, {1, 3, 5}}, {3, {2, 4, 6}},
};
struct RadioBand {
    uint32_t first;
    uint32_t last;
};
constexpr RadioBand kRadioBands[] = {{7, 10}, {11, 20}, {21, 30}, {31, 50}};
constexpr uint32_t kRadioTopLimit = 50;
constexpr uint32_t kRadioMinVersion = 8;
constexpr uint32_t kRadioFlagsOffset = 12;
constexpr uint32_t kRadioPriorityA = 18;
constexpr uint32_t kRadioPriorityB = 19;
constexpr uint32_t kRadioMaxPriority = 10;
constexpr uint32_t kRadioUploaderName = 320;
constexpr uint32_t kRadioUploaderNameSize = 36;
constexpr uint32_t kRadioUploadDate = 356;
constexpr int32_t kRadioRecentHours = 13;
constexpr int32_t kRadioCenturyYears = 2000;
// The channel block of the network save block.
constexpr uint32_t kRadioShownPages = 244;
constexpr uint32_t kRadioBoardTotal = 247;
constexpr uint32_t kRadioProgramIndex = 248;
constexpr uint32_t kRadioRefreshDate = 252;
constexpr uint32_t kRadioTopCount = 256;
constexpr uint32_t kRadioNewCount = 260;
constexpr uint32_t kRadioTopRecords = 264;
constexpr uint32_t kRadioNewRecords = 2664;
constexpr uint32_t kRadioRecordSize = 48;
constexpr uint8_t kRadioNoPage = 255;
constexpr int32_t kRadioNewReplaySelector = 183;

uint8_t* RadioSave() { return reinterpret_cast<uint8_t*>(GetPrimarySaveSecond()); }

const ReplayListEntry* FindRadioEntryOf(const std::vector<ReplayListEntry>& best, uint64_t user) {
    for (const ReplayListEntry& entry : best) {
        if (entry.owner == user) return &entry;
    }
    return nullptr;
}

// The entry of the record at a 1-based position, or null when there is none.
const ReplayListEntry* RadioPick(std::span<const StoredTopRecord> top, const std::vector<ReplayListEntry>& best,
                                 uint32_t position) {
    if (position == 0 || position > top.size()) return nullptr;
    return FindRadioEntryOf(best, top[position - 1].user);
}

void AddRadioPick(std::vector<ReplayListEntry>& list, const ReplayListEntry& entry, uint32_t rank) {
    list.push_back(entry);
    wire::PutU32(list.back().header + kRadioRankWordOffset, rank);
}

uint32_t RadioPriority(const ReplayListEntry& entry) {
    const uint8_t a = entry.header[kRadioPriorityA];
    const uint8_t b = entry.header[kRadioPriorityB];
    if (a == 0) return b;
    if (b == 0) return a;
    return std::min(a, b);
}

bool IsRadioUploadRecent(const ReplayListEntry& entry, const PackedDateTime& now) {
    const uint8_t* date = entry.header + kRadioUploadDate;
    const int32_t hours = HoursBetween(wire::GetU16(date) % 100 + kRadioCenturyYears, date[2], date[3], date[4], date[5],
                                       static_cast<int32_t>(now.year % 100) + kRadioCenturyYears,
                                       static_cast<int32_t>(now.month), static_cast<int32_t>(now.day),
                                       static_cast<int32_t>(now.hour), static_cast<int32_t>(now.minute));
    return std::abs(hours) < kRadioRecentHours;
}

}  // namespace

const RadioProgram& GetRadioProgram(uint32_t program) { return kRadioPrograms[program % kRadioProgramCount]; }

std::vector<ReplayListEntry> BuildProgramList(uint32_t program, std::span<const StoredTopRecord> top,
                                              const std::vector<ReplayListEntry>& best, uint32_t refreshDate) {
    std::vector<ReplayListEntry> list;
    for (const uint32_t position : GetRadioProgram(program).positions) {
        if (const ReplayListEntry* entry = RadioPick(top, best, position)) {
            AddRadioPick(list, *entry, top[position - 1].globalRank);
        }
    }
    uint32_t state = refreshDate;
    for (const RadioBand& band : kRadioBands) {
        const uint32_t size = band.last - band.first + 1;
        const uint32_t drawn = static_cast<uint32_t>(StateQuickRandom(&state, 0)) % size;
        for (uint32_t tried = 0; tried < size; ++tried) {
            const uint32_t position = band.first + (drawn + tried) % size;
            if (const ReplayListEntry* entry = RadioPick(top, best, position)) {
                AddRadioPick(list, *entry, top[position - 1].globalRank);
                break;
            }
        }
    }
    return list;
}

std::vector<ReplayListEntry> BuildMergedList(const std::vector<ReplayListEntry>& program,
                                             const std::vector<ReplayListEntry>& newest,
                                             const std::vector<ReplayListEntry>& friends, uint32_t now,
                                             bool ownFirst) {
    const PackedDateTime today = UnpackDateTime(now);
    std::vector<ReplayListEntry> collected;
    const auto take = [&](const std::vector<ReplayListEntry>& list, bool isFriend) {
        for (const ReplayListEntry& entry : list) {
            if (entry.header[4] < kRadioMinVersion) continue;
            bool seen = false;
            for (size_t i = 0; i < collected.size() && !seen; ++i) {
                const bool sameName = std::memcmp(collected[i].header + kRadioUploaderName,
                                                  entry.header + kRadioUploaderName, kRadioUploaderNameSize) == 0;
                seen = sameName && ((i == 0 && ownFirst) || collected[i].owner == entry.owner);
            }
            if (seen) continue;
            ReplayListEntry kept = entry;
            uint32_t flags = wire::GetU32(kept.header + kRadioFlagsOffset);
            if (isFriend) flags |= kRadioEntryFriend;
            if (IsRadioUploadRecent(kept, today)) flags |= kRadioEntryNew;
            wire::PutU32(kept.header + kRadioFlagsOffset, flags);
            collected.push_back(kept);
        }
    };
    take(program, false);
    take(newest, false);
    take(friends, true);
    std::vector<ReplayListEntry> merged;
    for (uint32_t priority = 1; priority <= kRadioMaxPriority; ++priority) {
        for (const ReplayListEntry& entry : collected) {
            if (RadioPriority(entry) == priority) merged.push_back(entry);
        }
    }
    for (const ReplayListEntry& entry : collected) {
        if (RadioPriority(entry) == 0) merged.push_back(entry);
    }
    return merged;
}

NetworkRadioManager::NetworkRadioManager(Ranking_Win* ranking, BaseDataStore* dataStore, NetworkObject* signIn)
    : ranking_(ranking), dataStore_(dataStore), signIn_(signIn), replayBuffer_(kReplayFileSize) {
    program_ = wire::GetU32(RadioSave() + kRadioProgramIndex) % kRadioProgramCount;
    ClearReplayBuffer(replayBuffer_.data());
}

const std::vector<ReplayListEntry>& NetworkRadioManager::GetListByKind(uint32_t kind) const {
    switch (kind) {
    case kProgramKind: return programList_.entries;
    case kNewKind: return newest_.entries;
    case kFriendsKind: return friends_.entries;
    default: return merged_.entries;
    }
}

bool NetworkRadioManager::IsEntryNew(uint32_t index, uint32_t kind) const {
    const std::vector<ReplayListEntry>& list = GetListByKind(kind);
    return index < list.size() && (wire::GetU32(list[index].header + kRadioFlagsOffset) & kRadioEntryNew) != 0;
}

bool NetworkRadioManager::BuildProgram() {
    if (state_ != kIdle) return false;
    if ((loaded_ & 1u) != 0) {
        done_ = 1;
        return true;
    }
    state_ = kProgramRanking;
    return true;
}

bool NetworkRadioManager::ViewReplay(uint32_t index, uint32_t listKind, uint8_t* destination) {
    if (state_ != kIdle) return false;
    const std::vector<ReplayListEntry>& list = GetListByKind(listKind);
    if (index >= list.size() || dataStore_ == nullptr || destination == nullptr) {
        done_ = 0;
        return false;
    }
    destination_ = destination;
    ClearReplayBuffer(replayBuffer_.data());
    if (!dataStore_->DownloadReplay(replayBuffer_.data(), list[index])) {
        done_ = 0;
        return false;
    }
    state_ = kViewWait;
    return true;
}

void NetworkRadioManager::StartRanking(int32_t selector, uint32_t board, State next) {
    (void)ranking_->RequestList(selector, 0, static_cast<int32_t>(kRadioTopLimit), board);
    state_ = next;
}

// A new program stores the ranking's rows as the top records of the day; otherwise the stored
// records of the last refresh are used again.
void NetworkRadioManager::StoreOrLoadTop(uint32_t block, std::vector<StoredTopRecord>& records) {
    uint8_t* save = RadioSave();
    const uint32_t countAt = block == kRadioTopRecords ? kRadioTopCount : kRadioNewCount;
    records.clear();
    if (newProgram_) {
        const std::vector<RankingRow>& rows = ranking_->GetRows();
        const auto count = static_cast<uint32_t>(std::min<size_t>(rows.size(), kRadioTopLimit));
        std::memset(save + block, 0, kRadioRecordSize * kRadioTopLimit);
        for (uint32_t i = 0; i < count; ++i) {
            wire::PutU64(save + block + kRadioRecordSize * i, rows[i].userId);
            wire::PutU32(save + block + kRadioRecordSize * i + 8, rows[i].globalRank);
        }
        wire::PutU32(save + countAt, count);
        (void)WriteNetworkSave();
    }
    const uint32_t count = std::min(wire::GetU32(save + countAt), kRadioTopLimit);
    for (uint32_t i = 0; i < count; ++i) {
        records.push_back({wire::GetU64(save + block + kRadioRecordSize * i),
                           wire::GetU32(save + block + kRadioRecordSize * i + 8)});
    }
}

void NetworkRadioManager::FinishView() {
    done_ = dataStore_->GetStatusFlag();
    // A replay whose record count does not fit its data is refused untouched.
    if (done_ != 0 && ConvertReplayByteOrder(replayBuffer_.data(), 1)) {
        std::memcpy(destination_, replayBuffer_.data(), kReplayDataSize);
    } else {
        done_ = 0;
    }
    state_ = kIdle;
}

void NetworkRadioManager::Update() {
    if (ranking_ == nullptr || dataStore_ == nullptr) {
        if (state_ != kIdle) done_ = 0;
        state_ = kIdle;
        return;
    }
    uint8_t* save = RadioSave();
    switch (state_) {
    case kProgramRanking: {
        if (ranking_->IsBusy()) break;
        const uint32_t now = GetPackedDateTime();
        newProgram_ = IsPackedDateDifferent(now, wire::GetU32(save + kRadioRefreshDate), 1);
        if (newProgram_) {
            program_ = (program_ + 1) % kRadioProgramCount;
            wire::PutU32(save + kRadioRefreshDate, now);
            wire::PutU32(save + kRadioProgramIndex, program_);
        }
        StartRanking(0, GetRadioProgram(program_).board, kProgramRankingWait);
        break;
    }
    case kProgramRankingWait:
        if (ranking_->IsBusy()) break;
        if (ranking_->GetStatusFlag() == 0) {
            done_ = 0;
            state_ = kIdle;
            break;
        }
        save[kRadioBoardTotal] = static_cast<uint8_t>(ranking_->GetTotalEntries());
        if (save[kRadioShownPages + 2] < kRadioNoPage) {
            save[kRadioShownPages] = save[kRadioShownPages + 1];
            save[kRadioShownPages + 1] = save[kRadioShownPages + 2];
            save[kRadioShownPages + 2] = 0;
        } else {
            uint8_t* slot = std::find(save + kRadioShownPages, save + kRadioShownPages + 3, kRadioNoPage);
            if (slot != save + kRadioShownPages + 3) *slot = 0;
        }
        StoreOrLoadTop(kRadioTopRecords, topRecords_);
        (void)dataStore_->DownloadBestReplays(&best_);
        state_ = kProgramBestWait;
        break;
    case kProgramBestWait:
        if (dataStore_->IsBusy()) break;
        if (dataStore_->GetStatusFlag() == 0) {
            done_ = 0;
            state_ = kIdle;
            break;
        }
        programList_.entries = BuildProgramList(program_, topRecords_, best_.entries, wire::GetU32(save + kRadioRefreshDate));
        StartRanking(kRadioNewReplaySelector, 0, kNewRankingWait);
        break;
    case kNewRankingWait:
        if (ranking_->IsBusy()) break;
        if (ranking_->GetStatusFlag() == 0) {
            done_ = 0;
            state_ = kIdle;
            break;
        }
        StoreOrLoadTop(kRadioNewRecords, newRecords_);
        (void)dataStore_->DownloadNewReplays(&newest_);
        state_ = kNewListWait;
        break;
    case kNewListWait:
        if (dataStore_->IsBusy()) break;
        state_ = kFriends;
        break;
    case kFriends:
        if (signIn_ != nullptr && signIn_->IsBusy()) break;
        (void)dataStore_->DownloadFriendReplays(&friends_);
        state_ = kFriendsWait;
        break;
    case kFriendsWait:
        if (dataStore_->IsBusy()) break;
        state_ = kMerge;
        break;
    case kMerge:
        if (IsNetworkSaveWriting()) break;
        merged_.entries = BuildMergedList(programList_.entries, newest_.entries, friends_.entries, GetPackedDateTime(),
                                          ownFirst_);
        done_ = 1;
        loaded_ |= 1u;
        ranking_->ClearRows();
        state_ = kIdle;
        break;
    case kViewWait:
        if (!dataStore_->IsBusy()) FinishView();
        break;
    default:
        break;
    }
}

}  // namespace app::net
