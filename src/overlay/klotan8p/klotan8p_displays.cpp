#include "src/overlay/klotan8p/klotan8p_displays.h"

#include <memory>

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/klotan2p/klotan2p_displays.h"
#include "src/overlay/klotan8p/klotan8p_field.h"

namespace Klotan::P8P {
namespace {

P2P::Field2P* MakeFourToAScreenKlotanField(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour) {
    return new Field8P(parent, player, seat, frameColour);
}

std::unique_ptr<Gumo::P2P::KlotanSceneDisplays> MakeKlotanDisplaysWithFourFields(Gumo::P2P::cGumo2P& scene) {
    return std::make_unique<P2P::KlotanDisplays>(scene, &MakeFourToAScreenKlotanField);
}

}  // namespace

void AddKlotanDisplays(Gumo::P2P::MatchPartMakers& makers) { makers.klotanDisplays = &MakeKlotanDisplaysWithFourFields; }

}  // namespace Klotan::P8P
