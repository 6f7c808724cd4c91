#pragma once
#include "src/game/gumo/color_buf/color_buf_base.h"

namespace Gumo::ColorBuf {

// The colour buffer with a palette in random order.
class Classic : public Base {
public:
    Classic(TaskBase* owner, uint8_t smallestCount) : Base(owner, smallestCount) {}
    void ResetPalette() override;
};

}  // namespace Gumo::ColorBuf
