#pragma once

namespace rk::ui {

// A point of the UI's pointer space: screen pixels in the pointer state, normalised screen
// coordinates (0 to 1 over the view, y downward) in hit shapes.
struct UIPoint {
    float x = 0.0f;
    float y = 0.0f;

    friend UIPoint operator+(UIPoint a, UIPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend UIPoint operator-(UIPoint a, UIPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend UIPoint operator*(float s, UIPoint a) { return {s * a.x, s * a.y}; }
    friend bool operator==(UIPoint a, UIPoint b) = default;
};

[[nodiscard]] inline float LengthSquared(UIPoint p) { return p.x * p.x + p.y * p.y; }

}  // namespace rk::ui
