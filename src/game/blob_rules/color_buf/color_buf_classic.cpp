#include "src/game/blob_rules/color_buf/color_buf_classic.h"

namespace Gumo::ColorBuf {

void Classic::ResetPalette() {
    uint32_t rest[kPaletteSize] = {1, 2, 3, 4, 5};
    uint32_t left = kPaletteSize;
    for (uint32_t i = 0; i < kPaletteSize; ++i, --left) {
        const uint32_t r = Random(left);
        palette_[i] = rest[r];
        for (uint32_t j = r; j + 1 < left; ++j) rest[j] = rest[j + 1];
    }
}

}  // namespace Gumo::ColorBuf
