#pragma once
#include <cstdint>

#include "engine/render/fx/fx_lighting_parameters.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

// The pipeline of the directional light's shadow cascades: one shadow model job per cascade,
// in cascade order, given by the shadow map render job that owns it.
class ShadowMapPipeline final : public RenderingPipeline {
public:
    static constexpr const char* kName = "ShadowMapPipeline";
    static constexpr uint32_t kMaxCascades = 4;

    ShadowMapPipeline() : RenderingPipeline(kName) {}

private:
    uint8_t flag_ = 0;
};

// Cascades the shadow record asks for: none while disabled, one planar box in the planar
// projection shadow map mode, else the cascade level capped at four (none below zero).
[[nodiscard]] uint32_t GetShadowCascadeCount(const FxShadowMapParameter& shadow);
// As above, but the planar mode counts the planar record's lights (none without the record).
[[nodiscard]] uint32_t GetShadowJobCascadeCount(const FxShadowMapParameter& shadow,
                                                const FxPlanarProjectionShadowParameter* planar);

// The view depths the cascades share: from the camera's near plane (moved by the cascade
// offset) or the scene box's front, to the box's back or the camera's far plane.
struct ShadowDepthInterval {
    float start = 0.0f;
    float end = 0.0f;
    [[nodiscard]] float Range() const { return end - start; }
};
// `boxCentreViewZ` is the view-space z of the scene box's centre (negative in front of the
// camera), `halfExtent` the box's half size.
[[nodiscard]] ShadowDepthInterval ComputeShadowDepthInterval(float cameraNear, float cameraFar, float cascadeOffset,
                                                             float boxCentreViewZ, float halfExtent);

// The far end of each cascade as a fraction of the interval: practical splits blending
// uniform and logarithmic ones by `pssmLambda`, or the record's own. Returns the count.
uint32_t ComputeShadowSplits(const FxShadowMapParameter& shadow, float cameraNear, const ShadowDepthInterval& interval,
                             float out[ShadowMapPipeline::kMaxCascades]);

// The view distances (from the near plane) a cascade's frustum slice spans.
struct ShadowCascadeSlice {
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
};
// Every cascade starts at the interval's start when fitting to the scene, else where the
// previous one ended. Returns the count.
uint32_t ComputeShadowCascadeSlices(const FxShadowMapParameter& shadow, float cameraNear,
                                    const ShadowDepthInterval& interval, const float splits[ShadowMapPipeline::kMaxCascades],
                                    ShadowCascadeSlice out[ShadowMapPipeline::kMaxCascades]);

// A cascade's depth bias in its normalised depth: the record's biases over one shadow texel
// of the scene's radius, across the cascade's depth range.
[[nodiscard]] float ShadowCascadeDepthBias(const FxShadowMapParameter& shadow, uint32_t cascade, float sceneRadius,
                                           float nearDepth, float farDepth);

// Where the light is placed: the record's position in the full manual range type, else the
// scene centre moved along the global light's direction by the scene radius, at most 5000.
void ShadowLightPosition(const FxShadowMapParameter& shadow, const float centre[3], const float lightDirection[3],
                         float sceneRadius, float out[3]);

}  // namespace rk::vadrel
