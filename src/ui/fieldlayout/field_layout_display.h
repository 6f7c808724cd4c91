#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_field_layout.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui::fieldlayout {

// The field layout of a game kind and player count drawn as the match's other layouts are
// (legacy scene players on the match scene's draw lists); null for a kind whose layout is not
// built or not loaded. The classic two- and four-player layouts are built.
[[nodiscard]] std::unique_ptr<Gumo::P2P::MatchFieldLayout> MakeFieldLayout(TaskBase* owner, rk::game::GameManager* game,
                                                                           uint32_t gameKind, uint32_t playerCount);

// Gives a match's part makers the field layouts.
void AddFieldLayouts(Gumo::P2P::MatchPartMakers& makers);

}  // namespace app::ui::fieldlayout
