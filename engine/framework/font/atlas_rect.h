#pragma once
#include <cstdint>

namespace rk::font {

// A rectangle of a glyph atlas page: x, y, width and height packed into 64 bits from the low
// bits up. All four zero means no rectangle.
struct AtlasRect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;

    [[nodiscard]] bool IsNone() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    [[nodiscard]] uint64_t Pack() const {
        return static_cast<uint64_t>(static_cast<uint16_t>(x)) |
               static_cast<uint64_t>(static_cast<uint16_t>(y)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(width)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(height)) << 48;
    }
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};
static_assert(sizeof(AtlasRect) == 8);

}  // namespace rk::font
