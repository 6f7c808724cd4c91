#include "src/ui/teamselect/team_select_fade_in.h"

#include <cstdint>

#include "src/graphic/draw_list.h"

namespace app::ui::teamselect {
namespace {

// Every team-select screen lights the main screen over the same frames.
constexpr uint8_t kTeamSelectFadeScreen = 0;
constexpr uint16_t kTeamSelectFadeFrames = 16;

}  // namespace

bool StepTeamSelectFadeIn() {
    if (ScreenFade::GetBrightness(kTeamSelectFadeScreen) == 0.0f) return true;
    (void)ScreenFade::StepToNormal(kTeamSelectFadeScreen, kTeamSelectFadeFrames);
    return false;
}

}  // namespace app::ui::teamselect
