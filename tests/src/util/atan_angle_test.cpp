#include "src/util/atan_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(AtanAngleTables, MatchTheGivenValues) {
    const auto& angles = ATAN_ANGLE16_TABLE;
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 81);
    EXPECT_EQ(angles[2], 163);
    EXPECT_EQ(angles[9], 732);
    EXPECT_EQ(angles[64], 4836);
    EXPECT_EQ(angles[126], 8110);
    EXPECT_EQ(angles[127], 8151);
    EXPECT_EQ(angles[128], 8192);

    const auto& segments = ATAN_SEGMENT_TABLE;
    EXPECT_NEAR(segments[1].base, 1.27283f, 1e-5f);
    EXPECT_NEAR(segments[4].base, 5.06668f, 1e-5f);
    EXPECT_NEAR(segments[31].base, 31.35333f, 1e-5f);
    EXPECT_NEAR(segments[32].base, 32.0f, 1e-5f);
    EXPECT_NEAR(segments[0].slope, 1.27283f, 1e-5f);
    EXPECT_NEAR(segments[31].slope, 0.64667f, 1e-5f);
    EXPECT_NEAR(segments[32].slope, 0.62678f, 1e-5f);
}

// The stored tables are the rules they come from, entry by entry.
TEST(AtanAngleTables, EveryEntryFollowsItsRule) {
    const double turn = 2.0 * 3.14159265358979323846;
    for (uint32_t i = 0; i < kAtanAngle16Entries; ++i) {
        EXPECT_EQ(ATAN_ANGLE16_TABLE[i], std::lround(std::atan(i / 128.0) / turn * 65536.0)) << i;
    }
    for (uint32_t i = 0; i < kAtanSegmentEntries; ++i) {
        const double base = std::atan(i / 32.0) / turn * 256.0;
        const double next = std::atan((i + 1) / 32.0) / turn * 256.0;
        EXPECT_EQ(ATAN_SEGMENT_TABLE[i].base, static_cast<float>(base)) << i;
        EXPECT_EQ(ATAN_SEGMENT_TABLE[i].slope, static_cast<float>(next - base)) << i;
    }
}

struct Angle16Case {
    float a;
    float b;
    uint16_t expected;
};

TEST(Atan2Angle16, FollowsTheOctantTable) {
    const uint16_t t = ATAN_ANGLE16_TABLE[64];  // ratio 0.5
    const Angle16Case cases[] = {
        {0, 0, 0},          {0, 3, 0},          {0, -5, 32768},      {2, 0, 16384},
        {-2, 0, 49152},     {1, 1, 8192},       {1, -1, 24576},      {-1, -1, 40960},
        {-1, 1, 57344},     {1, 2, t},          {2, 1, uint16_t(16384 - t)},
        {2, -1, uint16_t(16384 + t)},           {1, -2, uint16_t(32768 - t)},
        {-1, -2, uint16_t(32768 + t)},          {-2, -1, uint16_t(49152 - t)},
        {-2, 1, uint16_t(49152 + t)},           {-1, 2, uint16_t(65536 - t)},
    };
    for (const Angle16Case& c : cases) {
        EXPECT_EQ(Atan2Angle16(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
    EXPECT_EQ(Atan2Angle16(-1e-6f, 1.0f), 0);  // 65536 - 0 wraps to 0
}

TEST(Atan2Angle16, NotANumberGivesZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Atan2Angle16(nan, 1.0f), 0);
    EXPECT_EQ(Atan2Angle16(1.0f, nan), 0);
    EXPECT_EQ(Atan2Angle16(inf, inf), 8192);
    EXPECT_EQ(Atan2Angle16(1.0f, inf), 0);
}

TEST(SegmentArcTangents, AxesAndQuadrants) {
    EXPECT_EQ(FastAtan2(0, 0), 0.0f);
    EXPECT_EQ(FastAtan2(0, 1), 0.0f);
    EXPECT_EQ(FastAtan2(1, 0), 64.0f);
    EXPECT_EQ(FastAtan2(0, -1), 128.0f);
    EXPECT_EQ(FastAtan2(-1, 0), -64.0f);
    EXPECT_NEAR(FastAtan2(1, 1), 32.0f, 1e-4f);
    EXPECT_NEAR(FastAtan2(-1, -1), -96.0f, 1e-4f);
    EXPECT_NEAR(FastAtan2(-1, 1), -32.0f, 1e-4f);

    EXPECT_EQ(Atan2Angle256(0, 0), 0);
    EXPECT_EQ(Atan2Angle256(1, 0), 16384);
    EXPECT_EQ(Atan2Angle256(0, -1), 32768);
    EXPECT_EQ(Atan2Angle256(-1, 0), 49152);
}

TEST(SegmentArcTangents, StayCloseToTheTrueAngleAllAround) {
    for (int step = 0; step < 360; step += 7) {
        const double radians = step * 2.0 * 3.14159265358979 / 360.0;
        const auto a = static_cast<float>(std::sin(radians));
        const auto b = static_cast<float>(std::cos(radians));
        double turn256 = step * 256.0 / 360.0;
        const double signed256 = turn256 > 128.0 ? turn256 - 256.0 : turn256;
        EXPECT_NEAR(FastAtan2(a, b), signed256, 0.01) << step;
        EXPECT_NEAR(Atan2Angle256(a, b), turn256 * 256.0, 3.0) << step;
        EXPECT_NEAR(Atan2Angle16(a, b), std::fmod(turn256 * 256.0, 65536.0), 90.0) << step;
    }
}

}  // namespace
