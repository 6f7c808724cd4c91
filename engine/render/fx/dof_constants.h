#pragma once
#include <cstdint>

#include "engine/render/fx/fx_camera_parameters.h"

namespace rk::vadrel {

// The depth of field's pass constants.
struct DofConstants {
    float dofParam[2][4] = {};               // the focus range and the sky distance
    float blurParam[2][4] = {};              // the circular bokeh pass
    float poissonFilterParam[2][4] = {};     // the combine
};

// The sky distance the passes use: `skyFocusDistance` when positive, else infinitely far.
[[nodiscard]] float DofSkyDistance(const FxDOFParameter& dof);

// The focus range as (centre, half width, foreground limit, background limit), made strictly
// increasing even as the passes rebuild its ends from centre and half width; `lookAtDistance` centres it when the record focuses on the look-at point.
void ComputeDofFocus(const FxDOFParameter& dof, float lookAtDistance, float out[2][4]);

// The separable blur's kernel variant for a bokeh sample count (0: 2 x 2 .. 7: 9 x 9).
[[nodiscard]] uint32_t DofKernelVariant(int32_t bokehSampleCount);

// All three blocks; `bokehTexel` is (1 / width, 1 / height) of the reduced image.
[[nodiscard]] DofConstants ComputeDofConstants(const FxDOFParameter& dof, float lookAtDistance, float bokehTexelX,
                                               float bokehTexelY);

}  // namespace rk::vadrel
