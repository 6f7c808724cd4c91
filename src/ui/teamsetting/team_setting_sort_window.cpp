#include "src/ui/teamsetting/team_setting_sort_window.h"

#include <string>

#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui::teamsetting {
namespace {

namespace sort_layers = teamsetting_layers;

constexpr const char* kSortTypeKeys[TeamSettingSortWindow::kSortTypeCount] = {
    "teamsettings_cardsort_new",    "teamsettings_cardsort_level",   "teamsettings_cardsort_HP",
    "teamsettings_cardsort_MP",     "teamsettings_cardsort_attack",  "teamsettings_cardsort_defense",
    "teamsettings_cardsort_recovery", "teamsettings_cardsort_type",
};

}  // namespace

const char* TeamSettingSortWindow::SortTypeKey(uint32_t type) {
    return kSortTypeKeys[type < kSortTypeCount ? type : 0];
}

void TeamSettingSortWindow::Open() {
    cursor_ = 0;
    view_.SetText("sysf_sort_title", "teamsettings_cardsort_title");
    for (uint32_t type = 0; type < kSortTypeCount; ++type) {
        view_.SetText(("sysf_sort_" + std::to_string(type + 1)).c_str(), kSortTypeKeys[type]);
    }
    view_.SetLayerVisible(sort_layers::kSort, true);
    view_.Play(sort_layers::kSort, "in");
    ShowCursor();
}

// The pointer over a button brings the cursor there; a click on the button under the cursor
// decides it, and a click round the window closes it.
uint32_t TeamSettingSortWindow::Step(const TeamSettingKeys& keys) {
    namespace shapes = teamsetting_mouse_area;
    const uint32_t previous = cursor_;
    const int32_t clicked = keys.clickShape - shapes::kFirstSortButton;
    const bool clickDecides = clicked >= 0 && static_cast<uint32_t>(clicked) == cursor_;
    if (keys.up) {
        cursor_ = (cursor_ + kSortTypeCount - 1) % kSortTypeCount;
    } else if (keys.down) {
        cursor_ = (cursor_ + 1) % kSortTypeCount;
    } else if (keys.decide || clickDecides) {
        view_.Cue(kCueDecide);
        Close();
        return kDecided;
    } else if (keys.back || keys.sortWindow || keys.clickShape == shapes::kSortOutside) {
        view_.Cue(kCueCancel);
        Close();
        return kCancelled;
    }
    const int32_t hovered = keys.hoverShape - shapes::kFirstSortButton;
    if (hovered >= 0 && hovered < static_cast<int32_t>(kSortTypeCount)) cursor_ = static_cast<uint32_t>(hovered);
    if (clicked >= 0 && clicked < static_cast<int32_t>(kSortTypeCount)) cursor_ = static_cast<uint32_t>(clicked);
    if (cursor_ != previous) {
        view_.Cue(kCueCursor);
        ShowCursor();
    }
    return kRunning;
}

void TeamSettingSortWindow::Close() { view_.SetLayerVisible(sort_layers::kSort, false); }

void TeamSettingSortWindow::ShowCursor() {
    for (uint32_t type = 0; type < kSortTypeCount; ++type) {
        view_.SetCastVisible(sort_layers::kSort, ("cursor_sort_" + std::to_string(type + 1)).c_str(), type == cursor_);
    }
}

}  // namespace app::ui::teamsetting
