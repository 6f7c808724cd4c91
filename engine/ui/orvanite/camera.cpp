#include "engine/ui/orvanite/camera.h"

namespace Orvanite {

ScreenRect FitToScreen(uint32_t screenWidth, uint32_t screenHeight, float sceneWidth, float sceneHeight) {
    if (!(sceneWidth > 0.0f) || !(sceneHeight > 0.0f) || screenWidth == 0 || screenHeight == 0) {
        return {0, 0, screenWidth, screenHeight};
    }
    // Compared crosswise so that equal proportions fill the screen exactly, without rounding.
    const double w = screenWidth;
    const double h = screenHeight;
    if (w * sceneHeight > h * sceneWidth) {
        const auto fitted = static_cast<uint32_t>(h * sceneWidth / sceneHeight);
        return {(screenWidth - fitted) / 2, 0, fitted, screenHeight};
    }
    const auto fitted = static_cast<uint32_t>(w * sceneHeight / sceneWidth);
    return {0, (screenHeight - fitted) / 2, screenWidth, fitted};
}

float FitScale(uint32_t screenWidth, uint32_t screenHeight, float sceneWidth, float sceneHeight) {
    if (!(sceneWidth > 0.0f) || !(sceneHeight > 0.0f) || screenWidth == 0 || screenHeight == 0) return 1.0f;
    return static_cast<float>(FitToScreen(screenWidth, screenHeight, sceneWidth, sceneHeight).width) / sceneWidth;
}

std::array<float, 2> ScreenToFitted(const ScreenRect& fitted, float x, float y) {
    if (fitted.width == 0 || fitted.height == 0) return {0.0f, 0.0f};
    return {(x - static_cast<float>(fitted.x)) / static_cast<float>(fitted.width),
            (y - static_cast<float>(fitted.y)) / static_cast<float>(fitted.height)};
}

Camera::Camera(const CameraRecord& record, float sceneWidth, float sceneHeight)
    : record_(record), width_(sceneWidth), height_(sceneHeight) {
    namespace math = qel::math;
    const math::Vector4 eye{record.eye[0], record.eye[1], record.eye[2], 1.0f};
    const math::Vector4 target{record.target[0], record.target[1], record.target[2], 1.0f};
    if (IsOrthographic()) {
        view_ = math::IdentityMatrix();
        projection_ = math::MakeOrthographicMatrix(sceneHeight * 0.5f, -sceneHeight * 0.5f, -sceneWidth * 0.5f,
                                                   sceneWidth * 0.5f, record.nearPlane, record.farPlane);
        return;
    }
    view_ = math::MakeLookAtMatrix(eye, math::Vector4{0.0f, 1.0f, 0.0f, 0.0f}, target);
    const float aspect = sceneHeight != 0.0f ? sceneWidth / sceneHeight : 1.0f;
    projection_ = math::MakePerspectiveMatrix(static_cast<float>(record.fieldOfView) * kRadiansPerTurnUnit, aspect,
                                              record.nearPlane, record.farPlane);
}

std::array<float, 3> Camera::WorldToClip(const std::array<float, 3>& point) const {
    namespace math = qel::math;
    const math::Vector4 viewed = math::TransformPoint(view_, math::Vector4{point[0], point[1], point[2], 1.0f});
    const math::Vector4 clip = math::TransformPoint(projection_, viewed);
    if (clip.w == 0.0f) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

std::array<float, 2> Camera::WorldToViewport(const std::array<float, 3>& point, float width, float height) const {
    const std::array<float, 3> clip = WorldToClip(point);
    return {(clip[0] + 1.0f) * width * 0.5f, (1.0f - clip[1]) * height * 0.5f};
}

std::array<float, 2> Camera::WorldToScreen(const std::array<float, 3>& point, ScreenSize screen) const {
    return WorldToViewport(point, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

}  // namespace Orvanite
