#pragma once
#include <array>
#include <cstdint>

// Directions of a vector from table-driven arc tangents. As with the standard atan2(a, b),
// b lies along angle 0 and a along a quarter turn: (0, 1) is 0, (1, 0) a quarter turn,
// (0, -1) half a turn and (-1, 0) three quarters.

// atan(i / 128) for i = 0..128 in 1/65536 of a turn, rounded.
inline constexpr uint32_t kAtanAngle16Entries = 129;
inline constexpr std::array<uint16_t, kAtanAngle16Entries> ATAN_ANGLE16_TABLE = {
    0, 81, 163, 244, 326, 407, 489, 570, 651, 732, 813, 894,
    975, 1056, 1136, 1217, 1297, 1377, 1457, 1537, 1617, 1696, 1775, 1854,
    1933, 2012, 2090, 2168, 2246, 2324, 2401, 2478, 2555, 2632, 2708, 2784,
    2860, 2935, 3010, 3085, 3159, 3233, 3307, 3380, 3453, 3526, 3599, 3670,
    3742, 3813, 3884, 3955, 4025, 4095, 4164, 4233, 4302, 4370, 4438, 4505,
    4572, 4639, 4705, 4771, 4836, 4901, 4966, 5030, 5094, 5157, 5220, 5282,
    5344, 5406, 5467, 5528, 5589, 5649, 5708, 5768, 5826, 5885, 5943, 6000,
    6058, 6114, 6171, 6227, 6282, 6337, 6392, 6446, 6500, 6554, 6607, 6660,
    6712, 6764, 6815, 6867, 6917, 6968, 7018, 7068, 7117, 7166, 7214, 7262,
    7310, 7358, 7405, 7451, 7498, 7544, 7589, 7635, 7679, 7724, 7768, 7812,
    7856, 7899, 7942, 7984, 8026, 8068, 8110, 8151, 8192
};

// Per segment i = 0..32 of the ratio in steps of 1/32: atan(i / 32) and the rise to the next
// segment, both in 1/256 of a turn.
struct AtanSegment {
    float base;
    float slope;
};
inline constexpr uint32_t kAtanSegmentEntries = 33;
inline constexpr std::array<AtanSegment, kAtanSegmentEntries> ATAN_SEGMENT_TABLE = {
    AtanSegment{0.0f, 1.27282536f},
    AtanSegment{1.27282536f, 1.27034581f},
    AtanSegment{2.54317117f, 1.26541555f},
    AtanSegment{3.8085866f, 1.25809157f},
    AtanSegment{5.06667852f, 1.24845707f},
    AtanSegment{6.31513548f, 1.23661947f},
    AtanSegment{7.55175495f, 1.22270715f},
    AtanSegment{8.77446175f, 1.20686662f},
    AtanSegment{9.98132896f, 1.18925822f},
    AtanSegment{11.1705866f, 1.17005289f},
    AtanSegment{12.3406401f, 1.14942801f},
    AtanSegment{13.4900675f, 1.12756443f},
    AtanSegment{14.6176319f, 1.10464227f},
    AtanSegment{15.7222748f, 1.08083868f},
    AtanSegment{16.8031139f, 1.05632508f},
    AtanSegment{17.8594379f, 1.0312649f},
    AtanSegment{18.8907032f, 1.00581205f},
    AtanSegment{19.8965149f, 0.980109632f},
    AtanSegment{20.8766251f, 0.954289079f},
    AtanSegment{21.8309135f, 0.928469777f},
    AtanSegment{22.7593842f, 0.902758956f},
    AtanSegment{23.6621418f, 0.877251565f},
    AtanSegment{24.5393944f, 0.852030873f},
    AtanSegment{25.3914242f, 0.827168882f},
    AtanSegment{26.2185936f, 0.802726984f},
    AtanSegment{27.0213203f, 0.778756559f},
    AtanSegment{27.8000774f, 0.755300105f},
    AtanSegment{28.555378f, 0.732391477f},
    AtanSegment{29.2877693f, 0.710057378f},
    AtanSegment{29.9978256f, 0.688317478f},
    AtanSegment{30.6861439f, 0.667185664f},
    AtanSegment{31.3533287f, 0.64667052f},
    AtanSegment{32.0f, 0.626776159f},
};

// 1/65536 of a turn, by octant and the 129-entry table; 0 for (0, 0) and for NaN input.
[[nodiscard]] uint16_t Atan2Angle16(float a, float b);
// 1/256 of a turn in (-128, 128], interpolated between segments; 0 for (0, 0).
[[nodiscard]] float FastAtan2(float a, float b);
// 1/65536 of a turn in 0..65535, interpolated between segments; 0 for (0, 0).
[[nodiscard]] int32_t Atan2Angle256(float a, float b);
