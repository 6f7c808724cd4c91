#include "src/overlay/bigbang8p/bigbang_displays.h"

#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/bigbang2p/bigbang_mode_2p.h"
#include "src/overlay/bigbang2p/field_bg_bigbang_2p.h"
#include "src/overlay/bigbang8p/bigbang_mode_8p.h"
#include "src/overlay/bigbang8p/field_bg_bigbang_8p.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace BigBang::P2P {
namespace {

constexpr uint32_t kTwoFieldPlayers = 2;

// A match of more than two players plays on the four-field scene.
Gumo::GameMode::Base* MakeBigBangMode(Gumo::P2P::cGumo2P& scene) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager != nullptr && manager->GetPlayerCount() > kTwoFieldPlayers) return new P8P::BigBangMode8P(&scene);
    return new BigBangMode2P(&scene);
}

}  // namespace

void AddBigBangDisplays(Gumo::P2P::MatchPartMakers& makers) {
    makers.bigBangMode = &MakeBigBangMode;
    AddBigBangFieldBackgrounds(makers);
    P8P::AddBigBangFieldBackgrounds8P(makers);
}

}  // namespace BigBang::P2P
