#pragma once
#include <cstdint>

namespace qel::math {

struct Color8 {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};
static_assert(sizeof(Color8) == 4);

// Per channel a * b / 255 in integers.
Color8 MultiplyColor8(const Color8& a, const Color8& b);
// Per channel (b - a) * t * (1 / 255) + a in floats, truncated toward zero; t runs from 0
// (all a) to 255 (all b).
Color8 LerpColor8(const Color8& a, const Color8& b, float t);

}  // namespace qel::math
