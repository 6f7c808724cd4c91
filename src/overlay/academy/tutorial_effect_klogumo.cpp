#include "src/overlay/academy/tutorial_effect_klogumo.h"

#include "src/overlay/academy/tutorial_start_effect_task.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {

TutorialEffectKlogumo::TutorialEffectKlogumo(cGumo2P* scene) : Effect2P(scene), scene_(scene) {}

void TutorialEffectKlogumo::RequestGameStart() {
    Effect2P::RequestGameStart();
    if (!startTask_.IsEmpty() || scene_ == nullptr) return;
    startTask_.Set(new TutorialStartEffectTask(scene_, scene_->GetUiGame()));
}

}  // namespace Gumo::P2P
