#include "src/overlay/gumo2p/effect_task.h"

#include "src/overlay/gumo2p/effect_common.h"

namespace Gumo::P2P {

void EffectTask::Update() {
    if (Step(MatchSpeed())) TaskBase::Kill(this);
}

}  // namespace Gumo::P2P
