#include "engine/render/fx/dof_constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rk::vadrel {
namespace {

constexpr float kDofEpsilon = 0.000001f;
constexpr int32_t kDofSmallestKernel = 2;
constexpr int32_t kDofLastVariant = 7;

// Just above `value`: a step of epsilon, or a millionth of the distance where epsilon would
// be lost in the rounding of larger distances (the passes rebuild both ends from the centre
// and half width, so one float's step is not enough).
float DofJustAbove(float value) { return value + std::max(kDofEpsilon, std::fabs(value) * kDofEpsilon); }

}  // namespace

float DofSkyDistance(const FxDOFParameter& dof) {
    return dof.skyFocusDistance > 0.0f ? dof.skyFocusDistance : std::numeric_limits<float>::max();
}

void ComputeDofFocus(const FxDOFParameter& dof, float lookAtDistance, float out[2][4]) {
    const float fgMax = dof.foregroundBokehMaxDepth;
    float fgStart = dof.foregroundBokehStartDepth;
    float bgStart = dof.backgroundBokehStartDepth;
    if (dof.useFocusLookAt) {
        const float half = std::fabs(bgStart - fgStart) * 0.5f;
        fgStart = lookAtDistance - half;
        bgStart = lookAtDistance + half;
    }
    // Pushed apart so the focus range never has zero or negative width.
    const float a = std::max(DofJustAbove(fgMax), fgStart);
    const float b = std::max(DofJustAbove(a), bgStart);
    const float c = std::max(DofJustAbove(b), dof.backgroundBokehMaxDepth);
    const float focus[4] = {(a + b) * 0.5f, (b - a) * 0.5f, fgMax, c};
    const float swa[4] = {dof.swaFocus, dof.swaFocusRange, dof.swaNear, dof.swaFar};
    std::copy(dof.enableSWA ? swa : focus, (dof.enableSWA ? swa : focus) + 4, out[0]);
    out[1][0] = DofSkyDistance(dof);
    out[1][1] = out[1][2] = out[1][3] = 0.0f;
}

uint32_t DofKernelVariant(int32_t bokehSampleCount) {
    return static_cast<uint32_t>(std::clamp(bokehSampleCount - kDofSmallestKernel, 0, kDofLastVariant));
}

DofConstants ComputeDofConstants(const FxDOFParameter& dof, float lookAtDistance, float bokehTexelX,
                                 float bokehTexelY) {
    DofConstants k;
    ComputeDofFocus(dof, lookAtDistance, k.dofParam);
    const float blur[4] = {dof.cocMaxRadius, dof.foreBokehScale, bokehTexelX, bokehTexelY};
    std::copy(blur, blur + 4, k.blurParam[0]);
    k.blurParam[1][0] = dof.foreBokehMaxLuminance;
    const float combine[4] = {dof.cocMaxRadius, dof.bokehRadiusScale, DofSkyDistance(dof), 0.0f};
    std::copy(combine, combine + 4, k.poissonFilterParam[0]);
    k.poissonFilterParam[1][0] = dof.bokehBias;
    return k;
}

}  // namespace rk::vadrel
