#pragma once
#include <cstdint>

#include "src/ui/teamsetting/team_setting_view.h"

namespace app::ui::teamsetting {

// The sort window over the item card tab: eight orders of the card list in a column, the
// cursor on the first whatever the list's order is now; decide takes the order under the
// cursor, back or the sort key again closes the window without a change.
class TeamSettingSortWindow {
public:
    static constexpr uint32_t kSortTypeCount = 8;
    enum Result : uint32_t { kDecided = 0, kCancelled = 1, kRunning = 2 };

    explicit TeamSettingSortWindow(TeamSettingView& view) : view_(view) {}

    void Open();
    // One step; the result is kRunning while the window stays open.
    [[nodiscard]] uint32_t Step(const TeamSettingKeys& keys);

    [[nodiscard]] uint32_t GetSortType() const { return cursor_; }
    [[nodiscard]] static const char* SortTypeKey(uint32_t type);

private:
    void Close();
    void ShowCursor();

    TeamSettingView& view_;
    uint32_t cursor_ = 0;
};

}  // namespace app::ui::teamsetting
