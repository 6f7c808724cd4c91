#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"

namespace rk::gfnd {

// One camera view for the renderer: where the camera is, how it projects and which part of
// the screen it fills.
struct RenderViewInfo {
    static constexpr uint32_t kPerspectiveFov = 0;
    static constexpr uint32_t kPerspectiveExtents = 1;
    static constexpr uint32_t kFrustum = 2;

    struct Viewport {
        float x;
        float y;
        float width;
        float height;
        float renderWidth;
        float renderHeight;
    };

    qel::math::Matrix44 view{};
    float viewport[4] = {};
    float renderSize[2] = {};
    qel::math::Matrix44 projection{};
    uint32_t projectionKind = kPerspectiveFov;
    qel::math::Vector4 target{};
    float projectionValues[6] = {};

    void SetDefaults();
    void Reset();
    void SetViewport(const Viewport& rect);
    const qel::math::Matrix44& SetPerspective(float fieldOfView, float aspect, float nearZ, float farZ);
    void GetNearFar(float* nearZ, float* farZ) const;
    bool GetPerspective(float* fieldOfView, float* aspect, float* nearZ, float* farZ) const;
    qel::math::Matrix44* GetCameraMatrix(qel::math::Matrix44* out) const;
    // False for a point at or behind the camera.
    bool WorldToScreen(const qel::math::Vector4& world, qel::math::Vector4* screen, float* depth) const;
};

}  // namespace rk::gfnd
