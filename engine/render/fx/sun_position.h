#pragma once
#include <cstdint>

#include "engine/render/fx/fx_atmosphere_parameters.h"

namespace rk::vadrel {

// Where the sky's directional light comes from: the sun placed by azimuth and elevation, or
// sun and moon from a date, a time of day and a place on Earth. Directions point towards the
// body; y is up.
struct SunVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct MoonEquatorial {
    double rightAscension = 0.0;
    double declination = 0.0;
    double distanceKm = 0.0;
};

struct MoonLit {
    double fraction = 0.0;
    double phase = 0.0;
    double angle = 0.0;
};

// 0-based day of the year (no leap years), the month and day clamped into range.
[[nodiscard]] int32_t SunDayOfYear(int32_t month, int32_t day);
// The time zone a longitude (degrees) lies in, truncated towards zero.
[[nodiscard]] int32_t SunZoneOffset(float longitude);

void SunDirectionFromAngles(const FxSun& sun, SunVector* direction, SunVector* opposite);
// Advances `timeState` (hours) when animated, wrapping once past 24.
void SunAndMoonFromEarth(const FxSun& sun, float* timeState, float deltaSeconds, SunVector* sunDirection,
                         SunVector* moonDirection);
[[nodiscard]] float GetMoonPhase(const FxSun& sun);

[[nodiscard]] MoonEquatorial MoonCoordinates(double d);
// Latitude and longitude in degrees.
[[nodiscard]] SunVector MoonDirection(double day, float latitude, float longitude);
[[nodiscard]] MoonLit MoonIllumination(double day, float longitude);

}  // namespace rk::vadrel
