#include "src/ui/tokoton/tokoton_scenes.h"

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/mixed_scene_maker.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "src/ui/newrecord/new_record_effect.h"
#include "src/ui/tokoton/ui_tokoton_list.h"

namespace app::ui::tokoton {
namespace {

constexpr uint8_t kMostEndlessScenePlayers = 2;

Gumo::P2P::cGumo2P* MakeTokotonScene(int32_t gameKind, uint8_t playerCount) {
    if (Gumo::P2P::IsMixedKind(gameKind) || playerCount > kMostEndlessScenePlayers) return nullptr;
    return new Gumo::P2P::cGumoToko(nullptr, nullptr, {&MakeTokotonList, &app::ui::MakeNewRecordBanner});
}

}  // namespace

void AddEndlessScenes(Gumo::P2P::MatchPartMakers& makers) { makers.endlessScene = &MakeTokotonScene; }

}  // namespace app::ui::tokoton
