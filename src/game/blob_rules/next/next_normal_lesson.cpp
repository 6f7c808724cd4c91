#include "src/game/blob_rules/next/next_normal_lesson.h"

namespace Gumo::Next {

uint32_t NormalLesson::PopShape() {
    if (!scriptedShapes_) return Normal::PopShape();
    uint32_t word = kRingShapeWord;
    if (ringIndex_ < presetShapes_.size()) word = presetShapes_[ringIndex_];
    if (ringIndex_ < 255) ++ringIndex_;
    if (!presetShapes_.empty() && ringIndex_ >= presetShapes_.size()) presetShapes_.clear();
    return word == kRingShapeWord ? shapeRing_[0] : word;
}

}  // namespace Gumo::Next
