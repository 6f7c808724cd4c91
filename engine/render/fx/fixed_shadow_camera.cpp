#include "engine/render/fx/fixed_shadow_camera.h"

#include "engine/core/math/vector.h"

namespace rk::vadrel {

void CameraView::GetPosition(float (&out)[3]) const {
    const qel::math::Vector4 p = GetPosition();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CameraView::GetLookAt(float (&out)[3]) const {
    const qel::math::Vector4 p = GetLookAt();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CameraView::GetViewMatrix(qel::math::Matrix44* out) const {
    if (out != nullptr) *out = GetViewMatrix();
}

void CameraView::GetProjectionMatrix(qel::math::Matrix44* out) const {
    if (out != nullptr) *out = GetProjectionMatrix();
}

qel::math::Vector4 FixedShadowCamera::GetPosition() const {
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(shadow_.shadowCameraViewMatrix, &inverse)) inverse = shadow_.shadowCameraViewMatrix;
    return qel::math::GetTranslation(inverse);
}

qel::math::Vector4 FixedShadowCamera::GetLookAt() const {
    // The view's third column is the camera's backward axis; it looks the other way.
    const qel::math::Matrix44& v = shadow_.shadowCameraViewMatrix;
    const qel::math::Vector4 forward =
        qel::math::SafeNormalize(qel::math::Vector4{-v.m[0][2], -v.m[1][2], -v.m[2][2], 0.0f});
    const qel::math::Vector4 position = GetPosition();
    const float depth = shadow_.shadowCameraLookAtDepth;
    return {position.x + forward.x * depth, position.y + forward.y * depth, position.z + forward.z * depth, 1.0f};
}

void FixedShadowCamera::GetNearFar(float* nearDepth, float* farDepth) const {
    if (nearDepth != nullptr) *nearDepth = shadow_.shadowCameraNearDepth;
    if (farDepth != nullptr) *farDepth = shadow_.shadowCameraFarDepth;
}

}  // namespace rk::vadrel
