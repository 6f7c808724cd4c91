#include "engine/render/gfnd/render_view_info.h"

#include <cmath>

namespace rk::gfnd {
namespace {

constexpr float kDefaultWidth = 1280.0f;
constexpr float kDefaultHeight = 720.0f;
constexpr float kDefaultFieldOfView = 1.0471976f;
constexpr float kDefaultAspect = 1.7777778f;
constexpr float kDefaultNear = 0.1f;
constexpr float kDefaultFar = 10000.0f;
constexpr float kBehindCamera = -0.000001f;

}  // namespace

void RenderViewInfo::SetDefaults() {
    view = qel::math::MakeLookAtMatrix({0.0f, 0.0f, 1.5f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    viewport[0] = viewport[1] = 0.0f;
    viewport[2] = kDefaultWidth;
    viewport[3] = kDefaultHeight;
    renderSize[0] = kDefaultWidth;
    renderSize[1] = kDefaultHeight;
    target = {0.0f, 0.0f, 0.0f, 0.0f};
    (void)SetPerspective(kDefaultFieldOfView, kDefaultAspect, kDefaultNear, kDefaultFar);
}

void RenderViewInfo::Reset() {
    for (float& value : viewport) {
        value = 0.0f;
    }
    renderSize[0] = renderSize[1] = 0.0f;
}

void RenderViewInfo::SetViewport(const Viewport& rect) {
    viewport[0] = rect.x;
    viewport[1] = rect.y;
    viewport[2] = rect.width;
    viewport[3] = rect.height;
    const bool sized = rect.renderWidth > 0.0f && rect.renderHeight > 0.0f;
    renderSize[0] = sized ? rect.renderWidth : rect.width;
    renderSize[1] = sized ? rect.renderHeight : rect.height;
}

const qel::math::Matrix44& RenderViewInfo::SetPerspective(float fieldOfView, float aspect, float nearZ, float farZ) {
    projectionValues[0] = fieldOfView;
    projectionValues[1] = aspect;
    projectionValues[2] = nearZ;
    projectionValues[3] = farZ;
    projectionKind = kPerspectiveFov;
    projection = qel::math::MakePerspectiveMatrix(fieldOfView, aspect, nearZ, farZ);
    return projection;
}

void RenderViewInfo::GetNearFar(float* nearZ, float* farZ) const {
    if (projectionKind == kPerspectiveFov) {
        *nearZ = projectionValues[2];
        *farZ = projectionValues[3];
    } else if (projectionKind == kPerspectiveExtents || projectionKind == kFrustum) {
        *nearZ = projectionValues[4];
        *farZ = projectionValues[5];
    }
}

bool RenderViewInfo::GetPerspective(float* fieldOfView, float* aspect, float* nearZ, float* farZ) const {
    if (projectionKind == kPerspectiveFov) {
        if (fieldOfView != nullptr) *fieldOfView = projectionValues[0];
        if (aspect != nullptr) *aspect = projectionValues[1];
        if (nearZ != nullptr) *nearZ = projectionValues[2];
        if (farZ != nullptr) *farZ = projectionValues[3];
        return true;
    }
    if (projectionKind == kPerspectiveExtents) {
        const float n = projectionValues[4];
        if (fieldOfView != nullptr) {
            *fieldOfView = std::atan(std::fabs(projectionValues[0]) / n) + std::atan(std::fabs(projectionValues[1]) / n);
        }
        if (nearZ != nullptr) *nearZ = n;
        if (farZ != nullptr) *farZ = projectionValues[5];
        return true;
    }
    return false;
}

qel::math::Matrix44* RenderViewInfo::GetCameraMatrix(qel::math::Matrix44* out) const {
    (void)qel::math::Matrix44Inverse(out, view);
    return out;
}

bool RenderViewInfo::WorldToScreen(const qel::math::Vector4& p, qel::math::Vector4* screen, float* depth) const {
    float v[4];
    for (int c = 0; c < 4; ++c) {
        v[c] = p.x * view.m[0][c] + p.y * view.m[1][c] + p.z * view.m[2][c] + view.m[3][c];
    }
    if (v[2] >= kBehindCamera) {
        return false;
    }
    const float s = 1.0f / -v[2];
    const float w = viewport[2];
    const float h = viewport[3];
    screen->x = v[0] * projection.m[0][0] * (w / 2.0f) * s + w / 2.0f + viewport[0];
    screen->y = (h / 2.0f + viewport[1]) - v[1] * projection.m[1][1] * (h / 2.0f) * s;
    if (depth != nullptr) {
        *depth = -v[2];
    }
    return true;
}

}  // namespace rk::gfnd
