#pragma once
#include <cstddef>
#include <cstdint>

namespace rk::vadrel {

// The light-field manager's tint: a 4 x 4 grid of colours from four corner colours and a
// cubic tone curve around a pivot, c(t) = x + k1 (t - x)^3 below the pivot and
// x + k2 (t - x)^3 above, through (0, a), (x, x) and (1, b).
struct LightFieldManagerColorParameter {
    static constexpr uint32_t kGridCells = 16;
    static constexpr uint32_t kDefaultMode = 3;
    static constexpr uint32_t kDefaultFlags = 256;

    float colourGrid[kGridCells][4] = {};
    uint32_t mode = kDefaultMode;
    float float1 = 1.0f;
    float float2 = 1.0f;
    uint32_t flags = kDefaultFlags;
    float float3 = 1.0f;
    float float4 = 0.0f;  // the copy from the light-field settings writes it
    float curveLow = 0.0f;
    float curveHigh = 1.0f;
    float curvePivot = 0.5f;
    float curveBelow = 1.0f;
    float curveAbove = 1.0f;
};
static_assert(sizeof(LightFieldManagerColorParameter) == 300);
static_assert(offsetof(LightFieldManagerColorParameter, mode) == 256);
static_assert(offsetof(LightFieldManagerColorParameter, curveLow) == 280);
static_assert(offsetof(LightFieldManagerColorParameter, curveAbove) == 296);

// Recomputes the two curve coefficients. A side of the curve that is empty (pivot at 0 or
// 1) or that cannot be solved gets coefficient 0, so the tint stays finite: the curve is
// switched off there. Returns false when any side was switched off.
bool UpdateLightFieldCurve(LightFieldManagerColorParameter* parameter);

// Fills each quarter of the grid with its corner colour (cells 0, 2, 8 and 10).
void ExpandLightFieldColours(LightFieldManagerColorParameter* parameter);

}  // namespace rk::vadrel
