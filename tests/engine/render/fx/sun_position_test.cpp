#include "engine/render/fx/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rk::vadrel;

TEST(SunPosition, DayOfYearClampsMonthAndDay) {
    struct Case {
        int32_t month, day, expected;
    };
    const Case cases[] = {
        {1, 1, 0}, {6, 30, 180}, {12, 31, 364}, {0, 1, 0}, {13, 1, 334}, {2, 40, 31 + 30}, {3, 0, 59},
    };
    for (const Case& c : cases) EXPECT_EQ(SunDayOfYear(c.month, c.day), c.expected) << c.month << "/" << c.day;
}

TEST(SunPosition, ZoneOffsetTruncatesTowardsZero) {
    EXPECT_EQ(SunZoneOffset(-135.0f), -9);
    EXPECT_EQ(SunZoneOffset(138.4f), 9);
    EXPECT_EQ(SunZoneOffset(-14.9f), 0);
    EXPECT_EQ(SunZoneOffset(-15.1f), -1);
}

TEST(SunPosition, AnglesPlaceTheSun) {
    FxSun sun;
    SunVector direction;
    SunVector opposite;
    // The default record: due ahead (negative z) at 45 degrees.
    SunDirectionFromAngles(sun, &direction, &opposite);
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(direction.z, -0.70710678f, 1e-6f);
    EXPECT_FLOAT_EQ(opposite.y, -direction.y);
    EXPECT_FLOAT_EQ(opposite.z, -direction.z);
    sun.posTypeAngle.azimuthAngle = 90.0f;
    sun.posTypeAngle.elevationAngle = 0.0f;
    SunDirectionFromAngles(sun, &direction, nullptr);
    EXPECT_NEAR(direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
    // Straight up whatever the azimuth.
    for (float azimuth : {0.0f, 37.0f, 180.0f, -270.0f}) {
        sun.posTypeAngle.azimuthAngle = azimuth;
        sun.posTypeAngle.elevationAngle = 90.0f;
        SunDirectionFromAngles(sun, &direction, nullptr);
        EXPECT_NEAR(direction.x, 0.0f, 1e-6f) << azimuth;
        EXPECT_NEAR(direction.y, 1.0f, 1e-6f) << azimuth;
        EXPECT_NEAR(direction.z, 0.0f, 1e-6f) << azimuth;
    }
}

TEST(SunPosition, AnimatedTimeAdvancesAndWrapsOnce) {
    FxSun sun;
    sun.posTypeEarth.enableAnimation = true;
    sun.posTypeEarth.animationSpeed = 1.0f;
    float state = 23.9f;
    SunVector direction;
    SunAndMoonFromEarth(sun, &state, 0.5f, &direction, nullptr);
    EXPECT_NEAR(state, 0.4f, 1e-5f);
    // Without animation the record's time is taken and stored.
    sun.posTypeEarth.enableAnimation = false;
    SunAndMoonFromEarth(sun, &state, 0.5f, &direction, nullptr);
    EXPECT_FLOAT_EQ(state, sun.posTypeEarth.time);
}

TEST(SunPosition, EquatorialSunIsOverheadAtNoonAndBelowAtMidnight) {
    FxSun sun;
    sun.posTypeEarth.latitude = 0.0f;
    sun.posTypeEarth.longitude = 0.0f;
    sun.posTypeEarth.month = 3;
    sun.posTypeEarth.day = 23;  // day 81: no declination
    sun.posTypeEarth.time = 12.0f;
    float state = 0.0f;
    SunVector noon;
    SunVector moon;
    SunAndMoonFromEarth(sun, &state, 0.0f, &noon, &moon);
    EXPECT_GT(noon.y, 0.99f);
    EXPECT_NEAR(std::sqrt(moon.x * moon.x + moon.y * moon.y + moon.z * moon.z), 1.0f, 1e-5f);
    sun.posTypeEarth.time = 0.0f;
    SunVector midnight;
    SunAndMoonFromEarth(sun, &state, 0.0f, &midnight, nullptr);
    EXPECT_LT(midnight.y, -0.99f);
    // A longitude on its zone's meridian adds no solar-time correction: the same sun.
    sun.posTypeEarth.longitude = -135.0f;
    SunVector shifted;
    SunAndMoonFromEarth(sun, &state, 0.0f, &shifted, nullptr);
    EXPECT_NEAR(shifted.x, midnight.x, 1e-6f);
    EXPECT_NEAR(shifted.y, midnight.y, 1e-6f);
}

TEST(SunPosition, MoonPhaseFollowsTheLunarMonth) {
    FxSun sun;
    sun.posTypeEarth.longitude = 0.0f;
    sun.posTypeEarth.month = 1;
    sun.posTypeEarth.day = 21;  // a full moon of the reference year
    EXPECT_NEAR(GetMoonPhase(sun), 0.5f, 0.03f);
    EXPECT_GT(MoonIllumination(SunDayOfYear(1, 21), 0.0f).fraction, 0.98);
    sun.posTypeEarth.day = 6;  // a new moon
    const float phase = GetMoonPhase(sun);
    EXPECT_TRUE(phase < 0.05f || phase > 0.95f) << phase;
    EXPECT_LT(MoonIllumination(SunDayOfYear(1, 6), 0.0f).fraction, 0.02);
}

}  // namespace
