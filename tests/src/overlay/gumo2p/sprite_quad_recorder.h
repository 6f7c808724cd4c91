#pragma once
#include <cmath>
#include <vector>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

namespace sprite_test {

// Keeps every quad a draw sends to its sink.
class QuadRecorder final : public Gumo::P2P::SpriteSink {
public:
    void Quad(const Gumo::P2P::SpriteQuad& quad, float /*depth*/) override { quads.push_back(quad); }
    std::vector<Gumo::P2P::SpriteQuad> quads;
};

// Whether a point lies on a quad, taken as the parallelogram of its top-left, top-right and
// bottom-left corners (every sprite primitive draws such quads).
inline bool QuadCovers(const Gumo::P2P::SpriteQuad& q, Gumo::Vec2 p) {
    const float ax = q[1].x - q[0].x;
    const float ay = q[1].y - q[0].y;
    const float bx = q[2].x - q[0].x;
    const float by = q[2].y - q[0].y;
    const float det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-6f) return false;
    const float dx = p.x - q[0].x;
    const float dy = p.y - q[0].y;
    const float s = (dx * by - dy * bx) / det;
    const float t = (ax * dy - ay * dx) / det;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

inline bool AnyQuadCovers(const std::vector<Gumo::P2P::SpriteQuad>& quads, Gumo::Vec2 p) {
    for (const Gumo::P2P::SpriteQuad& q : quads) {
        if (QuadCovers(q, p)) return true;
    }
    return false;
}

}  // namespace sprite_test
