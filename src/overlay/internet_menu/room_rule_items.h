#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct OnlineRoomSettings;

namespace app::ui {

// The vocabulary of an online room's rules: which rule items each settings kind offers, how
// their values are packed into the room record for the other players, and how a joined room's
// values reach the chosen mode's rule settings before the match.
//
// Settings kinds: 0 blob against four-block, 1 mixed, 2 swap, 3 party, 4 big bang, 5 skill
// battle, 6 skill-battle boss, 7 normal as it stands, 8 small field, 9 normal, 10 blob against
// four-block marathon, 11 and 12 normal as it stands.
inline constexpr int32_t kLastRoomSettingsKind = 12;
inline constexpr int32_t kRuleItemDefCount = 25;
// The most items one kind offers, and so the value slots a room being made has.
inline constexpr int32_t kRuleSlotCount = 11;
// Filters over the item table: information lines, the match-rule tab, the game-rule tab; any
// other value lets every item pass.
inline constexpr int32_t kRuleFilterAll = 0;
inline constexpr int32_t kRuleFilterShown = 1;
inline constexpr int32_t kRuleFilterGroup0 = 2;
inline constexpr int32_t kRuleFilterGroup1 = 3;
// Panels whose line positions `GetRuleLineLayoutNames` names.
inline constexpr int32_t kRulePanelInfo = 1;
inline constexpr int32_t kRulePanelMatch = 2;
inline constexpr int32_t kRulePanelGame = 3;

// One entry of a kind's item list (12 bytes).
struct RuleItemEntry {
    int32_t id;
    uint8_t displayFlag;  // 0: shown as an information line
    uint8_t padding[3];
    int32_t group;  // 0 the match-rule tab, 1 the game-rule tab
};
static_assert(sizeof(RuleItemEntry) == 12);
static_assert(offsetof(RuleItemEntry, group) == 8);

// How one item's value ranges and reads (32 bytes). Display group 0 is a plain number; 1 to 9
// are the pre-game settings' selector groups.
struct RuleItemDef {
    static constexpr int32_t kNone = -1;
    int32_t id;
    int32_t group;
    int32_t upper;
    int32_t lower;
    int32_t reference;
    int32_t step;
    int32_t next;
    int32_t previous;
};
static_assert(sizeof(RuleItemDef) == 32);

// One value being edited (16 bytes).
struct RuleValueSlot {
    int32_t lower;
    int32_t value;
    int32_t upper;
    int32_t step;
};
static_assert(sizeof(RuleValueSlot) == 16);

using RuleValueSlots = std::array<RuleValueSlot, kRuleSlotCount>;

// What the room-making screen keeps of a room being made across its screen changes (268
// bytes): the value slots and the item table's values and ids.
struct RoomMakingBlock {
    RuleValueSlot slots[kRuleSlotCount];
    uint32_t itemCount;
    uint32_t values[kRuleSlotCount];
    uint32_t ids[kRuleSlotCount];
};
static_assert(sizeof(RoomMakingBlock) == 268);
static_assert(offsetof(RoomMakingBlock, itemCount) == 176);
static_assert(offsetof(RoomMakingBlock, values) == 180);
static_assert(offsetof(RoomMakingBlock, ids) == 224);

// Room rule of a settings kind and back: kind 0 gives rule 1; rules 2 to 13 give rule - 1;
// any other rule gives kind 0.
[[nodiscard]] int32_t SettingsKindToRoomRule(int32_t kind);
[[nodiscard]] int32_t RoomRuleToSettingsKind(int32_t rule);
// A kind past the last reads as kind 0 wherever a screen shows it.
[[nodiscard]] int32_t ShownSettingsKind(int32_t kind);

// Over a kind's constant list (kinds 0 to 12; others count 0): the entries passing the filter.
[[nodiscard]] int32_t CountRuleItems(int32_t kind, int32_t filter);
// Index in the kind's list of the n-th entry (from 0) of group 0 (filter 2) or group 1
// (filter 3); -1 when there is none or for another filter. Kinds past 12 read as kind 0.
[[nodiscard]] int32_t FindRuleItemIndex(int32_t kind, int32_t groupFilter, int32_t n);
// The constant definition of an id; false (out untouched) for an id outside the table.
bool GetRuleItemDefaultDef(RuleItemDef* out, int32_t id);

// The kind's values in list order out of a room record: out is zero-filled over sizeBytes and
// takes at most sizeBytes / 4 values. Answers the kind's item count (0 for kinds 7, 11, 12 and
// past 12). Item 1 stored above 256 reads as -32.
int32_t GetRoomSettingValues(const OnlineRoomSettings& room, int32_t* out, uint32_t sizeBytes);

// Text and animation names of the rule lines.
[[nodiscard]] const char* GetArcadeModeKey(int32_t kind);
[[nodiscard]] const char* GetRuleItemNameKey(int32_t itemId);
[[nodiscard]] const char* GetRuleInfoInAnimName(int32_t kind);
[[nodiscard]] const char* GetRuleInfoOnAnimName(int32_t kind);
// The position casts of a panel's lines, read from the first name on; null when the panel
// has no layout for that many lines.
[[nodiscard]] const char* const* GetRuleLineLayoutNames(int32_t kind, int32_t panel);
// Whether a value shows as a number (else through its selector key), from the item's
// constant definition: group 0 always; 1 above the lower bound; 2 below the upper bound;
// 8 unless the value is 5.
[[nodiscard]] bool IsRuleValueNumeric(int32_t itemId, int32_t value);

// The working set of one screen: the definitions, the item table of the current kind and its
// values. The screen that edits or shows room rules owns one.
class RoomRuleItems {
public:
    RoomRuleItems();

    // Copies the constant definitions in and takes the kind's list (kinds past 12 take kind 0's).
    void InitRuleItems(int32_t kind, bool defaultsEnabled);
    [[nodiscard]] const RuleItemEntry* GetRuleItemTable() const { return items_.data(); }
    [[nodiscard]] int32_t GetRuleItemCount() const { return itemCount_; }
    // Zero-fills size words of out and writes the indices of the entries passing the filter,
    // at most size; answers how many it wrote.
    int32_t ListRuleItems(int32_t filter, int32_t* out, int32_t size) const;
    bool GetRuleItemDef(RuleItemDef* out, int32_t id) const;
    // For each item, its definition's display group when defaults are enabled, else 0.
    const int32_t* GetRuleItemDefaults();
    void SetRuleItems(const uint32_t* values, const uint32_t* ids, int32_t count);
    int32_t GetRuleItems(uint32_t* values, uint32_t* ids) const;
    // Replaces the item at index by its definition's next (or previous) id; false outside
    // the table or at the end of the chain.
    bool StepRuleItem(int32_t index, bool backwards);
    // Follows the item's chain to its last definition, copies it out and resets the slot of
    // index to {lower, lower, upper, step} (backwards: the value at the upper bound).
    bool StepRuleItemDef(RuleValueSlots* slots, RuleItemDef* out, int32_t index, bool backwards);
    // The slot value of the first item with that id; 0 when none is in the table.
    [[nodiscard]] int32_t GetRuleValueById(const RuleValueSlots& slots, int32_t id) const;
    [[nodiscard]] static int32_t GetRuleSlotValue(const RuleValueSlots& slots, int32_t index);
    // The working slots stand in for a missing source or destination.
    void LoadRuleValueSlots(RuleValueSlots* dst, const RuleValueSlots* src) const;
    void StoreRuleValueSlots(const RuleValueSlots* src, RuleValueSlots* dst);
    [[nodiscard]] const RuleValueSlots& GetWorkingSlots() const { return slots_; }
    // Stores the kind and each of its values from the slots into a room record; false for
    // kinds past 12 (the kind is stored all the same).
    bool PackRoomSettingValues(int32_t kind, const RuleValueSlots& slots, OnlineRoomSettings* room) const;

private:
    [[nodiscard]] const RuleItemDef* FindDef(int32_t id) const;

    std::array<RuleItemDef, kRuleItemDefCount> defs_{};
    std::array<RuleItemEntry, kRuleSlotCount> items_{};
    int32_t itemCount_ = 0;
    std::array<int32_t, kRuleSlotCount> values_{};
    uint8_t defaultsEnabled_ = 0;
    RuleValueSlots slots_{};
};

// Writes the current room's values into the rule settings of the mode its kind plays.
void ApplyGameSettingEdits();

// Lends the definitions to the pre-game settings' value reading.
void RegisterRoomRuleItemLookup();

}  // namespace app::ui
