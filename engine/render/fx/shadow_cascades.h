#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/fx/shadow_map_pipeline.h"

namespace rk::vadrel {

// One cascade's light-space projection.
struct ShadowCascade {
    qel::math::Matrix44 lightView{};
    qel::math::Matrix44 lightProjection{};
    qel::math::Matrix44 lightViewProjection{};
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    float splitDistance = 0.0f;
    float depthBias = 0.0f;
};

// What the cascades are computed from: the shadow record, the camera and the global light.
// With the record's `enableShadowCamera` its fixed shadow camera stands in for the view's.
struct ShadowCascadeInput {
    const FxShadowMapParameter* shadow = nullptr;
    qel::math::Matrix44 view{};
    qel::math::Matrix44 projection{};
    float cameraNear = 0.1f;
    float cameraFar = 1000.0f;
    const qel::math::Matrix44* projectionOverride = nullptr;  // replaces either camera's projection
    float globalLightDirection[3] = {0.0f, -1.0f, 0.0f};  // the global light's, not normalised
    const float* lightDirectionOverride = nullptr;       // three floats, or none
};

struct ShadowCascadeResult {
    uint32_t count = 0;
    float lightPosition[3] = {};  // for the screen-space god rays
};

// Cuts the camera's range into the record's cascades and fits an orthographic light
// projection to each, snapped to whole shadow texels.
ShadowCascadeResult ComputeShadowCascades(const ShadowCascadeInput& input,
                                          ShadowCascade out[ShadowMapPipeline::kMaxCascades]);

// The nearest and farthest light-space depth of the scene box's faces inside a light-space
// rectangle, as (near, far); a box wholly outside gives (-max, +max).
void ShadowSceneNearFar(const qel::math::Vector4 (&lightCorners)[8], float minX, float maxX, float minY, float maxY,
                        float* nearDepth, float* farDepth);

}  // namespace rk::vadrel
