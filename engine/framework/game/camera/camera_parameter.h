#pragma once
#include <cstdint>

#include "engine/core/math/vector.h"

namespace app_cmn::camera {

struct CameraProjection {
    float nearClip = 0.01f;
    float farClip = 1000.0f;
    float fovy = 0.7853982f;  // a quarter of pi
};

// One camera's parameters, always copied as a whole.
struct CameraParameter {
    qel::math::Vector4 basePosition{0.0f, 0.0f, 0.0f, 0.0f};  // common origin of eye and target
    qel::math::Vector4 baseOffset{0.0f, 0.0f, 0.0f, 0.0f};    // added to eye and target
    qel::math::Vector4 targetOffset{0.0f, 0.0f, 0.0f, 0.0f};  // added to the target only
    float yaw = 0.0f;                                        // radians about the vertical axis
    float pitch = 0.0f;
    float distance = 5.0f;
    qel::math::Vector4 eyeOffset{0.0f, 0.0f, 1.0f, 0.0f};  // used instead of the orbit when asked
    uint8_t useEyeOffset = 0;
    qel::math::Vector4 up{0.0f, 1.0f, 0.0f, 0.0f};
    float roll = 0.0f;  // radians about the view direction
    CameraProjection projection;
};

struct CameraView {
    qel::math::Vector4 target{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Vector4 eye{0.0f, 0.0f, 5.0f, 0.0f};
    qel::math::Vector4 up{0.0f, 1.0f, 0.0f, 0.0f};
};

// The eye, target and up vector a camera's parameters describe.
[[nodiscard]] CameraView ComputeCameraView(const CameraParameter& parameter);

}  // namespace app_cmn::camera
