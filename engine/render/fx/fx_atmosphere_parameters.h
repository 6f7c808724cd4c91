#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/fx_parameter_types.h"

namespace rk::vadrel {

// The records of the sky, atmosphere, fog, wind, vegetation and terrain blending.
// Plain values with their defaults as member initialisers; the byte layout is the one the
// reflection system reads and writes, so every size and offset is checked here.

struct FxLightScatteringParameter {
    bool enable = true;
    qel::math::Vector4 color = {1.0f, 1.0f, 1.0f, 0.0f};
    float inScatteringScale = 1.0f;
    qel::math::Vector4 betaRayleigh = {4.1e-6f, 6.93327e-6f, 1.43768e-5f, 0.0f};
    float betaMie = 2.3e-6f;
    float g = -0.994f;
    float znear = 1400.0f;
    float zfar = 46000.0f;
    float depthScale = 0.1f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxLightScatteringParameter) == 96);
static_assert(offsetof(FxLightScatteringParameter, enable) == 0);
static_assert(offsetof(FxLightScatteringParameter, color) == 16);
static_assert(offsetof(FxLightScatteringParameter, inScatteringScale) == 32);
static_assert(offsetof(FxLightScatteringParameter, betaRayleigh) == 48);
static_assert(offsetof(FxLightScatteringParameter, betaMie) == 64);
static_assert(offsetof(FxLightScatteringParameter, g) == 68);
static_assert(offsetof(FxLightScatteringParameter, znear) == 72);
static_assert(offsetof(FxLightScatteringParameter, zfar) == 76);
static_assert(offsetof(FxLightScatteringParameter, depthScale) == 80);

struct FxSunPosAngle {
    float azimuthAngle = 0.0f;
    float elevationAngle = 45.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSunPosAngle) == 8);
static_assert(offsetof(FxSunPosAngle, azimuthAngle) == 0);
static_assert(offsetof(FxSunPosAngle, elevationAngle) == 4);

struct FxSunPosEarth {
    float azimuthAngle = 0.0f;
    float latitude = 34.967f;
    float longitude = 138.4f;
    int32_t month = 6;
    int32_t day = 30;
    float time = 8.0f;
    bool enableAnimation = false;
    float animationSpeed = 0.05f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSunPosEarth) == 32);
static_assert(offsetof(FxSunPosEarth, azimuthAngle) == 0);
static_assert(offsetof(FxSunPosEarth, latitude) == 4);
static_assert(offsetof(FxSunPosEarth, longitude) == 8);
static_assert(offsetof(FxSunPosEarth, month) == 12);
static_assert(offsetof(FxSunPosEarth, day) == 16);
static_assert(offsetof(FxSunPosEarth, time) == 20);
static_assert(offsetof(FxSunPosEarth, enableAnimation) == 24);
static_assert(offsetof(FxSunPosEarth, animationSpeed) == 28);

struct FxSun {
    enum SunPosType : int8_t {
        SUN_POS_TYPE_NONE = 0,
        SUN_POS_TYPE_ANGLE = 1,
        SUN_POS_TYPE_EARTH = 2,
    };

    float solarRadiusScale = 1.0f;
    SunPosType sunPosType = SUN_POS_TYPE_NONE;
    FxSunPosAngle posTypeAngle;
    FxSunPosEarth posTypeEarth;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSun) == 48);
static_assert(offsetof(FxSun, solarRadiusScale) == 0);
static_assert(offsetof(FxSun, sunPosType) == 4);
static_assert(offsetof(FxSun, posTypeAngle) == 8);
static_assert(offsetof(FxSun, posTypeEarth) == 16);

struct FxScatteringSkyNight {
    float lunarIntensityInSky = 1.2f;
    float lunarIntensityInCloud = 0.3f;
    float lunarIntensity = 1.0f;
    float skyIntensity = 0.003f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxScatteringSkyNight) == 16);
static_assert(offsetof(FxScatteringSkyNight, lunarIntensityInSky) == 0);
static_assert(offsetof(FxScatteringSkyNight, lunarIntensityInCloud) == 4);
static_assert(offsetof(FxScatteringSkyNight, lunarIntensity) == 8);
static_assert(offsetof(FxScatteringSkyNight, skyIntensity) == 12);

struct FxScatteringSky {
    float illuminanceScale = 0.1f;
    uint32_t rayleighColor = PackFxColor8(15, 34, 84, 255);
    uint32_t groundAlbedo = PackFxColor8(26, 26, 26, 255);
    bool enableScattering = false;
    float scatteringRatio = 1.0f;
    FxScatteringSkyNight night;
    bool enableLimitY = false;
    float debugSkyCubeIntensity = 1.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxScatteringSky) == 44);
static_assert(offsetof(FxScatteringSky, illuminanceScale) == 0);
static_assert(offsetof(FxScatteringSky, rayleighColor) == 4);
static_assert(offsetof(FxScatteringSky, groundAlbedo) == 8);
static_assert(offsetof(FxScatteringSky, enableScattering) == 12);
static_assert(offsetof(FxScatteringSky, scatteringRatio) == 16);
static_assert(offsetof(FxScatteringSky, night) == 20);
static_assert(offsetof(FxScatteringSky, enableLimitY) == 36);
static_assert(offsetof(FxScatteringSky, debugSkyCubeIntensity) == 40);

struct FxCloudBlendParameter {
    bool enable = false;
    float probability = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxCloudBlendParameter) == 8);
static_assert(offsetof(FxCloudBlendParameter, enable) == 0);
static_assert(offsetof(FxCloudBlendParameter, probability) == 4);

struct FxCloudParameter {
    bool enable = false;
    bool enableAnimation = false;
    float animationFrame = 0.0f;
    float animationSpeed = 1.0f;
    float animationAngle = 0.0f;
    float skyHorizonOffset = 0.0f;
    float cloudStartHeight = 0.0f;
    float cloudCoverageSpeed = 2.0f;
    float cloudTypeSpeed = 2.0f;
    float cloudWetnessSpeed = 1.0f;
    bool enableShadow = false;
    int32_t shadowCoverage = 4096;
    float shadowValueMin = 0.0f;
    FxCloudBlendParameter blendParam;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxCloudParameter) == 56);
static_assert(offsetof(FxCloudParameter, enable) == 0);
static_assert(offsetof(FxCloudParameter, enableAnimation) == 1);
static_assert(offsetof(FxCloudParameter, animationFrame) == 4);
static_assert(offsetof(FxCloudParameter, animationSpeed) == 8);
static_assert(offsetof(FxCloudParameter, animationAngle) == 12);
static_assert(offsetof(FxCloudParameter, skyHorizonOffset) == 16);
static_assert(offsetof(FxCloudParameter, cloudStartHeight) == 20);
static_assert(offsetof(FxCloudParameter, cloudCoverageSpeed) == 24);
static_assert(offsetof(FxCloudParameter, cloudTypeSpeed) == 28);
static_assert(offsetof(FxCloudParameter, cloudWetnessSpeed) == 32);
static_assert(offsetof(FxCloudParameter, enableShadow) == 36);
static_assert(offsetof(FxCloudParameter, shadowCoverage) == 40);
static_assert(offsetof(FxCloudParameter, shadowValueMin) == 44);
static_assert(offsetof(FxCloudParameter, blendParam) == 48);

struct FxCrepuscularRay {
    bool enable = false;
    float density = 0.8f;
    float decay = 0.9f;
    float weight = 0.1f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxCrepuscularRay) == 16);
static_assert(offsetof(FxCrepuscularRay, enable) == 0);
static_assert(offsetof(FxCrepuscularRay, density) == 4);
static_assert(offsetof(FxCrepuscularRay, decay) == 8);
static_assert(offsetof(FxCrepuscularRay, weight) == 12);

struct FxManualHeightFog {
    qel::math::Vector4 sunColor = {1.0f, 1.0f, 1.0f, 0.0f};
    qel::math::Vector4 ambColor = {1.0f, 1.0f, 1.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxManualHeightFog) == 32);
static_assert(offsetof(FxManualHeightFog, sunColor) == 0);
static_assert(offsetof(FxManualHeightFog, ambColor) == 16);

struct FxHeightFog {
    bool enable = false;
    float heightScale = 1.0f;
    float distanceOffset = 0.0f;
    float distanceScale = 10.0f;
    qel::math::Vector4 rayleighScale = {1.0f, 1.0f, 1.0f, 0.0f};
    qel::math::Vector4 mieScale = {1.0f, 1.0f, 1.0f, 0.0f};
    float noiseBlend = 0.0f;
    float noiseScale = 100.0f;
    float noiseDistance = 100.0f;
    float animationSpeed = 0.0f;
    float animationAngle = 0.0f;
    bool isAtmospheric = true;
    FxManualHeightFog manualFog;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxHeightFog) == 112);
static_assert(offsetof(FxHeightFog, enable) == 0);
static_assert(offsetof(FxHeightFog, heightScale) == 4);
static_assert(offsetof(FxHeightFog, distanceOffset) == 8);
static_assert(offsetof(FxHeightFog, distanceScale) == 12);
static_assert(offsetof(FxHeightFog, rayleighScale) == 16);
static_assert(offsetof(FxHeightFog, mieScale) == 32);
static_assert(offsetof(FxHeightFog, noiseBlend) == 48);
static_assert(offsetof(FxHeightFog, noiseScale) == 52);
static_assert(offsetof(FxHeightFog, noiseDistance) == 56);
static_assert(offsetof(FxHeightFog, animationSpeed) == 60);
static_assert(offsetof(FxHeightFog, animationAngle) == 64);
static_assert(offsetof(FxHeightFog, isAtmospheric) == 68);
static_assert(offsetof(FxHeightFog, manualFog) == 80);

struct FxAtmosphereParameter {
    bool enable = false;
    FxSun sunParam;
    FxScatteringSky scatteringSkyParam;
    FxCloudParameter cloudParam;
    FxCrepuscularRay crepuscularRayParam;
    FxHeightFog heightFogParam;

    FxAtmosphereParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxAtmosphereParameter) == 288);
static_assert(offsetof(FxAtmosphereParameter, enable) == 0);
static_assert(offsetof(FxAtmosphereParameter, sunParam) == 4);
static_assert(offsetof(FxAtmosphereParameter, scatteringSkyParam) == 52);
static_assert(offsetof(FxAtmosphereParameter, cloudParam) == 96);
static_assert(offsetof(FxAtmosphereParameter, crepuscularRayParam) == 152);
static_assert(offsetof(FxAtmosphereParameter, heightFogParam) == 176);

struct FxSceneEnvironmentParameter {
    float windRotationY = 0.0f;
    float windStrength = 1.0f;
    float windNoise = 1.0f;
    float windAmplitude = 1.0f;
    float windFrequencies[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool enableTreadGrass = false;
    qel::math::Vector4 grassLodDistance = {2000.0f, 1200.0f, 500.0f, 100.0f};
    bool enableHighLight = true;
    float highLightThreshold = 0.0f;
    float highLightObjectAmbientScale = 4.0f;
    float highLightObjectAlbedoHeighten = 0.08f;
    float highLightCharaAmbientScale = 4.0f;
    float highLightCharaAlbedoHeighten = 0.08f;
    float highLightCharaFalloffScale = 0.3f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSceneEnvironmentParameter) == 96);
static_assert(offsetof(FxSceneEnvironmentParameter, windRotationY) == 0);
static_assert(offsetof(FxSceneEnvironmentParameter, windStrength) == 4);
static_assert(offsetof(FxSceneEnvironmentParameter, windNoise) == 8);
static_assert(offsetof(FxSceneEnvironmentParameter, windAmplitude) == 12);
static_assert(offsetof(FxSceneEnvironmentParameter, windFrequencies) == 16);
static_assert(offsetof(FxSceneEnvironmentParameter, enableTreadGrass) == 32);
static_assert(offsetof(FxSceneEnvironmentParameter, grassLodDistance) == 48);
static_assert(offsetof(FxSceneEnvironmentParameter, enableHighLight) == 64);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightThreshold) == 68);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightObjectAmbientScale) == 72);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightObjectAlbedoHeighten) == 76);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightCharaAmbientScale) == 80);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightCharaAlbedoHeighten) == 84);
static_assert(offsetof(FxSceneEnvironmentParameter, highLightCharaFalloffScale) == 88);

struct FxDensityLodParameter {
    float lodRatio = 0.25f;
    float lodRise = 1.0f;
    float lodDecrease = 1.0f;
    float lodThreshold = 1.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDensityLodParameter) == 16);
static_assert(offsetof(FxDensityLodParameter, lodRatio) == 0);
static_assert(offsetof(FxDensityLodParameter, lodRise) == 4);
static_assert(offsetof(FxDensityLodParameter, lodDecrease) == 8);
static_assert(offsetof(FxDensityLodParameter, lodThreshold) == 12);

struct FxDensityDebugParameter {
    bool underSelect = true;
    float unit[32] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int8_t chunk[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDensityDebugParameter) == 164);
static_assert(offsetof(FxDensityDebugParameter, underSelect) == 0);
static_assert(offsetof(FxDensityDebugParameter, unit) == 4);
static_assert(offsetof(FxDensityDebugParameter, chunk) == 132);

struct FxDensityParameter {
    enum PlacementType : int8_t {
        CirclePacking = 0,
        RandomPos = 1,
        PT_COUNT = 2,
    };

    bool enable = false;
    bool precomputeEnable = false;
    bool cameraUpdate = true;
    PlacementType placement = CirclePacking;
    float placementScale = 0.25f;
    bool alphaEnable = false;
    float alphaThreshold = 0.5f;
    float alphaScale = 0.0f;
    bool complementEnable = false;
    bool disableCut = false;
    FxDensityLodParameter lodParam;
    FxDensityDebugParameter debugParam;

    FxDensityParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDensityParameter) == 204);
static_assert(offsetof(FxDensityParameter, enable) == 0);
static_assert(offsetof(FxDensityParameter, precomputeEnable) == 1);
static_assert(offsetof(FxDensityParameter, cameraUpdate) == 2);
static_assert(offsetof(FxDensityParameter, placement) == 3);
static_assert(offsetof(FxDensityParameter, placementScale) == 4);
static_assert(offsetof(FxDensityParameter, alphaEnable) == 8);
static_assert(offsetof(FxDensityParameter, alphaThreshold) == 12);
static_assert(offsetof(FxDensityParameter, alphaScale) == 16);
static_assert(offsetof(FxDensityParameter, complementEnable) == 20);
static_assert(offsetof(FxDensityParameter, disableCut) == 21);
static_assert(offsetof(FxDensityParameter, lodParam) == 24);
static_assert(offsetof(FxDensityParameter, debugParam) == 40);

struct FxCloudShadowParameter {
    bool enableShadow{};
    int32_t shadowCoverage{};
    float shadowValueMin{};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxCloudShadowParameter) == 12);
static_assert(offsetof(FxCloudShadowParameter, enableShadow) == 0);
static_assert(offsetof(FxCloudShadowParameter, shadowCoverage) == 4);
static_assert(offsetof(FxCloudShadowParameter, shadowValueMin) == 8);

struct FxDistanceFogParameter {
    bool enable{};
    qel::math::Vector4 color{};
    float intensity{};
    float nearDist{};
    float farDist{};
    float influence{};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDistanceFogParameter) == 48);
static_assert(offsetof(FxDistanceFogParameter, enable) == 0);
static_assert(offsetof(FxDistanceFogParameter, color) == 16);
static_assert(offsetof(FxDistanceFogParameter, intensity) == 32);
static_assert(offsetof(FxDistanceFogParameter, nearDist) == 36);
static_assert(offsetof(FxDistanceFogParameter, farDist) == 40);
static_assert(offsetof(FxDistanceFogParameter, influence) == 44);

struct FxHeightFogParameter {
    bool enable{};
    qel::math::Vector4 color{};
    float intensity{};
    float minHeight{};
    float maxHeight{};
    float nearDist{};
    float farDist{};
    float influence{};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxHeightFogParameter) == 64);
static_assert(offsetof(FxHeightFogParameter, enable) == 0);
static_assert(offsetof(FxHeightFogParameter, color) == 16);
static_assert(offsetof(FxHeightFogParameter, intensity) == 32);
static_assert(offsetof(FxHeightFogParameter, minHeight) == 36);
static_assert(offsetof(FxHeightFogParameter, maxHeight) == 40);
static_assert(offsetof(FxHeightFogParameter, nearDist) == 44);
static_assert(offsetof(FxHeightFogParameter, farDist) == 48);
static_assert(offsetof(FxHeightFogParameter, influence) == 52);

struct FxFogParameter {
    FxDistanceFogParameter distanceFogParam;
    FxHeightFogParameter heightFogParam;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxFogParameter) == 112);
static_assert(offsetof(FxFogParameter, distanceFogParam) == 0);
static_assert(offsetof(FxFogParameter, heightFogParam) == 48);

struct FxDensityWindParameter {
    float windDir{};
    float windPower{};
    float windLenght{};
    float windSpeed{};
    float windRalenght{};
    float windRaamp{};
    float windRalevel{};
    float windRtpower{};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDensityWindParameter) == 32);
static_assert(offsetof(FxDensityWindParameter, windDir) == 0);
static_assert(offsetof(FxDensityWindParameter, windPower) == 4);
static_assert(offsetof(FxDensityWindParameter, windLenght) == 8);
static_assert(offsetof(FxDensityWindParameter, windSpeed) == 12);
static_assert(offsetof(FxDensityWindParameter, windRalenght) == 16);
static_assert(offsetof(FxDensityWindParameter, windRaamp) == 20);
static_assert(offsetof(FxDensityWindParameter, windRalevel) == 24);
static_assert(offsetof(FxDensityWindParameter, windRtpower) == 28);

struct FxWindComputeDebugParameter {
    bool debugEnable = false;
    bool debugSpace = false;
    bool debugGlobal = false;
    bool debugSpaceAll = false;
    int32_t spaceIndex = 15;
    float spaceThreshold = 0.0f;
    float min = -1.0f;
    float max = 1.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxWindComputeDebugParameter) == 20);
static_assert(offsetof(FxWindComputeDebugParameter, debugEnable) == 0);
static_assert(offsetof(FxWindComputeDebugParameter, debugSpace) == 1);
static_assert(offsetof(FxWindComputeDebugParameter, debugGlobal) == 2);
static_assert(offsetof(FxWindComputeDebugParameter, debugSpaceAll) == 3);
static_assert(offsetof(FxWindComputeDebugParameter, spaceIndex) == 4);
static_assert(offsetof(FxWindComputeDebugParameter, spaceThreshold) == 8);
static_assert(offsetof(FxWindComputeDebugParameter, min) == 12);
static_assert(offsetof(FxWindComputeDebugParameter, max) == 16);

struct FxWindComputeParameter {
    bool enable = true;
    bool update = true;
    float timeScale = 2.0f;
    float decreaseRate = 0.95f;
    qel::math::Vector4 globalWind = {1.0f, 0.0f, 0.0f, 0.0f};
    float globalWindPower = 1.0f;
    float globalWindSpeed = 2.0f;
    float globalWindOffset = 0.0f;
    qel::math::Vector4 globalSecondWind = {0.5f, 0.0f, 0.5f, 0.0f};
    float globalSecondWindPower = 1.0f;
    float globalSecondWindSpeed = 2.0f;
    float globalSecondWindOffset = 0.0f;
    FxWindComputeDebugParameter debugParam;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxWindComputeParameter) == 96);
static_assert(offsetof(FxWindComputeParameter, enable) == 0);
static_assert(offsetof(FxWindComputeParameter, update) == 1);
static_assert(offsetof(FxWindComputeParameter, timeScale) == 4);
static_assert(offsetof(FxWindComputeParameter, decreaseRate) == 8);
static_assert(offsetof(FxWindComputeParameter, globalWind) == 16);
static_assert(offsetof(FxWindComputeParameter, globalWindPower) == 32);
static_assert(offsetof(FxWindComputeParameter, globalWindSpeed) == 36);
static_assert(offsetof(FxWindComputeParameter, globalWindOffset) == 40);
static_assert(offsetof(FxWindComputeParameter, globalSecondWind) == 48);
static_assert(offsetof(FxWindComputeParameter, globalSecondWindPower) == 64);
static_assert(offsetof(FxWindComputeParameter, globalSecondWindSpeed) == 68);
static_assert(offsetof(FxWindComputeParameter, globalSecondWindOffset) == 72);
static_assert(offsetof(FxWindComputeParameter, debugParam) == 76);

struct FxInteractionDebugParameter {
    bool enable = false;
    bool collisionEnable = false;
    float threshold = 0.01f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxInteractionDebugParameter) == 8);
static_assert(offsetof(FxInteractionDebugParameter, enable) == 0);
static_assert(offsetof(FxInteractionDebugParameter, collisionEnable) == 1);
static_assert(offsetof(FxInteractionDebugParameter, threshold) == 4);

struct FxInteractionParameter {
    bool enable = true;
    float power = 1.0f;
    float decrease = 0.05f;
    float timeScale = 1.0f;
    FxInteractionDebugParameter debug;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxInteractionParameter) == 24);
static_assert(offsetof(FxInteractionParameter, enable) == 0);
static_assert(offsetof(FxInteractionParameter, power) == 4);
static_assert(offsetof(FxInteractionParameter, decrease) == 8);
static_assert(offsetof(FxInteractionParameter, timeScale) == 12);
static_assert(offsetof(FxInteractionParameter, debug) == 16);

struct FxGpuEnvironmentParameter {
    FxInteractionParameter interaction;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxGpuEnvironmentParameter) == 24);
static_assert(offsetof(FxGpuEnvironmentParameter, interaction) == 0);

struct FxTerrainMaterialBlendingParameter {
    bool enable = false;
    float blendOffset = 0.5f;
    float blendLength = 0.5f;
    float blendPower = 1.0f;
    float blendHightPower = 0.5f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxTerrainMaterialBlendingParameter) == 20);
static_assert(offsetof(FxTerrainMaterialBlendingParameter, enable) == 0);
static_assert(offsetof(FxTerrainMaterialBlendingParameter, blendOffset) == 4);
static_assert(offsetof(FxTerrainMaterialBlendingParameter, blendLength) == 8);
static_assert(offsetof(FxTerrainMaterialBlendingParameter, blendPower) == 12);
static_assert(offsetof(FxTerrainMaterialBlendingParameter, blendHightPower) == 16);

}  // namespace rk::vadrel
