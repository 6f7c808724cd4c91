#include "src/system/trophy_system.h"

#include <algorithm>
#include <memory>

#include "src/system/platform_wrapper.h"

namespace {

constexpr uint32_t kByteCap = 240;
constexpr uint32_t kHalfCap = 61440;
constexpr uint32_t kWordCap = 0xF0000000u;
constexpr uint32_t kMaxPercent = 100;
constexpr uint32_t kCompletionTrophy = 0;
constexpr uint32_t kCategoryCount = 22;

struct TrophyRow {
    uint8_t grade;
    uint8_t category;
    uint32_t threshold;
    const char* platformName;
    bool sentToPlatform;
};

constexpr TrophyRow kTrophies[TrophySystem::kTrophyCount] = {
    {3, 23, 1, "ID_00_AllGet", true},
    {0, 1, 6, "ID_01_AllRulePlayed", true},
    {0, 2, 3, "ID_02_WonKnockoutPast03", false},
    {0, 2, 5, "ID_03_WonKnockoutPast05", false},
    {0, 2, 10, "ID_04_WonKnockoutPast10", false},
    {0, 3, 3, "ID_05_AllTokoGumoRulePlayed", true},
    {0, 4, 3, "ID_06_AllTokoKlotRulePlayed", true},
    {0, 5, 1, "ID_07_ClearAdventure", true},
    {0, 7, 1, "ID_08_WonLeagueMatch01", false},
    {0, 8, 1, "ID_09_WonClubMatch", true},
    {0, 6, 50, "ID_10_AdventureAchievement50", false},
    {1, 2, 15, "ID_11_WonKnockoutPast15", false},
    {1, 6, 70, "ID_12_AdventureAchievement70", false},
    {1, 7, 10, "ID_13_WonLeagueMatch10", false},
    {2, 6, 100, "ID_14_AdventureAchievement100", false},
    {0, 9, 1000, "ID_15_GumoErase1000", false},
    {0, 9, 10000, "ID_16_GumoErase10000", false},
    {0, 10, 100, "ID_17_Gumo3Chain100", false},
    {0, 11, 100, "ID_18_Gumo4Chain100", false},
    {0, 12, 100, "ID_19_Gumo5Chain100", false},
    {0, 13, 100, "ID_20_Gumo6Chain100", false},
    {0, 17, 50, "ID_21_GumoAllErase50", false},
    {0, 17, 100, "ID_22_GumoAllErase100", false},
    {0, 15, 1, "ID_23_Gumo3ColorErase", true},
    {0, 16, 1, "ID_24_Gumo4ColorErase", true},
    {1, 9, 50000, "ID_25_GumoErase50000", false},
    {1, 14, 150, "ID_26_Gumo7Chain150", false},
    {1, 17, 150, "ID_27_GumoAllErase150", false},
    {2, 9, 100000, "ID_28_GumoErase100000", false},
    {0, 18, 1000, "ID_29_KlotMinoErase1000", false},
    {0, 18, 10000, "ID_30_KlotMinoErase10000", false},
    {0, 19, 50, "ID_31_KlotKLOTANx50", false},
    {0, 19, 100, "ID_32_KlotKLOTANx100", false},
    {0, 20, 25, "ID_33_KlotB2Bx25", false},
    {0, 20, 50, "ID_34_KlotB2Bx50", false},
    {0, 21, 5, "ID_35_Klot5REN", true},
    {0, 21, 8, "ID_36_Klot8REN", true},
    {0, 22, 1, "ID_37_KlotPERFECT1", false},
    {0, 22, 3, "ID_38_KlotPERFECT3", false},
    {1, 18, 50000, "ID_39_KlotMinoErase50000", false},
    {1, 19, 200, "ID_40_KlotKLOTANx200", false},
    {1, 20, 100, "ID_41_KlotB2Bx100", false},
    {2, 18, 100000, "ID_42_KlotMinoErase100000", false},
};

// The games-played byte of each game kind; -1: not counted.
constexpr int8_t kPlayedByteOfKind[15] = {8, 0, 2, 4, 3, 5, -1, 1, 1, 1, 7, 6, 9, 10, 11};

// Platform statistic index of each category; -1: none.
constexpr int8_t kStatOfCategory[kCategoryCount + 1] = {-1, -1, 0, -1, -1, -1, 1, 2, -1, 3, 4, 5,
                                                         6,  7,  8, -1, -1, 9, 10, 11, 12, 13, 14};

struct Globals {
    std::unique_ptr<TrophySystem> instance;
    TrophySystem::RecordSource source = nullptr;
    bool changed = true;
    bool suspended = true;
};

Globals& G() {
    static Globals globals;
    return globals;
}

uint8_t* Record() { return G().source != nullptr ? G().source() : nullptr; }

uint32_t Load(const uint8_t* at, uint32_t width) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

void Store(uint8_t* at, uint32_t width, uint32_t value) {
    for (uint32_t i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Adds to a counter of the record, stopping at the cap of its width.
void Add(uint8_t* record, uint32_t offset, uint32_t width, uint32_t amount) {
    const uint32_t cap = width == 1 ? kByteCap : width == 2 ? kHalfCap : kWordCap;
    const uint64_t sum = uint64_t{Load(record + offset, width)} + amount;
    Store(record + offset, width, static_cast<uint32_t>(std::min<uint64_t>(sum, cap)));
}

uint32_t NonZeroBytes(const uint8_t* record, uint32_t from, uint32_t to) {
    uint32_t count = 0;
    for (uint32_t i = from; i <= to; ++i) count += record[i] != 0 ? 1 : 0;
    return count;
}

uint32_t ValueOf(const uint8_t* record, uint32_t category) {
    switch (category) {
        case 1: return NonZeroBytes(record, 8, 13);
        case 2: return Load(record + TrophySystem::kKnockoutStreak, 2);
        case 3: return NonZeroBytes(record, 14, 16);
        case 4: return NonZeroBytes(record, 17, 19);
        case 5: return record[TrophySystem::kAdventureCleared];
        case 6: return record[TrophySystem::kAdventurePercent];
        case 7: return Load(record + TrophySystem::kLeagueWins, 2);
        case 8: return Load(record + TrophySystem::kClubWins, 2);
        case 9: return Load(record + TrophySystem::kBlobsErased, 4);
        case 10: case 11: case 12: case 13: case 14:
            return Load(record + TrophySystem::kChains + 2 * (category - 10), 2);
        case 15: return Load(record + TrophySystem::kThreeColours, 2);
        case 16: return Load(record + TrophySystem::kFourColours, 2);
        case 17: return Load(record + TrophySystem::kAllClears, 2);
        case 18: return Load(record + TrophySystem::kCellsErased, 4);
        case 19: return Load(record + TrophySystem::kFourLines, 2);
        case 20: return Load(record + TrophySystem::kBackToBacks, 2);
        case 21: return Load(record + TrophySystem::kBestCombo, 2);
        case 22: return Load(record + TrophySystem::kPerfectClears, 2);
        default: return 0;
    }
}

uint32_t DateSlot(uint32_t id) { return TrophySystem::kUnlockDates + 4 * id; }

}  // namespace

void TrophySystem::SetRecordSource(RecordSource source) { G().source = source; }

void TrophySystem::Create() {
    if (G().instance) return;
    G().instance.reset(new TrophySystem());
    G().changed = true;
    G().suspended = true;
}

void TrophySystem::Destroy() { G().instance.reset(); }

TrophySystem* TrophySystem::GetInstance() { return G().instance.get(); }

void TrophySystem::Resume() { G().suspended = false; }

bool TrophySystem::IsChanged() const { return G().changed; }

void TrophySystem::Sync() {
    const uint8_t* record = Record();
    if (G().suspended || !G().changed || record == nullptr) return;
    unlockedCount_ = 0;
    for (uint32_t id = 0; id < kTrophyCount; ++id) {
        unlocked_[id] = IsUnlockedInRecord(record, id) ? 1 : 0;
        unlockedCount_ += unlocked_[id];
    }
    G().changed = false;
}

const uint8_t* TrophySystem::GetUnlockedFlags() const { return G().suspended ? nullptr : unlocked_; }

bool TrophySystem::IsUnlockedInRecord(const uint8_t* record, uint32_t id) const {
    return (Load(record + DateSlot(id), 4) & 0x07FFFFFFu) != 0;
}

uint32_t TrophySystem::EncodeDate(uint32_t previous, const std::tm& local) {
    const uint32_t year = static_cast<uint32_t>(local.tm_year + 28) % 128;  // years since 2000
    return (previous & 0xF8000000u) | (year << 20) | (static_cast<uint32_t>(local.tm_mon + 1) << 16) |
           (static_cast<uint32_t>(local.tm_mday) << 11) | (static_cast<uint32_t>(local.tm_hour) << 6) |
           static_cast<uint32_t>(local.tm_min);
}

bool TrophySystem::UnlockOne(uint8_t* record, uint32_t id) {
    if (IsUnlockedInRecord(record, id)) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Store(record + DateSlot(id), 4, EncodeDate(Load(record + DateSlot(id), 4), local));
    G().changed = true;
    if (kTrophies[id].sentToPlatform) PlatformWrapper::UnlockAchievement(kTrophies[id].platformName);
    return true;
}

void TrophySystem::UnlockCompletionTrophy(uint8_t* record) {
    if (IsUnlockedInRecord(record, kCompletionTrophy)) return;
    for (uint32_t id = 1; id < kTrophyCount; ++id) {
        if (!IsUnlockedInRecord(record, id)) return;
    }
    UnlockOne(record, kCompletionTrophy);
}

bool TrophySystem::Unlock(uint32_t id) {
    uint8_t* record = Record();
    if (record == nullptr || id >= kTrophyCount) return false;
    if (id != kCompletionTrophy) UnlockCompletionTrophy(record);
    if (!UnlockOne(record, id)) return false;
    if (id != kCompletionTrophy) UnlockCompletionTrophy(record);
    return true;
}

void TrophySystem::CheckTrophies(uint32_t category) {
    const uint8_t* record = Record();
    if (record == nullptr || category == 0 || category > kCategoryCount) return;
    const uint32_t value = ValueOf(record, category);
    for (uint32_t id = 0; id < kTrophyCount; ++id) {
        if (kTrophies[id].category == category && value >= kTrophies[id].threshold) Unlock(id);
    }
    if (kStatOfCategory[category] >= 0) {
        SetStat(static_cast<uint32_t>(kStatOfCategory[category]), value);
    }
}

TrophySystem::Date TrophySystem::GetUnlockDate(uint32_t id) const {
    const uint8_t* record = Record();
    if (record == nullptr || id >= kTrophyCount || !IsUnlockedInRecord(record, id)) return {};
    const uint32_t stored = Load(record + DateSlot(id), 4);
    return {((stored >> 20) & 0x7F) + 2000, (stored >> 16) & 0xF, (stored >> 11) & 0x1F, (stored >> 6) & 0x1F,
            stored & 0x3F};
}

uint32_t TrophySystem::GetProgress(uint32_t id) {
    const uint8_t* record = Record();
    if (record == nullptr || id == kCompletionTrophy || id >= kTrophyCount) return 0;
    return ValueOf(record, kTrophies[id].category);
}

uint32_t TrophySystem::GetKind(uint32_t id) { return id < kTrophyCount ? kTrophies[id].category : 0; }

uint32_t TrophySystem::GetThreshold(uint32_t id) { return id < kTrophyCount ? kTrophies[id].threshold : kNoThreshold; }

uint32_t TrophySystem::CategoryValue(uint32_t category) {
    const uint8_t* record = Record();
    return record != nullptr ? ValueOf(record, category) : 0;
}

void TrophySystem::CountPlayedGame(int32_t gameKind) {
    uint8_t* record = Record();
    if (record == nullptr || gameKind < 0 || gameKind >= 15 || kPlayedByteOfKind[gameKind] < 0) return;
    Add(record, kGamesPlayed + static_cast<uint32_t>(kPlayedByteOfKind[gameKind]), 1, 1);
}

void TrophySystem::RaiseCounter(uint32_t streak) {
    uint8_t* record = Record();
    if (record == nullptr) return;
    const uint32_t value = std::min(streak, kHalfCap);
    if (value > Load(record + kKnockoutStreak, 2)) Store(record + kKnockoutStreak, 2, value);
}

void TrophySystem::CountOnlineWin(bool league) {
    uint8_t* record = Record();
    if (record != nullptr) Add(record, league ? kLeagueWins : kClubWins, 2, 1);
}

void TrophySystem::SetAdventurePercent(uint32_t percent) {
    uint8_t* record = Record();
    if (record == nullptr) return;
    const uint32_t value = std::min(percent, kMaxPercent);
    if (value > record[kAdventurePercent]) record[kAdventurePercent] = static_cast<uint8_t>(value);
}

bool TrophySystem::MarkAdventureCleared(uint32_t flag) {
    uint8_t* record = Record();
    if (record == nullptr || flag == 0 || record[kAdventureCleared] != 0) return false;
    record[kAdventureCleared] = 1;
    return true;
}

bool TrophySystem::GetStat(uint32_t index, uint32_t* value) { return PlatformWrapper::GetStat(index, value); }

void TrophySystem::SetStat(uint32_t index, uint32_t value) { static_cast<void>(PlatformWrapper::SetStat(index, value)); }

void TrophySystem::AddMatchTotals(const uint8_t* totals) {
    uint8_t* record = Record();
    if (record == nullptr || totals == nullptr) return;
    const auto field = [totals](uint32_t offset) { return Load(totals + offset, 4); };
    Add(record, kBlobsErased, 4, field(0));
    for (uint32_t i = 0; i < 5; ++i) Add(record, kChains + 2 * i, 2, field(4 + 4 * i));
    Add(record, kAllClears, 2, field(24));
    Add(record, kThreeColours, 2, field(32));
    Add(record, kFourColours, 2, field(36));
    Add(record, kCellsErased, 4, field(60));
    Add(record, kFourLines, 2, field(64));
    Add(record, kBackToBacks, 2, field(68));
    Add(record, kPerfectClears, 2, field(80));
    uint32_t combo = Load(record + kBestCombo, 2);
    if (combo < 5 && field(72) >= 1) combo = 5;
    if (combo < 8 && field(76) >= 1) combo = 8;
    Store(record + kBestCombo, 2, combo);
}
