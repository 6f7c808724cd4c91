#include "engine/core/math/color8.h"

namespace qel::math {
namespace {

uint8_t MultiplyChannel(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

uint8_t LerpChannel(uint8_t a, uint8_t b, float t) {
    const float value = static_cast<float>(b - a) * t * (1.0f / 255.0f) + static_cast<float>(a);
    // Out-of-range t must not turn into an undefined conversion.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

Color8 MultiplyColor8(const Color8& a, const Color8& b) {
    return {MultiplyChannel(a.r, b.r), MultiplyChannel(a.g, b.g), MultiplyChannel(a.b, b.b),
            MultiplyChannel(a.a, b.a)};
}

Color8 LerpColor8(const Color8& a, const Color8& b, float t) {
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t),
            LerpChannel(a.a, b.a, t)};
}

}  // namespace qel::math
