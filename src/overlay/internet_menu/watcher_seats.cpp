#include "src/overlay/internet_menu/watcher_seats.h"

#include <algorithm>

#include "src/overlay/internet_menu/room_rule_items.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/gamesetting/game_settings_catalogue.h"

namespace app::ui {
namespace {

constexpr int32_t kSpectatorMemberPlaces = 8;
// The information pop-up's list of a kind's main-panel items, and the values it unpacks.
constexpr int32_t kGameSettingInfoItems = 16;
constexpr int32_t kGameSettingInfoValues = 36;
constexpr int32_t kRuleFilterMainPanel = 1;

}  // namespace

int32_t SpectatorCapacity(int32_t playerSeats) {
    return std::clamp(kSpectatorMemberPlaces - playerSeats, 0, kSpectatorRows);
}

int32_t SpectatorCursorLanding(int32_t current, int32_t target, const std::function<bool(int32_t row)>& canSelect) {
    if (canSelect(target)) return target;
    const int32_t delta = target - current;
    int32_t further = -1;
    if (delta == -kSpectatorColumns) {
        further = target - kSpectatorColumns;
        if (further < 0) further += kSpectatorRows;
    } else if (delta == kSpectatorColumns) {
        further = target + kSpectatorColumns;
        if (further >= kSpectatorRows) further -= kSpectatorRows;
    }
    return further >= 0 && canSelect(further) ? further : -1;
}

std::array<GameSettingInfoLine, kGameSettingInfoLines> GameSettingInfoLines(const OnlineRoomSettings& room) {
    std::array<int32_t, kGameSettingInfoValues> values{};
    const int32_t count = GetRoomSettingValues(room, values.data(), sizeof values);
    RoomRuleItems rules;
    rules.InitRuleItems(room.settingsKind, true);
    std::array<int32_t, kGameSettingInfoItems> items{};
    const int32_t listed = rules.ListRuleItems(kRuleFilterMainPanel, items.data(), kGameSettingInfoItems);
    std::array<GameSettingInfoLine, kGameSettingInfoLines> lines{};
    for (int32_t row = 0; row < kGameSettingInfoLines; ++row) {
        if (row >= count || row >= listed) continue;
        const int32_t itemIndex = items[static_cast<size_t>(row)];
        if (itemIndex < 0 || itemIndex >= rules.GetRuleItemCount()) continue;
        const int32_t id = rules.GetRuleItemTable()[itemIndex].id;
        const int32_t value = values[static_cast<size_t>(row)];
        RuleItemDef def{};
        (void)rules.GetRuleItemDef(&def, id);
        GameSettingInfoLine& line = lines[static_cast<size_t>(row)];
        line.on = true;
        line.nameKey = GetRuleItemNameKey(id);
        line.literal = IsRuleValueNumeric(id, value);
        line.value = line.literal ? std::to_string(PreGameSetting::GetEndlessTimeLimit(def.group, value))
                                  : PreGameSetting::GetGameSettingsSelectKey(def.group, value);
    }
    return lines;
}

}  // namespace app::ui
