#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

namespace BigBang::P2P {

using Gumo::Vec2;

inline constexpr uint32_t kCrashPieces = 72;
inline constexpr uint32_t kCrashFrames = 120;

using CrashRandom = uint64_t (*)(uint16_t n);

// A field's rectangle breaking up: triangles cut from its outline towards a random point near
// its middle fly out, tumble faster and faster, fall and are gone after 120 frames.
class CrashShards {
public:
    struct Piece {
        std::array<Vec2, 3> vertex{};
        Vec2 centroid;
        float angle = 0.0f;
        float spin = 0.0f;
        Vec2 vel;
    };

    // origin: the field's position; size: its unscaled width and height.
    CrashShards(Vec2 origin, Vec2 size, CrashRandom random);
    // One frame: builds on the first, launches on the second, flies after; true once the
    // effect has run its frames.
    bool Update();

    [[nodiscard]] const std::array<Piece, kCrashPieces>& Pieces() const { return pieces_; }
    [[nodiscard]] Vec2 Centre() const { return centre_; }
    [[nodiscard]] uint32_t Frame() const { return frame_; }

private:
    void Build();
    void Launch();
    void Move();
    void Rotate();
    [[nodiscard]] float Fraction();

    std::array<Piece, kCrashPieces> pieces_{};
    Vec2 origin_;
    Vec2 size_;
    Vec2 centre_{150.0f, 180.0f};
    CrashRandom random_;
    uint32_t frame_ = 0;
    uint8_t phase_ = 0;
};

}  // namespace BigBang::P2P
