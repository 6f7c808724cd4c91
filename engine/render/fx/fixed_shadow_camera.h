#pragma once
#include "engine/core/math/matrix.h"
#include "engine/render/fx/fx_lighting_parameters.h"

namespace rk::vadrel {

// What the shadow cascades read of a camera.
class CameraView {
public:
    virtual ~CameraView() = default;
    [[nodiscard]] virtual qel::math::Vector4 GetPosition() const = 0;
    virtual void GetPosition(float (&out)[3]) const;
    [[nodiscard]] virtual qel::math::Vector4 GetLookAt() const = 0;
    virtual void GetLookAt(float (&out)[3]) const;
    [[nodiscard]] virtual qel::math::Matrix44 GetViewMatrix() const = 0;
    virtual void GetViewMatrix(qel::math::Matrix44* out) const;
    [[nodiscard]] virtual qel::math::Matrix44 GetProjectionMatrix() const = 0;
    virtual void GetProjectionMatrix(qel::math::Matrix44* out) const;
    virtual void GetNearFar(float* nearDepth, float* farDepth) const = 0;
};

// The camera a shadow record fixes, so that the cascades stay put however the view's
// camera moves: its view and projection, its depth range, and a look-at point the record's
// look-at depth in front of it.
class FixedShadowCamera final : public CameraView {
public:
    explicit FixedShadowCamera(const FxShadowMapParameter& shadow) : shadow_(shadow) {}

    // The translation of the inverse view (the view itself when it has no inverse).
    [[nodiscard]] qel::math::Vector4 GetPosition() const override;
    [[nodiscard]] qel::math::Vector4 GetLookAt() const override;
    [[nodiscard]] qel::math::Matrix44 GetViewMatrix() const override { return shadow_.shadowCameraViewMatrix; }
    [[nodiscard]] qel::math::Matrix44 GetProjectionMatrix() const override {
        return shadow_.shadowCameraProjectionMatrix;
    }
    void GetNearFar(float* nearDepth, float* farDepth) const override;

    using CameraView::GetLookAt;
    using CameraView::GetPosition;
    using CameraView::GetProjectionMatrix;
    using CameraView::GetViewMatrix;

private:
    const FxShadowMapParameter& shadow_;
};

}  // namespace rk::vadrel
