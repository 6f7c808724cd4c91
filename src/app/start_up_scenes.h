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

    // Once a frame after the scene sequence's update, in the legacy frame: the first takes the
    // colour filter's saved settings and begins the sequence at the attention notices. Each
    // scene that starts running and each menu screen that opens is said on standard output
    // with the frame it came at ("scene: N (frame F)", "menu: N (frame F)"), so that whoever
    // watches the run can follow it.
    void Frame();

    [[nodiscard]] const MenuMatch& GetMatch() const { return match_; }

private:
    static constexpr uint32_t kNoMenuScreen = UINT32_MAX;

    void ReportScene();
    void ReportMenuScreen();

    bool started_ = false;
    uint32_t frames_ = 0;
    uint32_t reportedScene_ = UINT32_MAX;
    uint32_t reportedMenuScreen_ = kNoMenuScreen;
    MenuMatch match_;
};

}  // namespace app
