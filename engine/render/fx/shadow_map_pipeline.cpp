#include "engine/render/fx/shadow_map_pipeline.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr float kShadowLightMaxDistance = 5000.0f;

uint32_t ShadowCappedCount(int32_t level) {
    return level < 0 ? 0u : std::min(static_cast<uint32_t>(level), ShadowMapPipeline::kMaxCascades);
}

}  // namespace

uint32_t GetShadowCascadeCount(const FxShadowMapParameter& shadow) {
    if (!shadow.enable) return 0;
    if (shadow.renderingType == FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP) return 1;
    return ShadowCappedCount(shadow.cascadeLevel);
}

uint32_t GetShadowJobCascadeCount(const FxShadowMapParameter& shadow, const FxPlanarProjectionShadowParameter* planar) {
    if (!shadow.enable) return 0;
    if (shadow.renderingType == FxShadowMapParameter::SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP) {
        return planar != nullptr ? ShadowCappedCount(planar->lightCount) : 0u;
    }
    return ShadowCappedCount(shadow.cascadeLevel);
}

ShadowDepthInterval ComputeShadowDepthInterval(float cameraNear, float cameraFar, float cascadeOffset,
                                               float boxCentreViewZ, float halfExtent) {
    ShadowDepthInterval interval;
    interval.start = std::max(cameraNear + cascadeOffset, -boxCentreViewZ - halfExtent);
    interval.end = std::min(halfExtent - boxCentreViewZ, cameraFar);
    return interval;
}

uint32_t ComputeShadowSplits(const FxShadowMapParameter& shadow, float cameraNear, const ShadowDepthInterval& interval,
                             float out[ShadowMapPipeline::kMaxCascades]) {
    const uint32_t count = ShadowCappedCount(shadow.cascadeLevel);
    const float range = interval.Range();
    for (uint32_t i = 0; i < count; ++i) {
        if (shadow.partitionType == FxShadowMapParameter::PARTITION_MANUAL) {
            out[i] = shadow.cascadeSplits[i];
            continue;
        }
        const float t = static_cast<float>(i + 1) / static_cast<float>(count);
        const float uniform = interval.start + t * range;
        const float logarithmic = cameraNear * std::pow(interval.end / interval.start, t);
        out[i] = (uniform + shadow.pssmLambda * (logarithmic - uniform) - interval.start) / range;
    }
    return count;
}

uint32_t ComputeShadowCascadeSlices(const FxShadowMapParameter& shadow, float cameraNear,
                                    const ShadowDepthInterval& interval, const float splits[ShadowMapPipeline::kMaxCascades],
                                    ShadowCascadeSlice out[ShadowMapPipeline::kMaxCascades]) {
    const uint32_t count = ShadowCappedCount(shadow.cascadeLevel);
    const float first = interval.start - cameraNear;
    const bool toScene = shadow.fitProjection == FxShadowMapParameter::FIT_PROJECTION_TO_SCENE;
    for (uint32_t i = 0; i < count; ++i) {
        out[i].nearDistance = i == 0 || toScene ? first : out[i - 1].farDistance;
        out[i].farDistance = interval.Range() * splits[i] + first;
    }
    return count;
}

float ShadowCascadeDepthBias(const FxShadowMapParameter& shadow, uint32_t cascade, float sceneRadius, float nearDepth,
                             float farDepth) {
    if (cascade >= ShadowMapPipeline::kMaxCascades) return 0.0f;
    const float texels = static_cast<float>(std::max(shadow.width, shadow.height));
    return (shadow.cascadeBias[cascade] + shadow.bias) * sceneRadius / texels / (farDepth - nearDepth);
}

void ShadowLightPosition(const FxShadowMapParameter& shadow, const float centre[3], const float lightDirection[3],
                         float sceneRadius, float out[3]) {
    if (shadow.shadowRangeType == FxShadowMapParameter::SHADOW_RANGE_TYPE_FULL_MANUAL) {
        std::copy(shadow.manualLightPos, shadow.manualLightPos + 3, out);
        return;
    }
    const float distance = std::min(sceneRadius, kShadowLightMaxDistance);
    for (int axis = 0; axis < 3; ++axis) out[axis] = centre[axis] + lightDirection[axis] * distance;
}

}  // namespace rk::vadrel
