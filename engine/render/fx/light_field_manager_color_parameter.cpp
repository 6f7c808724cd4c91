#include "engine/render/fx/light_field_manager_color_parameter.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace rk::vadrel {
namespace {

// (target - pivot) / span^3, or 0 when the side has no width or the result is not finite.
bool SolveCurveSide(float target, float pivot, float span, float* coefficient) {
    const float cube = span * span * span;
    const float solved = (target - pivot) / cube;
    if (cube == 0.0f || !std::isfinite(solved)) {
        *coefficient = 0.0f;
        return false;
    }
    *coefficient = solved;
    return true;
}

constexpr uint32_t kGridWidth = 4;
constexpr uint32_t kCorners[] = {0, 2, 8, 10};

}  // namespace

bool UpdateLightFieldCurve(LightFieldManagerColorParameter* parameter) {
    const float pivot = parameter->curvePivot;
    const bool below = SolveCurveSide(parameter->curveLow, pivot, -pivot, &parameter->curveBelow);
    const bool above = SolveCurveSide(parameter->curveHigh, pivot, 1.0f - pivot, &parameter->curveAbove);
    return below && above;
}

void ExpandLightFieldColours(LightFieldManagerColorParameter* parameter) {
    for (const uint32_t corner : kCorners) {
        float colour[4];
        std::memcpy(colour, parameter->colourGrid[corner], sizeof(colour));
        for (const uint32_t cell : {corner, corner + 1, corner + kGridWidth, corner + kGridWidth + 1}) {
            std::memcpy(parameter->colourGrid[cell], colour, sizeof(colour));
        }
    }
}

}  // namespace rk::vadrel
