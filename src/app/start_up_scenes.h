#pragma once
#include <cstdint>

#include "src/app/menu_match.h"

namespace app {

// With a display and no match asked for, the program shows its scenes as a player meets them:
// the start-up notices and logos, then the title and the menus behind it, and plays the
// matches the menus set up (on the match scenes, while it lives).
class StartUpScenes {
public:
    // The matches stop in play where the environment asks (MenuMatch::kHoldVariable).
    explicit StartUpScenes(uint32_t firstMatchSeed = 1) : match_(firstMatchSeed) {
        match_.HoldPlayAt(MenuMatch::HoldFrameFromEnvironment());
    }

    // Once a frame after the scene sequence's update, in the legacy frame, from the frame the
    // start-up has begun the sequence at the attention notices on. Each scene that starts
    // running and each menu screen that opens is said on standard output with the frame it
    // came at ("scene: N (frame F)", "menu: N (frame F)"), so that whoever watches the run can
    // follow it.
    void Frame();

    [[nodiscard]] const MenuMatch& GetMatch() const { return match_; }

private:
    static constexpr uint32_t kNoMenuScreen = UINT32_MAX;

    void ReportScene();
    void ReportMenuScreen();

    uint32_t frames_ = 0;
    uint32_t reportedScene_ = UINT32_MAX;
    uint32_t reportedMenuScreen_ = kNoMenuScreen;
    MenuMatch match_;
};

}  // namespace app
