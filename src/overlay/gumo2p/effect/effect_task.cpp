#include "src/overlay/gumo2p/effect/effect_task.h"

#include "src/overlay/gumo2p/effect/effect_common.h"

namespace Gumo::P2P {

void EffectTask::Update() {
    if (parked_ || !Step(MatchSpeed())) return;
    if (!keptForReuse_) {
        TaskBase::Kill(this);
        return;
    }
    parked_ = true;
    TaskBase::SetResting(this, true);
    Park();
}

}  // namespace Gumo::P2P
