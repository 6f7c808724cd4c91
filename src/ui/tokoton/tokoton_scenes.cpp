#include "src/ui/tokoton/tokoton_scenes.h"

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/mixed_scene_maker.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "src/overlay/toko/gumo8p_toko.h"
#include "src/overlay/toko/mixed/klogumo2p_toko.h"
#include "src/ui/newrecord/new_record_effect.h"
#include "src/ui/newrecord/obj_new_record_update_popup.h"
#include "src/ui/tokoton/ui_tokoton_list.h"

namespace app::ui::tokoton {
namespace {

constexpr uint8_t kMostTwoFieldPlayers = 2;
constexpr uint8_t kMostEndlessPlayers = 4;

Gumo::P2P::cGumo2P* MakeTokotonScene(int32_t gameKind, uint8_t playerCount) {
    const Gumo::Toko::EndlessHud hud{&MakeTokotonList, &app::ui::MakeNewRecordBanner};
    // The mixed endless scene is a two-field one; a mixed game of more plays on the mixed scene.
    if (Gumo::P2P::IsMixedKind(gameKind)) {
        return playerCount > kMostTwoFieldPlayers ? nullptr : new KloGumo::P2P::cKloGumoToko(nullptr, nullptr, hud);
    }
    if (playerCount > kMostEndlessPlayers) return nullptr;
    if (playerCount > kMostTwoFieldPlayers) return new Gumo::P8P::cGumoToko8P(nullptr, nullptr, hud);
    return new Gumo::P2P::cGumoToko(nullptr, nullptr, hud);
}

}  // namespace

void AddEndlessScenes(Gumo::P2P::MatchPartMakers& makers) {
    makers.endlessScene = &MakeTokotonScene;
    makers.recordQuestion = &app::ui::MakeNewRecordQuestion;
}

}  // namespace app::ui::tokoton
