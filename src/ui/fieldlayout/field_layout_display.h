#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_field_layout.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui::fieldlayout {

// The field layout of a game kind and player count: the scenes that follow the fields drawn as
// legacy scene players on the match scene's draw lists, the plates with the players' names by
// the game's UI manager (a legacy scene without one); null for a kind without one (skill
// battles of three or more) or whose layout is not loaded.
[[nodiscard]] std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeFieldLayout(TaskBase* owner, rk::game::GameManager* game,
                                                                           uint32_t gameKind, uint32_t playerCount);

// Gives a match's part makers the field layouts.
void AddFieldLayouts(Gumo::P2P::MatchPartMakers& makers);

}  // namespace app::ui::fieldlayout
