#include "src/network/league/network_radio_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/network_manager.h"
#include "src/network/wire.h"
#include "src/system/save/ext_save_data_utility.h"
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
// The local replay store and what a posted replay carries.
constexpr uint32_t kRadioLocalHeaderSize = ExtSaveDataUtility::kHeaderSize;
constexpr uint8_t kRadioReplayMagic[4] = {'Q', 'R', 'E', 'P'};
constexpr uint32_t kRadioVersionByte = 4;
constexpr uint32_t kRadioOwnerClassByte = 16;
constexpr uint8_t kRadioMaxPlayableVersion = 19;
constexpr uint8_t kRadioSkippedVersion = 10;
constexpr uint32_t kRadioNetworkValueA = 312;
constexpr uint32_t kRadioNetworkValueB = 316;
constexpr uint32_t kRadioNameUnits = 18;
constexpr int32_t kRadioItemMarker = -237;
constexpr uint32_t kRadioItemFlag = 1;

// The menus share one channel per thread that runs them.
thread_local NetworkRadioManager* tRadioShared = nullptr;
thread_local uint32_t tRadioShareCount = 0;
thread_local uint32_t tRadioGenerations = 0;

ExtSaveDataUtility* RadioStore() { return ExtSaveDataUtility::GetInstance(); }

// A replay the local replay list offers: current format, recorded by this machine's player.
bool IsRadioHeaderPlayable(const uint8_t* header) {
    const uint8_t version = header[kRadioVersionByte];
    return header[kRadioOwnerClassByte] == 0 && version >= kRadioMinVersion && version <= kRadioMaxPlayableVersion &&
           version != kRadioSkippedVersion;
}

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

NetworkRadioManager* NetworkRadioManager::Acquire() {
    if (tRadioShared == nullptr) {
        NetworkManager* manager = NetworkManager::GetInstance();
        tRadioShared = new NetworkRadioManager(
            manager != nullptr ? dynamic_cast<Ranking_Win*>(manager->GetRanking()) : nullptr,
            manager != nullptr ? dynamic_cast<BaseDataStore*>(manager->GetDataStore()) : nullptr,
            manager != nullptr ? manager->GetSignIn() : nullptr);
        if (++tRadioGenerations == 0) ++tRadioGenerations;
        tRadioShared->generation_ = tRadioGenerations;
    }
    ++tRadioShareCount;
    return tRadioShared;
}

void NetworkRadioManager::Release() {
    if (tRadioShareCount > 0) --tRadioShareCount;
    if (tRadioShareCount == 0) ReleaseAll();
}

void NetworkRadioManager::ReleaseAll() {
    delete tRadioShared;
    tRadioShared = nullptr;
    tRadioShareCount = 0;
}

NetworkRadioManager* NetworkRadioManager::GetShared() { return tRadioShared; }
uint32_t NetworkRadioManager::GetShareCount() { return tRadioShareCount; }
uint32_t NetworkRadioManager::GetSharedGeneration() { return tRadioShared != nullptr ? tRadioShared->generation_ : 0; }

void NetworkRadioManager::SetLocalName(const char16_t* name) {
    localName_.fill(0);
    for (uint32_t i = 0; name != nullptr && i + 1 < kRadioNameUnits && name[i] != 0; ++i) localName_[i] = name[i];
}

uint8_t* NetworkRadioManager::LocalHeader(uint32_t localIndex) {
    return localIndex < localSlots_.size() ? localTable_.data() + localSlots_[localIndex] * kRadioLocalHeaderSize
                                           : nullptr;
}

const uint8_t* NetworkRadioManager::GetEntry(uint32_t localIndex) const {
    return localIndex < localSlots_.size() ? localTable_.data() + localSlots_[localIndex] * kRadioLocalHeaderSize
                                           : nullptr;
}

uint32_t NetworkRadioManager::GetEntryFlags(uint32_t localIndex) const {
    const uint8_t* header = GetEntry(localIndex);
    return header != nullptr ? wire::GetU32(header + kRadioFlagsOffset) : 0;
}

void NetworkRadioManager::SetEntryFlags(uint32_t localIndex, uint32_t bits) {
    if (uint8_t* header = LocalHeader(localIndex)) {
        wire::PutU32(header + kRadioFlagsOffset, wire::GetU32(header + kRadioFlagsOffset) | bits);
    }
}

void NetworkRadioManager::ClearEntryFlags(uint32_t localIndex, uint32_t bits) {
    if (uint8_t* header = LocalHeader(localIndex)) {
        wire::PutU32(header + kRadioFlagsOffset, wire::GetU32(header + kRadioFlagsOffset) & ~bits);
    }
}

int32_t NetworkRadioManager::GetLocalSlot(uint32_t localIndex) const {
    return localIndex < localSlots_.size() ? static_cast<int32_t>(localSlots_[localIndex]) : -1;
}

bool NetworkRadioManager::CountLocalReplays() {
    if (state_ != kIdle) return false;
    if ((loaded_ & kLoadedLocalTable) != 0) {
        done_ = 1;
        return true;
    }
    state_ = kCountLocal;
    return true;
}

bool NetworkRadioManager::PostLocalReplay(uint32_t localIndex, uint32_t leagueKind) {
    if (state_ != kIdle) return false;
    if (localIndex >= localSlots_.size() || dataStore_ == nullptr) {
        done_ = 0;
        return false;
    }
    requestIndex_ = localIndex;
    requestKind_ = leagueKind;
    state_ = kPostLoad;
    return true;
}

bool NetworkRadioManager::RecordLocalSlots(std::span<const uint32_t> localIndices) {
    if (state_ != kIdle) return false;
    if (localIndices.size() > kLocalSlotTableSize) {
        done_ = 0;
        return false;
    }
    slotTable_.clear();
    for (const uint32_t index : localIndices) {
        if (index >= localSlots_.size()) {
            done_ = 0;
            return false;
        }
        slotTable_.push_back(localSlots_[index]);
    }
    state_ = kWriteSlotTable;
    return true;
}

bool NetworkRadioManager::WriteLocalBody() {
    if (state_ != kIdle) return false;
    state_ = kWriteBody;
    return true;
}

bool NetworkRadioManager::LoadLocalReplay(uint32_t localIndex) {
    if (state_ != kIdle) return false;
    if (localIndex >= localSlots_.size()) {
        done_ = 0;
        return false;
    }
    requestIndex_ = localIndex;
    state_ = kLoadLocal;
    return true;
}

bool NetworkRadioManager::WriteLocalHeader(uint32_t localIndex) {
    if (state_ != kIdle) return false;
    requestIndex_ = localIndex;
    state_ = kWriteHeader;
    return true;
}

void NetworkRadioManager::QueueHeaderWrite(uint32_t localIndex) {
    ExtSaveDataUtility* store = RadioStore();
    const uint8_t* header = GetEntry(localIndex);
    if (store == nullptr || store->IsBusy() || header == nullptr) return;
    (void)store->RequestWriteHeader(localSlots_[localIndex], header);
}

void NetworkRadioManager::WriteHeaderNow(uint32_t localIndex) {
    requestIndex_ = localIndex;
    QueueHeaderWrite(localIndex);
    done_ = 1;
    state_ = kIdle;
    loaded_ &= ~kLoadedHeaderWriting;
}

void NetworkRadioManager::WriteHeaderTableNow() {
    ExtSaveDataUtility* store = RadioStore();
    if (store != nullptr && !store->IsBusy() && localTable_.size() == ExtSaveDataUtility::kHeaderTableSize) {
        (void)store->RequestWriteHeaderTable(localTable_.data());
    }
    done_ = 1;
    state_ = kIdle;
    loaded_ &= ~kLoadedHeaderWriting;
}

void NetworkRadioManager::CountAdmittedSlots() {
    localSlots_.clear();
    for (uint32_t slot = 0; slot < ExtSaveDataUtility::kSlotCount; ++slot) {
        const uint8_t* header = localTable_.data() + slot * kRadioLocalHeaderSize;
        if (std::memcmp(header, kRadioReplayMagic, sizeof kRadioReplayMagic) != 0) continue;
        if (skipSlot0Mode_ ? slot == 0 : !IsRadioHeaderPlayable(header)) continue;
        localSlots_.push_back(slot);
    }
}

// The loaded local replay becomes an upload: the uploader's name and the time of posting,
// and the player's two network values of the league kind.
void NetworkRadioManager::MarkUpload(uint32_t leagueKind) {
    uint8_t* header = replayBuffer_.data();
    for (uint32_t i = 0; i < kRadioNameUnits; ++i) {
        wire::PutU16(header + kRadioUploaderName + 2 * i, static_cast<uint16_t>(localName_[i]));
    }
    const PackedDateTime now = UnpackDateTime(GetPackedDateTime());
    uint8_t* date = header + kRadioUploadDate;
    wire::PutU16(date, static_cast<uint16_t>(now.year % 100));
    date[2] = static_cast<uint8_t>(now.month);
    date[3] = static_cast<uint8_t>(now.day);
    date[4] = static_cast<uint8_t>(now.hour);
    date[5] = static_cast<uint8_t>(now.minute);
    wire::PutU32(header + kRadioNetworkValueA, GetNetworkSettingValue(leagueKind));
    wire::PutU32(header + kRadioNetworkValueB, GetNetworkSettingValue2(leagueKind));
}

void NetworkRadioManager::UpdateLocal() {
    ExtSaveDataUtility* store = RadioStore();
    if (store == nullptr) {
        done_ = 0;
        state_ = kIdle;
        return;
    }
    if (store->IsBusy() && state_ != kPostWait) return;
    const auto fail = [this] {
        done_ = 0;
        state_ = kIdle;
    };
    switch (state_) {
    case kCountLocal:
        localTable_.assign(ExtSaveDataUtility::kHeaderTableSize, 0);
        if (store->RequestLoadHeaderTable(localTable_.data())) state_ = kCountLocalWait; else fail();
        break;
    case kCountLocalWait:
        CountAdmittedSlots();
        loaded_ |= kLoadedLocalTable;
        done_ = 1;
        state_ = kIdle;
        break;
    case kPostLoad:
    case kLoadLocal:
        if (requestIndex_ >= localSlots_.size() || !store->RequestLoadReplay(localSlots_[requestIndex_])) {
            fail();
            break;
        }
        state_ = state_ == kPostLoad ? kPostUpload : kLoadLocalWait;
        break;
    case kPostUpload: {
        const uint8_t* loaded = store->GetLoadedReplay();
        if (loaded == nullptr) {
            fail();
            break;
        }
        ClearReplayBuffer(replayBuffer_.data());
        std::memcpy(replayBuffer_.data(), loaded, kReplayDataSize);
        MarkUpload(requestKind_);
        ReplayItem item{kRadioItemMarker, {}, kRadioItemFlag};
        if (!ConvertReplayByteOrder(replayBuffer_.data(), 1)) {
            fail();
            break;
        }
        std::memcpy(item.header, replayBuffer_.data(), sizeof item.header);
        if (!dataStore_->UploadReplay(replayBuffer_.data(), kReplayFileSize, item)) {
            fail();
            break;
        }
        state_ = kPostWait;
        break;
    }
    case kPostWait:
        if (dataStore_->IsBusy()) break;
        loaded_ &= ~kLoadedLocalReplay;
        done_ = dataStore_->GetStatusFlag();
        state_ = kIdle;
        break;
    case kWriteBody:
        if (!store->RequestSaveReplay(replayBuffer_.data())) {
            fail();
            break;
        }
        loaded_ |= kLoadedBodyWritten;
        state_ = kWriteWait;
        break;
    case kWriteSlotTable: {
        uint32_t* eraseList = store->GetEraseList();
        std::fill(eraseList, eraseList + ExtSaveDataUtility::kEraseListSize, ExtSaveDataUtility::kNoSlot);
        std::copy(slotTable_.begin(), slotTable_.end(), eraseList);
        if (slotTable_.empty() || !store->RequestEraseList()) {
            fail();
            break;
        }
        state_ = kWriteWait;
        break;
    }
    case kWriteWait:
        done_ = 1;
        state_ = kIdle;
        break;
    case kLoadLocalWait:
        loaded_ |= kLoadedLocalReplay;
        done_ = store->GetLoadedReplay() != nullptr ? 1 : 0;
        state_ = kIdle;
        break;
    case kWriteHeader:
        QueueHeaderWrite(requestIndex_);
        loaded_ |= kLoadedHeaderWriting;
        state_ = kWriteHeaderWait;
        break;
    case kWriteHeaderWait:
        loaded_ &= ~kLoadedHeaderWriting;
        done_ = 1;
        state_ = kIdle;
        break;
    default:
        fail();
        break;
    }
}

void NetworkRadioManager::Update() {
    if (state_ >= kCountLocal) {
        UpdateLocal();
        return;
    }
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
