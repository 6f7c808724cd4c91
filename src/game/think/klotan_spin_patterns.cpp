// The cell patterns of the four-block brain's spin slots.
#include <iterator>

#include "src/game/think/klotan_think_classic.h"

namespace Klotan::Think {
namespace {

KlotanSpinPattern Make(int32_t type, int32_t width, int32_t height, int32_t ax, int32_t ay, int32_t ex, int32_t ey,
                       int8_t shift, uint8_t rotation, uint8_t step1, uint8_t step2, uint8_t endRotation, bool mirrorable,
                       bool disabled, const char* grid) {
    KlotanSpinPattern p;
    p.type = type;
    p.width = width;
    p.height = height;
    p.anchorX = ax;
    p.anchorY = ay;
    p.endX = ex;
    p.endY = ey;
    p.startShift = shift;
    p.rotation = rotation;
    p.steps[0] = step1;
    p.steps[1] = step2;
    p.endRotation = endRotation;
    p.mirrorable = mirrorable;
    p.disabled = disabled;
    p.grid = grid;
    return p;
}

// Grids run top row first, left to right.
const KlotanSpinPattern kPatterns[] = {
    Make(0, 4, 3, 2, 0, 1, 1, 0, 3, 2, 0, 2, false, false, "100110010011"),
    Make(0, 3, 5, 1, 1, 1, 3, 0, 0, 2, 0, 3, false, false, "000001011001101"),
    Make(1, 4, 3, 1, 0, 2, 1, 0, 1, 1, 0, 2, false, false, "100110011100"),
    Make(1, 3, 5, 1, 1, 1, 3, 0, 0, 1, 0, 1, false, false, "000100110100101"),
    Make(2, 3, 3, 0, 1, 1, 2, 0, 1, 2, 0, 0, false, false, "000011000"),
    Make(2, 3, 5, 0, 1, 2, 3, 1, 0, 2, 0, 3, false, false, "001000110110100"),
    Make(3, 3, 3, 2, 1, 1, 2, 0, 3, 1, 0, 0, false, false, "000110000"),
    Make(3, 3, 5, 2, 1, 0, 3, -1, 0, 1, 0, 1, false, false, "100000011011001"),
    Make(4, 4, 5, 1, 1, 3, 3, 1, 0, 2, 0, 3, true, false, "00010000111011001110"),
    Make(4, 4, 5, 1, 0, 3, 3, 0, 1, 2, 2, 3, true, false, "10012000121011001110"),
    Make(4, 4, 5, 1, 1, 3, 3, 0, 1, 2, 2, 3, true, false, "20011000101011001110"),
    Make(4, 4, 6, 0, 1, 2, 4, 1, 0, 2, 0, 2, true, true, "001200021102100110001101"),
    Make(4, 3, 3, 1, 1, 1, 1, 0, 3, 2, 0, 2, true, false, "001000101"),
    Make(4, 4, 3, 2, 1, 1, 2, 0, 3, 1, 0, 0, true, false, "200210010001"),
    Make(6, 5, 5, 2, 1, 0, 2, -1, 0, 1, 0, 1, true, false, "1000000000011110111101111"),
    Make(6, 4, 3, 2, 1, 1, 2, 0, 3, 2, 0, 2, true, false, "101100001011"),
};

uint8_t SwapSide(uint8_t value, uint8_t a, uint8_t b) { return value == a ? b : (value == b ? a : value); }

}  // namespace

char KlotanSpinPattern::Code(int32_t x, int32_t y) const {
    const int32_t column = mirrored ? width - 1 - x : x;
    return grid[y * width + column];
}

KlotanSpinPattern KlotanSpinPattern::Mirror() const {
    KlotanSpinPattern m = *this;
    m.mirrored = !mirrored;
    m.anchorX = width - 1 - anchorX;
    m.endX = width - 1 - endX;
    m.steps[0] = SwapSide(steps[0], 1, 2);
    m.steps[1] = SwapSide(steps[1], 1, 2);
    m.rotation = SwapSide(rotation, 1, 3);
    m.endRotation = SwapSide(endRotation, 1, 3);
    m.startShift = static_cast<int8_t>(-startShift);
    return m;
}

const KlotanSpinPattern* GetSpinPatterns(int32_t type, size_t* count) {
    const KlotanSpinPattern* first = nullptr;
    size_t n = 0;
    for (const KlotanSpinPattern& pattern : kPatterns) {
        if (pattern.type != type) continue;
        if (!first) first = &pattern;
        ++n;
    }
    *count = n;
    return first;
}

}  // namespace Klotan::Think
