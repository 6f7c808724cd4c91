#pragma once
#include <cstdint>

namespace Gumo {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Object kinds of the grid.
constexpr uint32_t kKindEmpty = 0;
constexpr uint32_t kKindColorFirst = 1;
constexpr uint32_t kKindColorLast = 5;
constexpr uint32_t kKindOjama = 6;
constexpr uint32_t kKindHardOjama = 7;
constexpr uint32_t kKindItemCount = 8;
constexpr uint32_t kKindHardColorFirst = 9;
constexpr uint32_t kKindHardColorLast = 13;
constexpr uint32_t kKindIceFirst = 14;
constexpr uint32_t kKindIceLast = 18;
constexpr uint32_t kKindWall = 20;
constexpr uint32_t kKindBigBlock = 22;
constexpr uint32_t kKindItemFirst = 24;
constexpr uint32_t kKindItemLast = 33;
constexpr uint32_t kKindIceItemFirst = 34;
constexpr uint32_t kKindIceItemLast = 43;

// Link flags: joined to the neighbour below, above, right, left.
constexpr uint8_t kLinkDown = 1;
constexpr uint8_t kLinkUp = 2;
constexpr uint8_t kLinkRight = 4;
constexpr uint8_t kLinkLeft = 8;

// Object states.
constexpr uint32_t kObjIdle = 0;
constexpr uint32_t kObjLanding = 1;
constexpr uint32_t kObjFalling = 2;
constexpr uint32_t kObjFalling2 = 3;
constexpr uint32_t kObjErasing = 4;
constexpr uint32_t kObjFlyingOff = 5;
constexpr uint32_t kObjGone = 6;
constexpr uint32_t kObjGoneKept = 7;

inline bool IsColorKind(uint32_t kind) { return kind >= kKindColorFirst && kind <= kKindColorLast; }
inline bool IsItemKind(uint32_t kind) {
    return kind >= kKindItemFirst && kind <= kKindIceItemLast;
}

}  // namespace Gumo
