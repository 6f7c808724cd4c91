#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/game_data/palette.h"

namespace game_data {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// A shape as its signed distance in pixels (negative inside) and its bounds. Edges are
// anti-aliased over one pixel from the distance alone, and outlines and bevels are bands
// of that distance, so every shape gets them the same way.
struct Shape {
    std::function<float(float x, float y)> distance;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

[[nodiscard]] Shape RoundedRect(float x, float y, float width, float height, float radius);
[[nodiscard]] Shape Ellipse(float centreX, float centreY, float radiusX, float radiusY);
// A closed polygon of at least three corners, in either winding.
[[nodiscard]] Shape Polygon(std::vector<Point> corners);
// A regular star of `points` tips; `inner` is the inner radius as a share of the outer.
[[nodiscard]] Shape Star(float centreX, float centreY, float radius, int points, float inner, float turn);
[[nodiscard]] Shape RegularPolygon(float centreX, float centreY, float radius, int corners, float turn);

// How a shape is filled: a colour or a top-to-bottom gradient over the shape's bounds, a
// bevel lit from the upper left, a soft darkening towards the bottom, and an outline drawn
// inside the edge.
struct Paint {
    Color top;
    std::optional<Color> bottom;     // a gradient when set
    float bevelWidth = 0.0f;         // pixels inside the edge
    float bevelStrength = 0.35f;     // how far towards white or black the bevel goes
    float shade = 0.0f;              // darkening at the bottom of the bounds, 0 to 1
    std::optional<Color> outline;
    float outlineWidth = 0.0f;
    float opacity = 1.0f;
};

// An RGBA picture drawn in floating point with premultiplied alpha, shapes composed over
// what is there.
class Canvas {
public:
    Canvas(uint32_t width, uint32_t height);

    [[nodiscard]] uint32_t GetWidth() const { return width_; }
    [[nodiscard]] uint32_t GetHeight() const { return height_; }

    void Fill(const Color& top, const std::optional<Color>& bottom);
    void Draw(const Shape& shape, const Paint& paint);
    // A coverage mask of `width` x `height` bytes placed at (x, y) in one colour.
    void DrawMask(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, int32_t x, int32_t y,
                  const Color& color);

    // Straight-alpha RGBA bytes, top row first.
    [[nodiscard]] std::vector<uint8_t> ToRgba8() const;

private:
    void Blend(uint32_t x, uint32_t y, const Color& color, float coverage);

    uint32_t width_;
    uint32_t height_;
    std::vector<float> texels_;  // premultiplied RGBA
};

// The levels of an RGBA image down to 1 x 1, each the box-filtered half of the last;
// averaging weights colours by alpha, so transparent texels do not darken edges.
[[nodiscard]] std::vector<std::vector<uint8_t>> MakeMipLevels(const std::vector<uint8_t>& rgba, uint32_t width,
                                                              uint32_t height);

}  // namespace game_data
