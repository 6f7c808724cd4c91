#pragma once
#include <array>
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

// The screen the engine draws layouts on, in pixels (0 by 0: not known yet).
struct ScreenSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The display layouts are drawn on: its screen and the horizontal stretch of 2D layers. The
// UI manager that draws on the display owns them and keeps them at the display's size; the
// projects it makes share them, so a second manager (a second window) holds a second size.
struct DisplaySettings {
    ScreenSize screen;
    float aspectFactor = 1.0f;
};

// The part of a screen a scene is shown in: as large as the screen allows with the scene's
// proportions kept, centred, with bars left and right (a wider screen) or above and below (a
// taller one). A layout made for one screen size thus fills a screen of any size of the same
// proportions, and a scene without a size fills the whole screen.
struct ScreenRect {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};
[[nodiscard]] ScreenRect FitToScreen(uint32_t screenWidth, uint32_t screenHeight, float sceneWidth, float sceneHeight);
// How many screen pixels one unit of a scene of this size covers once fitted; 1 when the
// screen or the scene has no size (the scene is then drawn at its own units).
[[nodiscard]] float FitScale(uint32_t screenWidth, uint32_t screenHeight, float sceneWidth, float sceneHeight);
// A point of the screen (pixels) in the fitted part's own 0-to-1 coordinates; outside the part
// the values leave that range.
[[nodiscard]] std::array<float, 2> ScreenToFitted(const ScreenRect& fitted, float x, float y);

// A 16-bit turn of the file's angles in radians.
inline constexpr float kRadiansPerTurnUnit = 9.58738e-5f;

// A scene's camera: the file's record with the view and projection made from it for a
// scene of the given size.
class Camera {
public:
    Camera() = default;
    Camera(const CameraRecord& record, float sceneWidth, float sceneHeight);

    [[nodiscard]] const CameraRecord& GetRecord() const { return record_; }
    [[nodiscard]] bool IsOrthographic() const { return record_.orthographic != 0; }
    [[nodiscard]] float GetWidth() const { return width_; }
    [[nodiscard]] float GetHeight() const { return height_; }
    [[nodiscard]] const qel::math::Matrix44& GetView() const { return view_; }
    [[nodiscard]] const qel::math::Matrix44& GetProjection() const { return projection_; }

    // Normalised device x and y (each -1 to 1 on screen) and the depth after the divide.
    [[nodiscard]] std::array<float, 3> WorldToClip(const std::array<float, 3>& point) const;
    // Pixels with the origin top left, for a viewport of the given size.
    [[nodiscard]] std::array<float, 2> WorldToViewport(const std::array<float, 3>& point, float width,
                                                       float height) const;
    // Pixels on the given screen.
    [[nodiscard]] std::array<float, 2> WorldToScreen(const std::array<float, 3>& point, ScreenSize screen) const;

private:
    CameraRecord record_{};
    float width_ = 0.0f;
    float height_ = 0.0f;
    qel::math::Matrix44 view_ = qel::math::IdentityMatrix();
    qel::math::Matrix44 projection_ = qel::math::IdentityMatrix();
};

}  // namespace Orvanite
