#pragma once
#include <cstdint>

#include "engine/render/fx/fx_lighting_parameters.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {

// What the reflection's ray and resolve passes read: the screen ratios and the trace
// settings (the ray pass's matrices before them are the scene's).
struct RlrConstants {
    float screenParam[2][4] = {};
    float rlrParam[2][4] = {};
};
static_assert(sizeof(RlrConstants) == 64);

// The sizes the reflection works over: the ray target (colour 4), the depth pyramid, the
// reflection target (colour 47) and the view.
struct RlrSizes {
    TargetSize rays;
    TargetSize pyramid;
    TargetSize reflections;
    TargetSize view;
};

// A missing pyramid or target gives ratios of 0 rather than infinities.
[[nodiscard]] RlrConstants ComputeRlrConstants(const FxRLRParameter& rlr, const RlrSizes& sizes);

// The blurred levels of the reflection target that are drawn: levels 1 to 5 while each has
// a view, stopping at the first missing one.
[[nodiscard]] uint32_t RlrBlurLevels(const bool (&levelHasView)[5]);

}  // namespace rk::vadrel
