#include "tools/game_data/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game_data {
namespace {

constexpr float kLightX = -0.6f;  // the light comes from the upper left
constexpr float kLightY = -0.8f;
constexpr float kGradientStep = 0.5f;

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float SegmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    const float t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    const float ex = p.x - (a.x + dx * t);
    const float ey = p.y - (a.y + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Shape RoundedRect(float x, float y, float width, float height, float radius) {
    const float halfW = width / 2;
    const float halfH = height / 2;
    const float r = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    const float cx = x + halfW;
    const float cy = y + halfH;
    Shape shape;
    shape.distance = [=](float px, float py) {
        const float qx = std::fabs(px - cx) - (halfW - r);
        const float qy = std::fabs(py - cy) - (halfH - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
    shape.left = x;
    shape.top = y;
    shape.right = x + width;
    shape.bottom = y + height;
    return shape;
}

Shape Ellipse(float centreX, float centreY, float radiusX, float radiusY) {
    Shape shape;
    // Scaling the unit-circle distance by the smaller radius is exact for circles and
    // close enough at the edge of the moderate ellipses the look uses.
    const float small = std::min(radiusX, radiusY);
    shape.distance = [=](float px, float py) {
        const float nx = (px - centreX) / radiusX;
        const float ny = (py - centreY) / radiusY;
        return (std::sqrt(nx * nx + ny * ny) - 1.0f) * small;
    };
    shape.left = centreX - radiusX;
    shape.top = centreY - radiusY;
    shape.right = centreX + radiusX;
    shape.bottom = centreY + radiusY;
    return shape;
}

Shape Polygon(std::vector<Point> corners) {
    Shape shape;
    shape.left = shape.right = corners.empty() ? 0.0f : corners[0].x;
    shape.top = shape.bottom = corners.empty() ? 0.0f : corners[0].y;
    for (const Point& c : corners) {
        shape.left = std::min(shape.left, c.x);
        shape.right = std::max(shape.right, c.x);
        shape.top = std::min(shape.top, c.y);
        shape.bottom = std::max(shape.bottom, c.y);
    }
    shape.distance = [corners = std::move(corners)](float px, float py) {
        const Point p{px, py};
        float nearest = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point& a = corners[i];
            const Point& b = corners[j];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
    return shape;
}

Shape RegularPolygon(float centreX, float centreY, float radius, int corners, float turn) {
    std::vector<Point> points;
    for (int i = 0; i < corners; ++i) {
        const float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({centreX + radius * std::sin(angle), centreY - radius * std::cos(angle)});
    }
    return Polygon(std::move(points));
}

Shape Star(float centreX, float centreY, float radius, int points, float inner, float turn) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? radius : radius * inner;
        const float angle = turn + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back({centreX + r * std::sin(angle), centreY - r * std::cos(angle)});
    }
    return Polygon(std::move(corners));
}

Canvas::Canvas(uint32_t width, uint32_t height) : width_(width), height_(height), texels_(size_t{width} * height * 4) {}

void Canvas::Blend(uint32_t x, uint32_t y, const Color& color, float coverage) {
    const float alpha = color.a * coverage;
    if (alpha <= 0.0f) return;
    float* t = &texels_[(size_t{y} * width_ + x) * 4];
    const float keep = 1.0f - alpha;
    t[0] = color.r * alpha + t[0] * keep;
    t[1] = color.g * alpha + t[1] * keep;
    t[2] = color.b * alpha + t[2] * keep;
    t[3] = alpha + t[3] * keep;
}

void Canvas::Fill(const Color& top, const std::optional<Color>& bottom) {
    for (uint32_t y = 0; y < height_; ++y) {
        const float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
        const Color row = bottom ? Mix(top, *bottom, t) : top;
        for (uint32_t x = 0; x < width_; ++x) Blend(x, y, row, 1.0f);
    }
}

void Canvas::Draw(const Shape& shape, const Paint& paint) {
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(shape.left)) - 1);
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(shape.top)) - 1);
    const int32_t x1 = std::min(static_cast<int32_t>(width_), static_cast<int32_t>(std::ceil(shape.right)) + 1);
    const int32_t y1 = std::min(static_cast<int32_t>(height_), static_cast<int32_t>(std::ceil(shape.bottom)) + 1);
    const float spanY = std::max(shape.bottom - shape.top, 1.0f);
    for (int32_t y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float along = std::clamp((py - shape.top) / spanY, 0.0f, 1.0f);
        Color base = paint.bottom ? Mix(paint.top, *paint.bottom, along) : paint.top;
        if (paint.shade > 0.0f) base = base.Shaded(-paint.shade * along * along);
        for (int32_t x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float d = shape.distance(px, py);
            const float coverage = Coverage(d);
            if (coverage <= 0.0f) continue;
            Color color = base;
            if (paint.bevelWidth > 0.0f && -d < paint.bevelWidth) {
                const float gx = shape.distance(px + kGradientStep, py) - shape.distance(px - kGradientStep, py);
                const float gy = shape.distance(px, py + kGradientStep) - shape.distance(px, py - kGradientStep);
                const float length = std::hypot(gx, gy);
                if (length > 0.0f) {
                    const float facing = (gx * kLightX + gy * kLightY) / length;
                    const float depth = 1.0f - std::max(-d, 0.0f) / paint.bevelWidth;
                    color = color.Shaded(facing * paint.bevelStrength * depth);
                }
            }
            if (paint.outline && paint.outlineWidth > 0.0f) {
                // Inside the band [-width, 0] the outline covers the fill, with a soft inner edge.
                const float band = std::clamp(d + paint.outlineWidth + 0.5f, 0.0f, 1.0f);
                color = Mix(color, *paint.outline, band);
            }
            Blend(static_cast<uint32_t>(x), static_cast<uint32_t>(y), color, coverage * paint.opacity);
        }
    }
}

void Canvas::DrawMask(const std::vector<uint8_t>& mask, uint32_t width, uint32_t height, int32_t x, int32_t y,
                      const Color& color) {
    for (uint32_t my = 0; my < height; ++my) {
        const int64_t ty = int64_t{y} + my;
        if (ty < 0 || ty >= height_) continue;
        for (uint32_t mx = 0; mx < width; ++mx) {
            const int64_t tx = int64_t{x} + mx;
            if (tx < 0 || tx >= width_) continue;
            const uint8_t value = mask[size_t{my} * width + mx];
            if (value != 0) Blend(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), color, value / 255.0f);
        }
    }
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(texels_.size());
    for (size_t i = 0; i < texels_.size(); i += 4) {
        const float alpha = texels_[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            const float straight = alpha > 0.0f ? texels_[i + c] / alpha : 0.0f;
            out[i + c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

std::vector<std::vector<uint8_t>> MakeMipLevels(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
    std::vector<std::vector<uint8_t>> levels{rgba};
    while (width > 1 || height > 1) {
        const uint32_t nextW = std::max(width / 2, 1u);
        const uint32_t nextH = std::max(height / 2, 1u);
        const std::vector<uint8_t>& last = levels.back();
        std::vector<uint8_t> next(size_t{nextW} * nextH * 4);
        for (uint32_t y = 0; y < nextH; ++y) {
            for (uint32_t x = 0; x < nextW; ++x) {
                float sum[4] = {};
                int count = 0;
                for (uint32_t dy = 0; dy < 2; ++dy) {
                    for (uint32_t dx = 0; dx < 2; ++dx) {
                        const uint32_t sx = std::min(x * 2 + dx, width - 1);
                        const uint32_t sy = std::min(y * 2 + dy, height - 1);
                        const uint8_t* t = &last[(size_t{sy} * width + sx) * 4];
                        const float alpha = t[3] / 255.0f;
                        for (int c = 0; c < 3; ++c) sum[c] += t[c] * alpha;
                        sum[3] += alpha;
                        ++count;
                    }
                }
                uint8_t* out = &next[(size_t{y} * nextW + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    out[c] = sum[3] > 0.0f ? static_cast<uint8_t>(std::lround(std::clamp(sum[c] / sum[3], 0.0f, 255.0f)))
                                           : 0;
                }
                out[3] = static_cast<uint8_t>(std::lround(sum[3] / static_cast<float>(count) * 255.0f));
            }
        }
        levels.push_back(std::move(next));
        width = nextW;
        height = nextH;
    }
    return levels;
}

}  // namespace game_data
