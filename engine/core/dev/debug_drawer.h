#pragma once
#include <cstdint>

#include "engine/core/math/vector.h"

namespace rk::dbg {

// Which views show a shape: the first word is a view mask; callers pass every view.
struct DebugDrawFilter {
    uint32_t viewMask = 0xFFFFFFFFu;
    uint32_t reserved = 0;
};

// A 4 x 4 matrix of rows: the local X, Y and Z axes, then the translation.
struct DebugDrawMatrix {
    qel::math::Vector4 rows[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// The developer tools' drawing of debug shapes. The implementation supplies the primitive
// operations; composite shapes are built from them here. Colours are 0xRRGGBBAA; a shape
// stays beyond the current frame only for a duration above 0.01.
class DebugDrawer {
public:
    static constexpr uint32_t kAxisXColor = 0xFF0000FFu;
    static constexpr uint32_t kAxisYColor = 0x00FF00FFu;
    static constexpr uint32_t kAxisZColor = 0x0000FFFFu;

    virtual ~DebugDrawer() = default;

    virtual void DrawLine(const qel::math::Vector4& a, const qel::math::Vector4& b, uint32_t color, float duration,
                          const DebugDrawFilter& filter) = 0;
    virtual void DrawBox(const DebugDrawMatrix& matrix, float halfX, float halfY, float halfZ, uint32_t color,
                         float duration, const DebugDrawFilter& filter) = 0;
    virtual void DrawText(const qel::math::Vector4& position, const char* text, uint32_t color, float duration,
                          const DebugDrawFilter& filter) = 0;

    void DrawBoxExtents(const DebugDrawMatrix& matrix, const qel::math::Vector4& halfExtents, uint32_t color,
                        float duration, const DebugDrawFilter& filter) {
        DrawBox(matrix, halfExtents.x, halfExtents.y, halfExtents.z, color, duration, filter);
    }
    // A shaft and a head of four lines, 15 % of the length long and as wide on each side;
    // nothing for a degenerate arrow.
    void DrawArrow(const qel::math::Vector4& a, const qel::math::Vector4& b, uint32_t color, float duration,
                   const DebugDrawFilter& filter);
    // A square across the normal at the position and an arrow along it, both of the size.
    void DrawMarker(const qel::math::Vector4& position, const qel::math::Vector4& normal, float size, uint32_t color,
                    float duration, const DebugDrawFilter& filter);
};

}  // namespace rk::dbg
