#pragma once
#include <array>
#include <cstdint>

// Directions of a vector from table-driven arc tangents. As with the standard atan2(a, b),
// b lies along angle 0 and a along a quarter turn: (0, 1) is 0, (1, 0) a quarter turn,
// (0, -1) half a turn and (-1, 0) three quarters.

// atan(i / 128) for i = 0..128 in 1/65536 of a turn, rounded.
inline constexpr uint32_t kAtanAngle16Entries = 129;
[[nodiscard]] const std::array<uint16_t, kAtanAngle16Entries>& AtanAngle16Table();

// Per segment i = 0..32 of the ratio in steps of 1/32: atan(i / 32) and the rise to the next
// segment, both in 1/256 of a turn.
struct AtanSegment {
    float base;
    float slope;
};
inline constexpr uint32_t kAtanSegmentEntries = 33;
[[nodiscard]] const std::array<AtanSegment, kAtanSegmentEntries>& AtanSegmentTable();

// 1/65536 of a turn, by octant and the 129-entry table; 0 for (0, 0) and for NaN input.
[[nodiscard]] uint16_t Atan2Angle16(float a, float b);
// 1/256 of a turn in (-128, 128], interpolated between segments; 0 for (0, 0).
[[nodiscard]] float FastAtan2(float a, float b);
// 1/65536 of a turn in 0..65535, interpolated between segments; 0 for (0, 0).
[[nodiscard]] int32_t Atan2Angle256(float a, float b);
