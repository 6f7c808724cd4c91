#pragma once
#include <cstdint>

namespace rk::vadrel {

// What the sky and cloud jobs read of a view's atmosphere record. The record itself belongs
// to the post-effect layer, which copies these values out of it; colours are packed
// 0xRRGGBBAA as the record holds them.
struct SkyAtmosphereSettings {
    bool enable = false;
    // The sun: not placed (0), by azimuth and elevation in degrees (1), or by date, time
    // and place (2, placed by the post-effect layer, which hands the result over).
    enum SunPosition : int8_t { kSunPositionNone = 0, kSunPositionAngle = 1, kSunPositionEarth = 2 };
    float solarRadiusScale = 1.0f;
    SunPosition sunPosition = kSunPositionNone;
    float sunAzimuth = 0.0f;
    float sunElevation = 45.0f;
    bool sunTimeAnimation = false;
    // Placed by date and time: the directions to the sun and the moon.
    float earthSun[3] = {0.0f, 1.0f, 0.0f};
    float earthMoon[3] = {0.0f, -1.0f, 0.0f};
    // The scattered sky.
    float illuminanceScale = 0.1f;
    uint32_t rayleighColor = 0x0F2263FFu;  // red 15, green 34, blue 99
    uint32_t groundAlbedo = 0x1A1A1AFFu;   // 26, 26, 26
    bool enableScattering = false;
    float scatteringRatio = 1.0f;
    float lunarIntensityInSky = 1.2f;
    float lunarIntensityInCloud = 0.3f;
    float lunarIntensity = 1.0f;
    float skyIntensity = 0.003f;
    bool enableLimitY = false;
    float debugSkyCubeIntensity = 1.0f;
    // The cloud layer.
    bool cloudEnable = false;
    bool cloudEnableAnimation = false;
    float cloudAnimationFrame = 0.0f;
    float cloudAnimationSpeed = 1.0f;
    float cloudAnimationAngle = 0.0f;
    float skyHorizonOffset = 0.0f;
    float cloudStartHeight = 0.0f;
    float cloudCoverageSpeed = 2.0f;
    float cloudTypeSpeed = 2.0f;
    float cloudWetnessSpeed = 1.0f;
    int32_t shadowCoverage = 4096;
    bool cloudBlendEnable = false;
    float cloudBlendProbability = 0.0f;
    // Light shafts and height fog.
    bool crepuscularRayEnable = false;
    bool heightFogEnable = false;
    bool heightFogAtmospheric = false;

    bool operator==(const SkyAtmosphereSettings&) const = default;
};

// The red, green and blue bytes of a packed 0xRRGGBBAA colour; the alpha byte is not used.
[[nodiscard]] constexpr uint8_t PackedColorRed(uint32_t color) { return static_cast<uint8_t>(color >> 24); }
[[nodiscard]] constexpr uint8_t PackedColorGreen(uint32_t color) { return static_cast<uint8_t>(color >> 16); }
[[nodiscard]] constexpr uint8_t PackedColorBlue(uint32_t color) { return static_cast<uint8_t>(color >> 8); }

}  // namespace rk::vadrel
