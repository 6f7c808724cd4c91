#pragma once
#include <cstdint>

namespace rk::font {

// The running style text elements carry: ARGB colour, character size and letter spacing.
struct TextStyle {
    uint32_t color = 0xFFFFFFFFu;
    float characterSize = 16.0f;
    float letterSpacing = 0.0f;
    uint8_t oblique = 0;
};

}  // namespace rk::font
