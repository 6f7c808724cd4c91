#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "src/overlay/internet_menu/room_rule_items.h"

struct OnlineRoomSettings;

namespace app::ui {

// What the room-making screen edits for a new room. The list screens keep records of the same
// shape for the room they sum up.
struct RoomMakingSettings {
    static constexpr uint32_t kNameUnits = 20;
    static constexpr uint32_t kNameLimit = 16;
    static constexpr int32_t kStyleNone = 3;

    RuleValueSlots slots{};
    char16_t name[kNameUnits]{};
    int32_t people = 2;  // players minus two
    int32_t roomTag = 0;
    std::array<int32_t, 3> iconWords{};
    int32_t settingsKind = 0;
    uint8_t keyFlag = 0;
    uint8_t spectateFlag = 0;
    int32_t style = kStyleNone;
    int32_t connection = 0;  // 0 none, or 2 to 4: the least connection level asked of guests
};

// The host's own values a new room carries.
struct RoomHostValues {
    uint8_t iconCharacter = 0;
    uint8_t iconFrame = 0;
    uint8_t iconBackground = 0;
    uint16_t countryIndex = 0;
    uint64_t creationTime = 0;  // seconds since 1970-01-01 UTC
};

// The online room record of a new room made from the settings.
void FillNewRoomSettings(const RoomMakingSettings& settings, const RoomRuleItems& rules, const RoomHostValues& host,
                         OnlineRoomSettings* room);
// Flags byte of a connection setting: 2, 3, 4 give levels 1, 2, 3 in bits 4 and 5.
[[nodiscard]] uint8_t ConnectionFlagsFor(int32_t connection);

// The editing of the room-making screen without its layers: four tabs (match rules, players,
// game rules, room tag), each with its cursor (-1 the tab header, 0.. a row, the row count the
// OK panel), the values the rule rows step through, the players' and tag rows' choices, and
// what survives leaving the screen and coming back.
class RoomMakingEditor {
public:
    static constexpr int32_t kTabCount = 4;
    enum Tab : int32_t { kTabMatchRules = 0, kTabPeople = 1, kTabGameRules = 2, kTabRoomTag = 3 };
    static constexpr int32_t kHeader = -1;
    enum Direction : int32_t { kDirUp = 1, kDirDown = 2, kDirLeft = 3, kDirRight = 4 };
    // What a cursor move did, for the screen to show and sound.
    enum class Moved : uint8_t { kNothing, kCursor, kTabSwitched, kValueStepped };
    enum class Decided : uint8_t { kNothing, kHeaderEntered, kOkPanel, kPeople, kRoomTag };
    enum class Cancelled : uint8_t { kToHeader, kAskToLeave };
    static constexpr int32_t kSkillKind = 5;
    static constexpr int32_t kBossKind = 6;

    // A new room of the room rule's settings kind, named after the host (at most 16 units);
    // the edits saved when the screen was last left come back when the online menu state
    // says so.
    void Start(int32_t roomRule, std::u16string_view hostName);
    // Keeps the edits in the online menu state for the next visit.
    void SaveEdits() const;

    [[nodiscard]] Moved MoveCursor(int32_t direction, bool wrapAllowed);
    [[nodiscard]] Decided Decide();
    [[nodiscard]] Cancelled Cancel();
    // Pointer: the cursor onto a row, the OK panel or the header of the current tab.
    void PointAt(int32_t cursor);
    void SwitchTab(bool right);
    // One step of the rule row under the cursor; at a bound the value wraps only when allowed
    // (a key or an arrow click, not a held pointer). False when nothing changed.
    bool StepRuleValue(bool up, bool wrapAllowed);

    [[nodiscard]] int32_t GetTab() const { return tab_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_[static_cast<size_t>(tab_)]; }
    [[nodiscard]] int32_t GetCursor(int32_t tab) const { return cursor_[static_cast<size_t>(tab)]; }
    [[nodiscard]] int32_t GetChosenRow(int32_t tab) const { return chosen_[static_cast<size_t>(tab)]; }
    [[nodiscard]] int32_t GetRowCount() const { return RowCount(tab_); }
    [[nodiscard]] int32_t RowCount(int32_t tab) const;
    [[nodiscard]] bool IsOnOkPanel() const { return GetCursor() == GetRowCount(); }
    // The kind as every part of the screen reads it (past the last: 0).
    [[nodiscard]] int32_t GetKind() const { return ShownSettingsKind(settings_.settingsKind); }
    // The rule item of a rule tab's row (its index in the item table), -1 for none.
    [[nodiscard]] int32_t RuleItemIndex(int32_t tab, int32_t row) const;
    [[nodiscard]] int32_t RuleItemId(int32_t tab, int32_t row) const;
    [[nodiscard]] int32_t RuleValue(int32_t itemIndex) const;
    [[nodiscard]] const RoomMakingSettings& GetSettings() const { return settings_; }
    [[nodiscard]] RoomMakingSettings& GetSettings() { return settings_; }
    [[nodiscard]] const RoomRuleItems& GetRules() const { return rules_; }
    // The rule items one after another, as the information panel lists them.
    [[nodiscard]] int32_t InfoLineCount() const { return CountRuleItems(GetKind(), kRuleFilterShown); }

private:
    [[nodiscard]] static bool IsRuleTab(int32_t tab) { return tab == kTabMatchRules || tab == kTabGameRules; }
    [[nodiscard]] static int32_t FilterOf(int32_t tab) { return tab == kTabMatchRules ? kRuleFilterGroup0 : kRuleFilterGroup1; }
    void ResetRuleSlots();
    void RestoreEdits();
    int32_t& Cursor() { return cursor_[static_cast<size_t>(tab_)]; }

    RoomMakingSettings settings_;
    RoomRuleItems rules_;
    int32_t tab_ = kTabMatchRules;
    std::array<int32_t, kTabCount> cursor_{kHeader, kHeader, kHeader, kHeader};
    std::array<int32_t, kTabCount> chosen_{};
};

}  // namespace app::ui
