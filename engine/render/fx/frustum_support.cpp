#include "engine/render/fx/frustum_support.h"

#include <cmath>

namespace rk::vadrel {
namespace {

constexpr float kFrustumHalf = 0.5f;

bool IsPerspectiveScale(float value) { return value != 0.0f && std::isfinite(value); }

}  // namespace

bool FrustumFromProjection(qel::math::Frustum* frustum, const float cameraRows[12],
                           const qel::math::Matrix44& projection, float nearZ, float farZ) {
    const float m00 = projection.m[0][0];
    const float m11 = projection.m[1][1];
    if (frustum == nullptr || cameraRows == nullptr || !IsPerspectiveScale(m00) || !IsPerspectiveScale(m11)) {
        return false;
    }
    const float fovY = 2.0f * std::atan(1.0f / m11);
    const float aspect = m11 / m00;
    frustum->SetPerspective(fovY, aspect, nearZ, farZ, qel::math::MatrixFromRows(cameraRows));
    return true;
}

bool BoxInFrustum(const qel::math::Frustum& frustum, const qel::math::Matrix44& transform,
                  const qel::math::Vector4& size) {
    const qel::math::Vector4 centre = qel::math::GetRow3(transform, 3);
    const qel::math::Vector4 axes[3] = {qel::math::GetRow3(transform, 0), qel::math::GetRow3(transform, 1),
                                        qel::math::GetRow3(transform, 2)};
    const float half[3] = {size.x * kFrustumHalf, size.y * kFrustumHalf, size.z * kFrustumHalf};
    for (int i = 0; i < qel::math::Frustum::kPlaneCount; ++i) {
        const qel::math::Plane& plane = frustum.GetPlane(i);
        // Normals point outwards: the innermost corner has the smallest signed distance.
        float reach = 0.0f;
        for (int axis = 0; axis < 3; ++axis) reach += std::fabs(half[axis] * qel::math::Dot3(axes[axis], plane.normal));
        if (qel::math::Dot3(centre, plane.normal) + plane.d - reach > 0.0f) return false;
    }
    return true;
}

}  // namespace rk::vadrel
