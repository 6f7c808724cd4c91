#include "src/overlay/academy/tutorial_bg.h"

#include "src/overlay/gumo2p/bg/stage_bg.h"

namespace Gumo::P2P {

void cTutorialBG::Load() {
    current_ = StageBg::Create(this, kLessonStage, false, GetStagePacks());
    stageId_ = current_ != nullptr ? kLessonStage : -1;
}

}  // namespace Gumo::P2P
