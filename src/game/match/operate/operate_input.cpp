#include "src/game/match/operate/operate_input.h"

namespace Gumo::Operate {

void OperateInput::Tick(const Klotan::Operate::OperationWords& words, bool rotationLocked) {
    if (rotationBuffer_ > 0) --rotationBuffer_;
    else if (rotationBuffer_ < 0) ++rotationBuffer_;
    if (moveBuffer_ > 0) --moveBuffer_;
    else if (moveBuffer_ < 0) ++moveBuffer_;
    if (!rotationLocked && !(words.pressed & kOpSkill)) {
        if (words.pressed & kOpRotateRight) rotationBuffer_ = kBufferFrames;
        if (words.pressed & kOpRotateLeft) rotationBuffer_ = -kBufferFrames;
    }
    if (words.repeat & kOpRight) moveBuffer_ = kBufferFrames;
    if (words.repeat & kOpLeft) moveBuffer_ = -kBufferFrames;
}

}  // namespace Gumo::Operate
