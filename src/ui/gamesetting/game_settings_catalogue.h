#pragma once
#include <array>
#include <cstdint>

// The rule items the pre-game settings screen can show or change, the settings sets that say
// which items a game kind offers with which ranges, and how one value steps and reads. The
// online room screens and the replay code use the same catalogue through the free functions.
// Everything here is constant data; nothing allocates.
namespace app::ui::PreGameSetting {

inline constexpr int32_t kRuleItemCount = 25;
inline constexpr int32_t kNoItem = -1;
inline constexpr uint32_t kSetSlotCount = 9;
inline constexpr uint32_t kSettingSetCount = 21;
inline constexpr uint8_t kNoSet = 255;

// Values are 16-bit words; these two stand beside an item's range.
inline constexpr uint16_t kValueNone = 0xFFFF;     // -1: "none" after the range
inline constexpr uint16_t kValueSpecial = 0xFFFE;  // -2: the second special value

// How an item's value reads.
enum DisplayKind : uint8_t {
    kDisplayNumber = 0,
    kDisplayTwoState = 3,
    kDisplayThreeStateA = 5,
    kDisplayThreeStateB = 6,
    kDisplayTwoStateB = 7,
    kDisplayTimeLimit = 8,
    kDisplayBossLevel = 9,
};

struct SettingItemDef {
    static constexpr uint8_t kFlagNoneAfterRange = 2;     // the range is followed by -1
    static constexpr uint8_t kFlagSpecialAfterRange = 4;  // the range is followed by -2

    int32_t itemId = kNoItem;
    int16_t minimum = 0;
    int16_t maximum = 0;
    uint16_t step = 0;
    uint16_t preset = 0;  // the value the preset sets show
    uint8_t flags = 0;
};

using SettingSet = std::array<SettingItemDef, kSetSlotCount>;

// The item's name, note and display kind; null keys for the two unnamed items and for ids
// outside the catalogue (whose display kind reads as a number).
[[nodiscard]] const char* GetItemNameKey(int32_t itemId);
[[nodiscard]] const char* GetItemNoteKey(int32_t itemId);
[[nodiscard]] DisplayKind GetItemDisplayKind(int32_t itemId);

// The key table: names 0..24 by item id, handicap level names 25..29, notes 30..54 (30 + item
// id), "mydata_random" 55; the empty key for the two unnamed items.
inline constexpr int32_t kHandicapNameKeyBase = 25;
inline constexpr int32_t kNoteKeyBase = 30;
inline constexpr int32_t kRandomNameKeyIndex = 55;
inline constexpr int32_t kNameKeyCount = 56;
extern const std::array<const char*, kNameKeyCount> GameSettingsKeyTable;
// Entry `index` of the key table. An index outside the table answers the empty key, so that a
// room rule id from another machine cannot read past it.
[[nodiscard]] const char* GetGameSettingsNameKey(int32_t index);

// The value-key table (the empty key where an entry has none).
inline constexpr int32_t kValueKeyCount = 28;
extern const std::array<const char*, kValueKeyCount> GameSettingsValueKeyTable;
[[nodiscard]] const char* GetGameSettingsValueKey(int32_t index);

// The key of a value in the room rule items' value kinds 1..9; other kinds the empty key.
[[nodiscard]] const char* GetGameSettingsSelectKey(int32_t valueKind, int32_t value);

// What the settings screen needs of a room rule-item definition. The online room screens own
// the definitions and lend them through a lookup they register.
struct RoomRuleItemDef {
    uint32_t id = 0;
    uint32_t valueKind = 0;
    int32_t maximum = 0;
    int32_t minimum = 0;
};
using RoomRuleItemLookup = bool (*)(int32_t itemId, RoomRuleItemDef* out);
// Null withdraws the lookup.
void SetRoomRuleItemLookup(RoomRuleItemLookup lookup);
// Whether a room rule value shows as a number rather than through its select key. Item ids
// outside the catalogue, and any id while no lookup is registered, answer false.
[[nodiscard]] bool IsRuleItemValueNumeric(int32_t itemId, int32_t value);

// Endless time limits: word 0 is index -1 (none), words 1..5 the indexes 0..4 (seconds), and a
// closing 0.
inline constexpr int32_t kEndlessTimeLimitWords = 7;
extern const std::array<uint16_t, kEndlessTimeLimitWords> EndlessTimeLimitTable;
inline constexpr int32_t kEndlessTimeKind = 8;
[[nodiscard]] int32_t GetEndlessTimeLimit(int32_t gameKind, int32_t index);
// The index of a stored limit: 65535 stays 65535; a value not in the table gives 0.
[[nodiscard]] uint16_t GetTimeLimitIndex(uint16_t seconds);
// The stored limit of an index -1..5; indexes outside that read 0, the table's last word.
[[nodiscard]] uint16_t GetGameSettingsTableValue(int16_t index);

// Which items each settings set offers, from slot 0 on, the rest empty; sets 19 and 20 are
// wholly empty.
extern const std::array<SettingSet, kSettingSetCount> SettingSetTable;
// Row `set` of the settings set table; sets outside it are empty.
[[nodiscard]] const SettingSet& GetSettingSet(uint32_t set);

// One step left or right of an item's value, wrapping through the special values the item's
// flags allow.
[[nodiscard]] uint16_t StepValueLeft(const SettingItemDef& def, uint16_t value);
[[nodiscard]] uint16_t StepValueRight(const SettingItemDef& def, uint16_t value);

// What a value shows: a text key, or a number written as literal text.
struct ValueText {
    const char* key = "";
    bool isNumber = false;
    int32_t number = 0;
};
[[nodiscard]] ValueText GetValueText(int32_t itemId, uint16_t value);

}  // namespace app::ui::PreGameSetting
