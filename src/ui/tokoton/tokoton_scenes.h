#pragma once

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui::tokoton {

// The endless scene of the menus' endless games, with the endless lists of this HUD beside
// its fields: one or two players of the blob and four-block endless kinds and the winning
// streak. Three or four players and the mixed kinds keep the scenes of their shape.
void AddEndlessScenes(Gumo::P2P::MatchPartMakers& makers);

}  // namespace app::ui::tokoton
