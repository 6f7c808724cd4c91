#pragma once

namespace app::ui::teamselect {

// One frame of a team-select screen's fade from black; true once the screen is fully lit.
[[nodiscard]] bool StepTeamSelectFadeIn();

}  // namespace app::ui::teamselect
