#include "src/overlay/klogumo8p/klogumo8p_displays.h"

#include <memory>

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klogumo2p/klogumo2p_displays.h"
#include "src/overlay/klogumo8p/klogumo8p.h"
#include "src/overlay/klogumo8p/klogumo8p_field.h"

namespace KloGumo::P8P {
namespace {

P2P::KloGumoField2P* MakeFourToAScreenMixedField(TaskBase* parent, uint32_t player, uint8_t seat) {
    return new Field8P(parent, player, seat);
}

std::unique_ptr<Gumo::P2P::MixedSceneDisplays> MakeMixedDisplaysWithFourFields(Gumo::P2P::cGumo2P& scene) {
    return std::make_unique<P2P::KloGumoDisplays>(scene, &MakeFourToAScreenMixedField);
}

}  // namespace

void AddKloGumoDisplays(Gumo::P2P::MatchPartMakers& makers) {
    makers.mixedDisplays = &MakeMixedDisplaysWithFourFields;
    makers.mixedScene = &cKloGumo8P::Create;
}

}  // namespace KloGumo::P8P
