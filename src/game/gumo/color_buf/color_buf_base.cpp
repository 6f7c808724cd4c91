#include "src/game/gumo/color_buf/color_buf_base.h"

#include <algorithm>

namespace Gumo::ColorBuf {

Base::Base(TaskBase* owner, uint8_t smallestCount) : WorkClass(owner) {
    SetColorCountRange(smallestCount);
}

void Base::SetColorCountRange(uint8_t smallest) {
    minCount_ = std::clamp<uint8_t>(smallest, 2, 3);
    maxCount_ = static_cast<uint8_t>(minCount_ + 2);
}

}  // namespace Gumo::ColorBuf
