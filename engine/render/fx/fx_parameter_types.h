#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"

namespace rk::fnd {
class RflTypeRecord;
}

namespace rk::vadrel {

// Matrix members of the FX parameter records start as identity.
inline constexpr qel::math::Matrix44 kFxIdentityMatrix = {
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};

// A colour member's word: red in the high byte, alpha in the low one.
[[nodiscard]] constexpr uint32_t PackFxColor8(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
}

}  // namespace rk::vadrel
