#include "src/overlay/bigbang2p/crash_shards.h"

#include <cstdlib>

#include "src/system/table_sin_cos.h"

namespace BigBang::P2P {
namespace {
constexpr uint32_t kCrashSegmentsPerSide = kCrashPieces / 3 / 4;
constexpr uint32_t kCrashWedges = kCrashSegmentsPerSide * 4;
constexpr float kCrashDrag = 0.9f;
constexpr float kCrashGravityPerHeight = 0.005f;
constexpr float kCrashOutwardSpeed = 0.07f;
constexpr float kCrashSpinGrowth = 1.01f;

Vec2 CrashCentroidOf(const std::array<Vec2, 3>& v) {
    return {(v[0].x + v[1].x + v[2].x) / 3.0f, (v[0].y + v[1].y + v[2].y) / 3.0f};
}
}  // namespace

CrashShards::CrashShards(Vec2 origin, Vec2 size, CrashRandom random)
    : origin_(origin), size_(size), random_(random) {}

float CrashShards::Fraction() { return static_cast<float>(random_(25) + 38) / 100.0f; }

bool CrashShards::Update() {
    if (++frame_ > kCrashFrames) return true;
    switch (phase_) {
        case 0:
            Build();
            phase_ = 1;
            break;
        case 1:
            Launch();
            Move();
            Rotate();
            Move();
            phase_ = 2;
            break;
        default:
            Rotate();
            Move();
            break;
    }
    return false;
}

void CrashShards::Build() {
    const float w = size_.x;
    const float h = size_.y;
    const auto halfW = static_cast<uint16_t>(static_cast<int32_t>(w / 2.0f) & 0xFFFF);
    const float cx = w / 2.0f + static_cast<float>(random_(halfW)) - w / 4.0f;
    const auto halfH = static_cast<uint16_t>(static_cast<int32_t>(h / 2.0f) & 0xFFFF);
    const float cy = h / 2.0f + static_cast<float>(random_(halfH)) - h / 4.0f;
    centre_ = {cx, cy};
    const float sx = w / static_cast<float>(kCrashSegmentsPerSide);
    const float sy = h / static_cast<float>(kCrashSegmentsPerSide);
    const Vec2 c{origin_.x + centre_.x, origin_.y + centre_.y};
    // Clockwise from the top-left corner: top, right, bottom, left.
    auto corner = [&](uint32_t step) -> Vec2 {
        const uint32_t side = step / kCrashSegmentsPerSide;
        const auto along = static_cast<float>(step % kCrashSegmentsPerSide);
        switch (side) {
            case 0: return {origin_.x + along * sx, origin_.y};
            case 1: return {origin_.x + w, origin_.y + along * sy};
            case 2: return {origin_.x + w - along * sx, origin_.y + h};
            default: return {origin_.x, origin_.y + h - along * sy};
        }
    };
    for (uint32_t i = 0; i < kCrashWedges; ++i) {
        const Vec2 a = corner(i);
        const Vec2 b = corner((i + 1) % kCrashWedges);
        const float r1 = Fraction();
        const float r2 = Fraction();
        const float r3 = Fraction();
        const float r4 = Fraction();
        const Vec2 p{a.x + r1 * (c.x - a.x), a.y + r3 * (c.y - a.y)};
        const Vec2 q{b.x + r2 * (c.x - b.x), b.y + r4 * (c.y - b.y)};
        const std::array<std::array<Vec2, 3>, 3> triangles{{{a, b, p}, {b, p, q}, {c, p, q}}};
        for (uint32_t t = 0; t < 3; ++t) {
            Piece& piece = pieces_[i * 3 + t];
            piece = Piece{};
            piece.vertex = triangles[t];
            piece.centroid = CrashCentroidOf(piece.vertex);
        }
    }
}

void CrashShards::Launch() {
    const Vec2 c{origin_.x + centre_.x, origin_.y + centre_.y};
    for (Piece& piece : pieces_) {
        int32_t spin = 0;
        while (spin == 0) spin = (static_cast<int32_t>(random_(10)) - 5) * 10;
        piece.spin = static_cast<float>(spin);
        const float jitterX = static_cast<float>(random_(10)) * 0.1f;
        const float jitterY = static_cast<float>(random_(10)) * 0.1f;
        piece.vel = {(jitterX + piece.centroid.x - c.x) * kCrashOutwardSpeed,
                     (jitterY + piece.centroid.y - c.y) * kCrashOutwardSpeed};
    }
}

void CrashShards::Move() {
    for (Piece& piece : pieces_) {
        for (Vec2& v : piece.vertex) {
            v.x += piece.vel.x;
            v.y += piece.vel.y;
        }
        piece.centroid = CrashCentroidOf(piece.vertex);
        piece.vel.x *= kCrashDrag;
        piece.vel.y = piece.vel.y * kCrashDrag + size_.y * kCrashGravityPerHeight;
    }
}

void CrashShards::Rotate() {
    for (Piece& piece : pieces_) {
        piece.angle += piece.spin;
        // The accumulated angle turns the piece again every frame: the tumble speeds up.
        const auto angle = static_cast<uint16_t>(static_cast<int32_t>(-piece.angle) & 0xFFFF);
        const float s = Platform::TableSin(angle);
        const float c = Platform::TableCos(angle);
        for (Vec2& v : piece.vertex) {
            const float dx = v.x - piece.centroid.x;
            const float dy = v.y - piece.centroid.y;
            v = {piece.centroid.x + dy * s + dx * c, piece.centroid.y + dy * c - dx * s};
        }
        piece.spin *= kCrashSpinGrowth;
    }
}

}  // namespace BigBang::P2P
