#include "engine/render/fx/rlr_constants.h"

namespace rk::vadrel {
namespace {

float RlrRatio(uint32_t a, uint32_t b) { return b != 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f; }

}  // namespace

RlrConstants ComputeRlrConstants(const FxRLRParameter& rlr, const RlrSizes& sizes) {
    RlrConstants k;
    const float w4 = static_cast<float>(sizes.rays.width);
    const float h4 = static_cast<float>(sizes.rays.height);
    const float screen[2][4] = {
        {RlrRatio(sizes.rays.width, sizes.pyramid.width), RlrRatio(sizes.rays.height, sizes.pyramid.height), w4, h4},
        {RlrRatio(sizes.view.width, sizes.reflections.width), RlrRatio(sizes.view.height, sizes.reflections.height), w4,
         h4}};
    // -2 / maxRoughness: a pixel is traced while 2 - 2 x roughness / maxRoughness stays above 0.
    const float roughnessScale = rlr.maxRoughness != 0.0f ? -2.0f / rlr.maxRoughness : -2.0e30f;
    const float trace[2][4] = {
        {roughnessScale, rlr.traceSky ? 1.0f : 0.0f, rlr.traceThreshold, rlr.rayMarchingCount},
        {0.0f, rlr.planeNormalDist, rlr.resolveReproj, 0.0f}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            k.screenParam[r][c] = screen[r][c];
            k.rlrParam[r][c] = trace[r][c];
        }
    }
    return k;
}

uint32_t RlrBlurLevels(const bool (&levelHasView)[5]) {
    uint32_t levels = 0;
    while (levels < 5 && levelHasView[levels]) ++levels;
    return levels;
}

}  // namespace rk::vadrel
