#include "src/game/blob_rules/next/next_normal_lesson.h"

namespace Gumo::Next {

uint32_t NormalLesson::PopShape() {
    if (!scriptedShapes_ || presetShapes_.empty()) return Normal::PopShape();
    const uint32_t word = ringIndex_ < presetShapes_.size() ? presetShapes_[ringIndex_] : kRingShapeWord;
    ++ringIndex_;
    if (ringIndex_ >= presetShapes_.size()) {
        // The list is used up: the ring follows from its first shape.
        presetShapes_.clear();
        ringIndex_ = 0;
    }
    return word == kRingShapeWord ? shapeRing_[0] : word;
}

}  // namespace Gumo::Next
