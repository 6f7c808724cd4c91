#include "src/overlay/gumo2p/match_part_makers.h"

#include "src/game/rules/match_context.h"

namespace Gumo::P2P {

const MatchPartMakers& CurrentMatchPartMakers() {
    static constexpr MatchPartMakers kNone{};
    const MatchPartMakers* makers = MatchContext::Current().partMakers;
    return makers != nullptr ? *makers : kNone;
}

}  // namespace Gumo::P2P
