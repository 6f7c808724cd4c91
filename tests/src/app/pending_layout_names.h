#pragma once
// The title's and the top menus' layout projects come into the game data apart from the rest:
// until they are in, the screens that ask for them draw their sketches and the names are
// counted missing. Tests that check for missing names accept these and no others; once the
// layouts are in, the list goes and the screen tour fails on every missing name again
// (ScreenTour::kFailsOnMissingNames).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace app_test {

inline constexpr std::array<std::string_view, 8> kPendingLayoutNames = {
    "ResOrvaniteProject lay_topmenu", "ResOrvaniteProject lay_hitoride",   "ResOrvaniteProject lay_minnnade",
    "ResOrvaniteProject lay_tokoton", "ResOrvaniteProject lay_mess_panel", "ResOrvaniteProject ui_title",
    "ResOrvaniteProject ui_hitoride", "ResOrvaniteProject ui_minnade"};

// The missing names that are not among the pending layouts.
inline std::vector<std::string> UnexpectedMissingNames(const std::vector<std::string>& missing) {
    std::vector<std::string> unexpected;
    for (const std::string& name : missing) {
        if (std::find(kPendingLayoutNames.begin(), kPendingLayoutNames.end(), name) == kPendingLayoutNames.end()) {
            unexpected.push_back(name);
        }
    }
    return unexpected;
}

}  // namespace app_test
