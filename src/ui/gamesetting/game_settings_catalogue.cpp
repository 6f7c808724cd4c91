#include "src/ui/gamesetting/game_settings_catalogue.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr const char* kEmptyKey = "";

struct CatalogueEntry {
    const char* name;
    const char* note;
    DisplayKind display;
};

constexpr CatalogueEntry kCatalogue[kRuleItemCount] = {
    {"gamesettings_name01", "gamesettings_note01", kDisplayNumber},
    {"gamesettings_name_vs00", "gamesettings_note_vs00", kDisplayNumber},
    {"gamesettings_name00", "gamesettings_note00", kDisplayNumber},
    {"gamesettings_name_vs01", "gamesettings_note_vs01", kDisplayTwoState},
    {"gamesettings_name02", "gamesettings_note02", kDisplayTwoState},
    {"gamesettings_name02", "gamesettings_note07", kDisplayTwoState},
    {nullptr, nullptr, kDisplayNumber},
    {"gamesettings_name04", "gamesettings_note04", kDisplayTwoState},
    {"gamesettings_name05", "gamesettings_note05", kDisplayTwoState},
    {"gamesettings_name03", "gamesettings_note03", kDisplayTwoState},
    {"gamesettings_name_vs02", "gamesettings_note_vs02", kDisplayNumber},
    {"gamesettings_name_vs03", "gamesettings_note_vs03", kDisplayNumber},
    {"gamesettings_name_vs04", "gamesettings_note_vs04", kDisplayNumber},
    {"gamesettings_name_swap", "gamesettings_note_swap", kDisplayThreeStateA},
    {"gamesettings_name_bigbang00", "gamesettings_note_bigbang00", kDisplayThreeStateA},
    {"gamesettings_name_bigbang01", "gamesettings_note_bigbang01", kDisplayNumber},
    {"gamesettings_name_party00", "gamesettings_note_party00", kDisplayThreeStateA},
    {"gamesettings_name_party01", "gamesettings_note_party01", kDisplayThreeStateB},
    {"gamesettings_name_marathon00", "gamesettings_note_marathon00", kDisplayTwoState},
    {"gamesettings_name_marathon01", "gamesettings_note_marathon01", kDisplayNumber},
    {nullptr, nullptr, kDisplayTwoState},
    {"gamesettings_tournament", "gamesettings_tournament", kDisplayTwoState},
    {"gamesettings_name06", "gamesettings_note06", kDisplayTwoStateB},
    {"gamesettings_name_tokoton", "gamesettings_note_party00", kDisplayTimeLimit},
    {"gamesettings_boss_level", "gamesettings_boss_level", kDisplayBossLevel},
};

constexpr const char* kHandicapNames[] = {"gamesettings_handicap00", "gamesettings_handicap01",
                                          "gamesettings_handicap02", "gamesettings_handicap03",
                                          "gamesettings_handicap04"};
constexpr std::array<const char*, kNameKeyCount> BuildKeyTable() {
    std::array<const char*, kNameKeyCount> table{};
    for (int32_t id = 0; id < kRuleItemCount; ++id) {
        table[id] = kCatalogue[id].name != nullptr ? kCatalogue[id].name : kEmptyKey;
        table[kNoteKeyBase + id] = kCatalogue[id].note != nullptr ? kCatalogue[id].note : kEmptyKey;
    }
    for (int32_t level = 0; level < kNoteKeyBase - kHandicapNameKeyBase; ++level) {
        table[kHandicapNameKeyBase + level] = kHandicapNames[level];
    }
    table[kRandomNameKeyIndex] = "mydata_random";
    return table;
}

}  // namespace

constexpr std::array<const char*, kNameKeyCount> GameSettingsKeyTable = BuildKeyTable();

constexpr std::array<const char*, kValueKeyCount> GameSettingsValueKeyTable = {
    kEmptyKey,
    "gamesettings_select00",
    "gamesettings_select04",
    "gamesettings_select05",
    "gamesettings_select06",
    "gamesettings_select03",
    "gamesettings_select07",
    "gamesettings_select08",
    "gamesettings_select09",
    "gamesettings_select10",
    kEmptyKey,
    kEmptyKey,
    kEmptyKey,
    kEmptyKey,
    kEmptyKey,
    "ADV_INGAME_CLEAR_CONDITION",
    "mydata_random",
    "gamesettings_OK_note",
    "gamesettings_reset_note",
    "gamesettings_OK_note",
    "gamesettings_reset_note",
    "gamesettings_select01",
    "gamesettings_select02",
    "mydata_mydeco_text00",
    "mydata_mydeco_text01",
    "mydata_mydeco_text02",
    "mydata_mydeco_text03",
    "mydata_mydeco_text04",
};

constexpr std::array<uint16_t, kEndlessTimeLimitWords> EndlessTimeLimitTable = {65535, 60, 90, 120, 180, 240, 0};

namespace {

constexpr int32_t kTimeLimitIndexCount = 5;
constexpr int32_t kSearchedTimeWords = 6;

constexpr uint8_t F2 = SettingItemDef::kFlagNoneAfterRange;
constexpr uint8_t F4 = SettingItemDef::kFlagSpecialAfterRange;
constexpr uint16_t kPresetNone = kValueNone;
constexpr uint16_t kPresetSpecial = kValueSpecial;

constexpr SettingItemDef Item(int32_t id, int16_t min, int16_t max, uint16_t step, uint16_t preset = 0,
                              uint8_t flags = 0) {
    return SettingItemDef{id, min, max, step, preset, flags};
}

}  // namespace

constexpr std::array<SettingSet, kSettingSetCount> SettingSetTable = {{
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1), Item(9, 0, 1, 1), Item(1, 0, 256, 32, 0, F2),
     Item(10, 2, 20, 1, 0, F2), Item(11, 10, 990, 10), Item(12, 2, 6, 1), Item(3, 0, 1, 1)},
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1), Item(7, 0, 1, 1), Item(8, 0, 1, 1), Item(3, 0, 1, 1)},
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1), Item(1, 0, 256, 32, 0, F2), Item(4, 0, 1, 1, 0, F4),
     Item(8, 0, 1, 1), Item(3, 0, 1, 1)},
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1), Item(13, 0, 2, 1), Item(4, 0, 1, 1, 0, F4), Item(8, 0, 1, 1)},
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1), Item(8, 0, 1, 1)},
    {Item(14, 0, 2, 1), Item(15, 1, 7, 3), Item(5, 0, 1, 1)},
    {Item(16, 0, 2, 1), Item(17, 0, 2, 1), Item(5, 0, 1, 1)},
    {Item(2, 2, 99, 1, 0, F2), Item(0, 1, 100, 1, 1), Item(8, 0, 1, 1), Item(5, 0, 1, 1, 1)},
    {Item(18, 0, 1, 1), Item(19, 1, 15, 1)},
    {Item(4, 0, 1, 1, kPresetSpecial, F4), Item(8, 0, 1, 1, 1), Item(1, 0, 256, 32, kPresetNone, F2),
     Item(10, 2, 20, 1, kPresetNone, F2), Item(11, 10, 990, 10, 70), Item(12, 2, 6, 1, 4)},
    {Item(4, 0, 1, 1, kPresetSpecial, F4), Item(8, 0, 1, 1, 1), Item(1, 0, 256, 32, kPresetNone, F2)},
    {Item(13, 0, 2, 1, 1), Item(4, 0, 1, 1, kPresetSpecial, F4), Item(8, 0, 1, 1, 1)},
    {Item(8, 0, 1, 1, 1)},
    {Item(14, 0, 2, 1, 1), Item(15, 1, 13, 1, 4), Item(4, 0, 1, 1, 1)},
    {Item(16, 0, 2, 1, 1), Item(17, 0, 2, 1), Item(4, 0, 1, 1, 1)},
    {Item(8, 0, 1, 1, 1), Item(5, 0, 1, 1, 1)},
    {Item(23, 0, 4, 1, 2, F2), Item(4, 0, 1, 1, 1)},
    {Item(23, 0, 4, 1, 2), Item(4, 0, 1, 1, 1)},
    {Item(19, 1, 15, 1)},
    {},
    {},
}};

namespace {

constexpr SettingSet kEmptySet{};

RoomRuleItemLookup gRoomRuleItemLookup = nullptr;

bool IsCatalogueId(int32_t itemId) { return itemId >= 0 && itemId < kRuleItemCount; }

int16_t Signed(uint16_t value) { return static_cast<int16_t>(value); }
uint16_t Word(int32_t value) { return static_cast<uint16_t>(value); }

bool HasFlag(const SettingItemDef& def, uint8_t flag) { return (def.flags & flag) != 0; }

const char* TwoStateKey(uint16_t value) {
    switch (value) {
        case 0: return "gamesettings_select05";
        case 1: return "gamesettings_select04";
        default: return kEmptyKey;
    }
}

const char* ThreeStateAKey(uint16_t value) {
    switch (value) {
        case 0: return "gamesettings_select06";
        case 1: return "gamesettings_select03";
        case 2: return "gamesettings_select07";
        default: return kEmptyKey;
    }
}

const char* ThreeStateBKey(uint16_t value) {
    switch (value) {
        case 0: return "gamesettings_select08";
        case 1: return "gamesettings_select09";
        case 2: return "gamesettings_select10";
        default: return kEmptyKey;
    }
}

const char* TwoStateBKey(uint16_t value) {
    switch (value) {
        case 0: return "gamesettings_select02";
        case 1: return "gamesettings_select01";
        default: return kEmptyKey;
    }
}

}  // namespace

const char* GetItemNameKey(int32_t itemId) { return IsCatalogueId(itemId) ? kCatalogue[itemId].name : nullptr; }

const char* GetItemNoteKey(int32_t itemId) { return IsCatalogueId(itemId) ? kCatalogue[itemId].note : nullptr; }

DisplayKind GetItemDisplayKind(int32_t itemId) {
    return IsCatalogueId(itemId) ? kCatalogue[itemId].display : kDisplayNumber;
}

const char* GetGameSettingsNameKey(int32_t index) {
    return index >= 0 && index < kNameKeyCount ? GameSettingsKeyTable[index] : kEmptyKey;
}

const char* GetGameSettingsValueKey(int32_t index) {
    return index >= 0 && index < kValueKeyCount ? GameSettingsValueKeyTable[index] : kEmptyKey;
}

const char* GetGameSettingsSelectKey(int32_t valueKind, int32_t value) {
    switch (valueKind) {
        case 1:
        case 2:
        case 8: return "gamesettings_select00";
        case 3: return value == 1 ? "gamesettings_select04" : "gamesettings_select05";
        case 4:
            if (value == 1) return "gamesettings_select04";
            return value == 2 ? "gamesettings_select05" : "gamesettings_select03";
        case 5:
            if (value == 0) return "gamesettings_select06";
            return value == 2 ? "gamesettings_select07" : "gamesettings_select03";
        case 6:
            if (value == 1) return "gamesettings_select09";
            return value == 2 ? "gamesettings_select10" : "gamesettings_select08";
        case 7: return value == 1 ? "gamesettings_select01" : "gamesettings_select02";
        case 9:
            switch (value) {
                case 1: return "gamesettings_boss_level01";
                case 2: return "gamesettings_boss_level02";
                case 3: return "gamesettings_boss_level03";
                default: return "gamesettings_boss_level00";
            }
        default: return kEmptyKey;
    }
}

void SetRoomRuleItemLookup(RoomRuleItemLookup lookup) { gRoomRuleItemLookup = lookup; }

bool IsRuleItemValueNumeric(int32_t itemId, int32_t value) {
    if (!IsCatalogueId(itemId) || gRoomRuleItemLookup == nullptr) return false;
    RoomRuleItemDef def;
    if (!gRoomRuleItemLookup(itemId, &def)) return false;
    switch (def.valueKind) {
        case 0: return true;
        case 1: return value > def.minimum;
        case 2: return value < def.maximum;
        case 8: return value != 5;
        default: return false;
    }
}

int32_t GetEndlessTimeLimit(int32_t gameKind, int32_t index) {
    if (gameKind != kEndlessTimeKind || index < 0 || index >= kTimeLimitIndexCount) return index;
    return EndlessTimeLimitTable[index + 1];
}

uint16_t GetTimeLimitIndex(uint16_t seconds) {
    for (int32_t i = 0; i < kSearchedTimeWords; ++i) {
        if (EndlessTimeLimitTable[i] == seconds) return Word(i - 1);
    }
    return 0;
}

uint16_t GetGameSettingsTableValue(int16_t index) {
    const int32_t word = index + 1;
    return word >= 0 && word < kEndlessTimeLimitWords ? EndlessTimeLimitTable[word] : 0;
}

const SettingSet& GetSettingSet(uint32_t set) { return set < kSettingSetCount ? SettingSetTable[set] : kEmptySet; }

uint16_t StepValueLeft(const SettingItemDef& def, uint16_t value) {
    const bool none = HasFlag(def, SettingItemDef::kFlagNoneAfterRange);
    const bool special = HasFlag(def, SettingItemDef::kFlagSpecialAfterRange);
    if (value == kValueNone) return special ? kValueSpecial : Word(def.maximum);
    if (value == kValueSpecial) return Word(def.maximum);
    const int32_t next = Signed(value) - static_cast<int32_t>(def.step);
    if (next >= def.minimum) return Word(next);
    if (none) return kValueNone;
    return special ? kValueSpecial : Word(def.maximum);
}

uint16_t StepValueRight(const SettingItemDef& def, uint16_t value) {
    const bool none = HasFlag(def, SettingItemDef::kFlagNoneAfterRange);
    const bool special = HasFlag(def, SettingItemDef::kFlagSpecialAfterRange);
    if (value == kValueNone) return Word(def.minimum);
    if (value == kValueSpecial) return none ? kValueNone : Word(def.minimum);
    const int32_t next = Signed(value) + static_cast<int32_t>(def.step);
    if (next <= def.maximum) return Word(next);
    if (none) return kValueNone;
    return special ? kValueSpecial : Word(def.minimum);
}

ValueText GetValueText(int32_t itemId, uint16_t value) {
    ValueText text;
    if (value == kValueSpecial) {
        text.key = "gamesettings_select03";
        return text;
    }
    if (value == kValueNone) {
        text.key = "gamesettings_select00";
        return text;
    }
    switch (GetItemDisplayKind(itemId)) {
        case kDisplayNumber:
            text.isNumber = true;
            text.number = Signed(value);
            break;
        case kDisplayTwoState: text.key = TwoStateKey(value); break;
        case kDisplayThreeStateA: text.key = ThreeStateAKey(value); break;
        case kDisplayThreeStateB: text.key = ThreeStateBKey(value); break;
        case kDisplayTwoStateB: text.key = TwoStateBKey(value); break;
        case kDisplayTimeLimit:
            text.isNumber = true;
            text.number = GetGameSettingsTableValue(Signed(value));
            break;
        default: break;
    }
    return text;
}

}  // namespace app::ui::PreGameSetting
