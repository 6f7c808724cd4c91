#include "engine/render/fx/shadow_cascades.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/fx/fixed_shadow_camera.h"

namespace rk::vadrel {
namespace {

using CascadeMatrix = qel::math::Matrix44;
using qel::math::Vector4;

constexpr float kCascadePi = 3.14159265f;
constexpr float kCascadeSqrt3 = 1.7320508f;
constexpr float kCascadeDefaultFar = 10000.0f;
constexpr int kCascadeBoxTriangles[12][3] = {{0, 1, 2}, {1, 2, 3}, {4, 5, 6}, {5, 6, 7}, {0, 2, 4}, {2, 4, 6},
                                             {1, 3, 5}, {3, 5, 7}, {0, 1, 4}, {1, 4, 5}, {2, 3, 6}, {3, 6, 7}};

struct CascadeTriangle {
    Vector4 p[3];
};

// Clips triangles to one side of an axis plane: keep where sign x (v[axis] - limit) >= 0.
std::vector<CascadeTriangle> CascadeClip(const std::vector<CascadeTriangle>& input, int axis, float limit, float sign) {
    std::vector<CascadeTriangle> output;
    const auto inside = [&](const Vector4& v) { return sign * ((axis == 0 ? v.x : v.y) - limit) >= 0.0f; };
    const auto cut = [&](const Vector4& a, const Vector4& b) {
        const float av = axis == 0 ? a.x : a.y;
        const float bv = axis == 0 ? b.x : b.y;
        const float t = (limit - av) / (bv - av);
        return Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f};
    };
    for (const CascadeTriangle& tri : input) {
        int in[3];
        int out[3];
        int ins = 0;
        int outs = 0;
        for (int i = 0; i < 3; ++i) {
            if (inside(tri.p[i])) {
                in[ins++] = i;
            } else {
                out[outs++] = i;
            }
        }
        if (ins == 0) continue;
        if (ins == 3) {
            output.push_back(tri);
        } else if (ins == 1) {
            const Vector4& a = tri.p[in[0]];
            output.push_back({{a, cut(a, tri.p[out[0]]), cut(a, tri.p[out[1]])}});
        } else {
            const Vector4& a = tri.p[in[0]];
            const Vector4& b = tri.p[in[1]];
            const Vector4& c = tri.p[out[0]];
            const Vector4 ac = cut(a, c);
            const Vector4 bc = cut(b, c);
            output.push_back({{a, b, ac}});
            output.push_back({{b, bc, ac}});
        }
    }
    return output;
}

CascadeMatrix CascadeLightView(const ShadowCascadeInput& input, const FxShadowMapParameter& shadow, const Vector4& d,
                          const Vector4& lightPosition, const Vector4& centre) {
    if (shadow.fitNearFar == FxShadowMapParameter::FIT_NEARFAR_ZERO_ONE) {
        return qel::math::MakeLookAtMatrix(lightPosition, qel::math::GetPerpendicular(d), centre);
    }
    (void)input;
    const float pitch = -std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    const float yaw = kCascadePi - std::atan2(-d.x, -d.z);
    return qel::math::RotateMatrixAroundY(qel::math::RotateMatrixAroundX(qel::math::IdentityMatrix(), pitch), yaw);
}

// The camera frustum's corners between view depths a and b, in view space.
void CascadeSliceCorners(const CascadeMatrix& inverseProjection, float a, float b, Vector4 (&corners)[8]) {
    const auto slope = [&](float x, float y, bool horizontal) {
        const Vector4 p = qel::math::TransformPointProjective(inverseProjection, {x, y, 1.0f, 1.0f});
        return (horizontal ? p.x : p.y) / p.z;
    };
    const float xr = slope(1.0f, 0.0f, true);
    const float xl = slope(-1.0f, 0.0f, true);
    const float yt = slope(0.0f, 1.0f, false);
    const float yb = slope(0.0f, -1.0f, false);
    const float depths[2] = {a, b};
    for (int half = 0; half < 2; ++half) {
        const float z = -depths[half];
        corners[half * 4 + 0] = {xr * z, yb * z, z, 1.0f};
        corners[half * 4 + 1] = {xr * z, yt * z, z, 1.0f};
        corners[half * 4 + 2] = {xl * z, yb * z, z, 1.0f};
        corners[half * 4 + 3] = {xl * z, yt * z, z, 1.0f};
    }
}

// The camera the cascades are cut from: the record's fixed shadow camera when it asks for
// one, else the view's.
struct CascadeCamera {
    CascadeMatrix view;
    CascadeMatrix projection;
    float nearDepth;
    float farDepth;
};

CascadeCamera CascadeCameraOf(const ShadowCascadeInput& input) {
    CascadeCamera camera{input.view, input.projection, input.cameraNear, input.cameraFar};
    if (input.shadow->enableShadowCamera) {
        const FixedShadowCamera fixed(*input.shadow);
        camera.view = fixed.GetViewMatrix();
        camera.projection = fixed.GetProjectionMatrix();
        fixed.GetNearFar(&camera.nearDepth, &camera.farDepth);
    }
    if (input.projectionOverride != nullptr) camera.projection = *input.projectionOverride;
    return camera;
}

float CascadeLength(const Vector4& a, const Vector4& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

void ShadowSceneNearFar(const Vector4 (&lightCorners)[8], float minX, float maxX, float minY, float maxY,
                        float* nearDepth, float* farDepth) {
    std::vector<CascadeTriangle> triangles;
    for (const auto& t : kCascadeBoxTriangles) {
        triangles.push_back({{lightCorners[t[0]], lightCorners[t[1]], lightCorners[t[2]]}});
    }
    triangles = CascadeClip(triangles, 0, minX, 1.0f);
    triangles = CascadeClip(triangles, 0, maxX, -1.0f);
    triangles = CascadeClip(triangles, 1, minY, 1.0f);
    triangles = CascadeClip(triangles, 1, maxY, -1.0f);
    // Nothing inside the rectangle: the widest range, so every caster still draws.
    if (triangles.empty()) {
        *nearDepth = -std::numeric_limits<float>::max();
        *farDepth = std::numeric_limits<float>::max();
        return;
    }
    float smallest = std::numeric_limits<float>::max();
    float largest = -std::numeric_limits<float>::max();
    for (const CascadeTriangle& tri : triangles) {
        for (const Vector4& p : tri.p) {
            smallest = std::min(smallest, p.z);
            largest = std::max(largest, p.z);
        }
    }
    *nearDepth = -largest;
    *farDepth = -smallest;
}

ShadowCascadeResult ComputeShadowCascades(const ShadowCascadeInput& input,
                                          ShadowCascade out[ShadowMapPipeline::kMaxCascades]) {
    ShadowCascadeResult result;
    if (input.shadow == nullptr || input.shadow->cascadeLevel < 1) return result;
    const FxShadowMapParameter& shadow = *input.shadow;
    const CascadeCamera camera = CascadeCameraOf(input);
    CascadeMatrix viewInverse;
    // A view without an inverse stands for its own inverse.
    if (!qel::math::InvertMatrix(camera.view, &viewInverse)) viewInverse = camera.view;
    CascadeMatrix projectionInverse;
    if (!qel::math::InvertMatrix(camera.projection, &projectionInverse)) projectionInverse = camera.projection;
    const float* direction = input.lightDirectionOverride != nullptr ? input.lightDirectionOverride
                                                                      : input.globalLightDirection;
    const float dirLength = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                      direction[2] * direction[2]);
    const Vector4 d{direction[0] / dirLength, direction[1] / dirLength, direction[2] / dirLength, 0.0f};
    const Vector4 cameraPosition = qel::math::GetTranslation(viewInverse);
    const bool followCamera = shadow.shadowRangeType == FxShadowMapParameter::SHADOW_RANGE_TYPE_CAMERA_LOOKAT;
    const float centre[3] = {followCamera ? cameraPosition.x : shadow.sceneCenter[0],
                             followCamera ? cameraPosition.y : shadow.sceneCenter[1],
                             followCamera ? cameraPosition.z : shadow.sceneCenter[2]};
    const float h = shadow.sceneRange * 0.5f;
    const float radius = h * kCascadeSqrt3;
    ShadowLightPosition(shadow, centre, input.globalLightDirection, radius, result.lightPosition);
    const Vector4 c{centre[0], centre[1], centre[2], 1.0f};
    const Vector4 lightPosition{result.lightPosition[0], result.lightPosition[1], result.lightPosition[2], 1.0f};
    const CascadeMatrix lightView = CascadeLightView(input, shadow, d, lightPosition, c);
    Vector4 boxLight[8];
    float boxViewMinZ = std::numeric_limits<float>::max();
    float boxViewMaxZ = -std::numeric_limits<float>::max();
    float boxLightMinZ = std::numeric_limits<float>::max();
    float boxLightMaxZ = -std::numeric_limits<float>::max();
    for (int k = 0; k < 8; ++k) {
        const Vector4 corner{c.x + ((k % 2) == 0 ? h : -h), c.y + ((k == 0 || k == 1 || k == 4 || k == 5) ? h : -h),
                             c.z + (k < 4 ? -h : h), 1.0f};
        boxLight[k] = qel::math::TransformPoint(lightView, corner);
        const Vector4 inView = qel::math::TransformPoint(camera.view, corner);
        boxViewMinZ = std::min(boxViewMinZ, inView.z);
        boxViewMaxZ = std::max(boxViewMaxZ, inView.z);
        boxLightMinZ = std::min(boxLightMinZ, boxLight[k].z);
        boxLightMaxZ = std::max(boxLightMaxZ, boxLight[k].z);
    }
    float nearDepth = 0.0f;
    float farDepth = kCascadeDefaultFar;
    if (shadow.fitNearFar == FxShadowMapParameter::FIT_NEARFAR_AABB) {
        nearDepth = -boxLightMaxZ;
        farDepth = -boxLightMinZ;
    }
    const ShadowDepthInterval interval = ComputeShadowDepthInterval(
        camera.nearDepth, camera.farDepth, shadow.cascadeOffset, (boxViewMinZ + boxViewMaxZ) * 0.5f, h);
    float splits[ShadowMapPipeline::kMaxCascades] = {};
    ShadowCascadeSlice slices[ShadowMapPipeline::kMaxCascades];
    result.count = ComputeShadowSplits(shadow, camera.nearDepth, interval, splits);
    (void)ComputeShadowCascadeSlices(shadow, camera.nearDepth, interval, splits, slices);
    const bool toScene = shadow.fitProjection == FxShadowMapParameter::FIT_PROJECTION_TO_SCENE;
    const float width = static_cast<float>(shadow.width);
    const float height = static_cast<float>(shadow.height);
    for (uint32_t i = 0; i < result.count; ++i) {
        Vector4 corners[8];
        CascadeSliceCorners(projectionInverse, slices[i].nearDistance, slices[i].farDistance, corners);
        Vector4 world[8];
        float minX = std::numeric_limits<float>::max();
        float maxX = -minX;
        float minY = minX;
        float maxY = -minX;
        for (int k = 0; k < 8; ++k) {
            world[k] = qel::math::TransformPoint(viewInverse, corners[k]);
            const Vector4 light = qel::math::TransformPoint(lightView, world[k]);
            minX = std::min(minX, light.x);
            maxX = std::max(maxX, light.x);
            minY = std::min(minY, light.y);
            maxY = std::max(maxY, light.y);
        }
        float texelX = 0.0f;
        float texelY = 0.0f;
        if (toScene) {
            const float span = std::max(CascadeLength(world[6], world[5]), CascadeLength(world[6], world[1]));
            const float growX = (span - (maxX - minX)) * 0.5f;
            const float growY = (span - (maxY - minY)) * 0.5f;
            minX -= growX;
            maxX += growX;
            minY -= growY;
            maxY += growY;
            texelX = span / width;
            texelY = span / height;
        } else {
            const float growX = (maxX - minX) * 0.5f * 3.0f / width;
            const float growY = (maxY - minY) * 0.5f * 3.0f / height;
            minX -= growX;
            maxX += growX;
            minY -= growY;
            maxY += growY;
            texelX = (maxX - minX) / width;
            texelY = (maxY - minY) / height;
        }
        ShadowCascade& cascade = out[i];
        const bool degenerate = texelX == 0.0f || texelY == 0.0f || !std::isfinite(texelX) || !std::isfinite(texelY);
        if (!degenerate) {
            minX = std::floor(minX / texelX) * texelX;
            maxX = std::floor(maxX / texelX) * texelX;
            minY = std::floor(minY / texelY) * texelY;
            maxY = std::floor(maxY / texelY) * texelY;
        }
        float cascadeNear = nearDepth;
        float cascadeFar = farDepth;
        if (shadow.fitNearFar == FxShadowMapParameter::FIT_NEARFAR_SCENE_AABB) {
            ShadowSceneNearFar(boxLight, minX, maxX, minY, maxY, &cascadeNear, &cascadeFar);
        }
        cascade.left = minX;
        cascade.right = maxX;
        cascade.top = maxY;
        cascade.bottom = minY;
        cascade.nearDepth = cascadeNear;
        cascade.farDepth = cascadeFar;
        if (degenerate) {
            cascade.lightView = cascade.lightProjection = cascade.lightViewProjection = qel::math::IdentityMatrix();
            cascade.splitDistance = 0.0f;
            cascade.depthBias = 0.0f;
            continue;
        }
        cascade.lightView = lightView;
        cascade.lightProjection = qel::math::MakeOrthographicMatrix(maxY, minY, minX, maxX, cascadeNear, cascadeFar);
        // A point goes through the light's view first, then its projection.
        cascade.lightViewProjection = qel::math::MultiplyMatrix(cascade.lightProjection, lightView);
        cascade.splitDistance = slices[i].farDistance;
        cascade.depthBias = ShadowCascadeDepthBias(shadow, i, radius, cascadeNear, cascadeFar);
    }
    return result;
}

}  // namespace rk::vadrel
