#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/fx_parameter_types.h"

namespace rk::vadrel {

// The records of the camera and image effects: bloom, exposure, tone mapping, colour
// correction, depth of field, blurs, heat haze, anti-aliasing, lens effects, the colour-vision
// filter and dynamic resolution.
// Plain values with their defaults as member initialisers; the byte layout is the one the
// reflection system reads and writes, so every size and offset is checked here.

struct FxBloomParameter {
    enum ThresholdType : int8_t {
        THRESHOLD_TYPE_BRIGHTNESS = 0,
        THRESHOLD_TYPE_LUMINANCE = 1,
        THRESHOLD_TYPE_COUNT = 2,
    };
    enum RenderTargetSize : int8_t {
        RTSIZE_ONE_FOURTH = 0,
        RTSIZE_ONE_EIGHTH = 1,
        RTSIZE_ONE_SIXTEENTH = 2,
        RTSIZE_COUNT = 3,
    };
    enum GlareType : int8_t {
        GLARE_DISABLE = 0,
        GLARE_CAMERA = 1,
        GLARE_NATURAL = 2,
        GLARE_CHEAP_LENS = 3,
        GLARE_FILTER_CROSS_SCREEN = 4,
        GLARE_FILTER_CROSS_SCREEN_SPECTRAL = 5,
        GLARE_FILTER_SNOW_CROSS = 6,
        GLARE_FILTER_SNOW_CROSS_SPECTRAL = 7,
        GLARE_FILTER_SUNNY_CROSS = 8,
        GLARE_FILTER_SUNNY_CROSS_SPECTRAL = 9,
        GLARE_CINECAM_VERTICAL_SLITS = 10,
        GLARE_CINECAM_HORIZONTAL_SLITS = 11,
        GLARE_CINECAM_ANAMORPHIC = 12,
        GLARE_COUNT = 13,
        GLARE_DEFAULT = 4,
    };

    bool enable = true;
    float bloomThreshold = 0.0f;
    float bloomMax = 25.0f;
    float bloomScale = 1.0f;
    ThresholdType thresholdType = THRESHOLD_TYPE_BRIGHTNESS;
    float starScale = 0.25f;
    int32_t ghostCount = 0;
    float ghostScale = 0.0f;
    float haloScale = 0.0f;
    float sampleRadiusScale = 1.0f;
    RenderTargetSize renderTargetSize = RTSIZE_ONE_SIXTEENTH;
    int32_t blurQuality = 2;
    GlareType glareType = GLARE_DISABLE;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxBloomParameter) == 52);
static_assert(offsetof(FxBloomParameter, enable) == 0);
static_assert(offsetof(FxBloomParameter, bloomThreshold) == 4);
static_assert(offsetof(FxBloomParameter, bloomMax) == 8);
static_assert(offsetof(FxBloomParameter, bloomScale) == 12);
static_assert(offsetof(FxBloomParameter, thresholdType) == 16);
static_assert(offsetof(FxBloomParameter, starScale) == 20);
static_assert(offsetof(FxBloomParameter, ghostCount) == 24);
static_assert(offsetof(FxBloomParameter, ghostScale) == 28);
static_assert(offsetof(FxBloomParameter, haloScale) == 32);
static_assert(offsetof(FxBloomParameter, sampleRadiusScale) == 36);
static_assert(offsetof(FxBloomParameter, renderTargetSize) == 40);
static_assert(offsetof(FxBloomParameter, blurQuality) == 44);
static_assert(offsetof(FxBloomParameter, glareType) == 48);

struct FxManualExposureParameter {
    float exposureValue = -0.9f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxManualExposureParameter) == 4);
static_assert(offsetof(FxManualExposureParameter, exposureValue) == 0);

struct FxAutoExposureParameter {
    float middleGray = 0.5f;
    float lumMax = 100000.0f;
    float lumMin = 0.1f;
    float adaptedRatio = 0.98f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxAutoExposureParameter) == 16);
static_assert(offsetof(FxAutoExposureParameter, middleGray) == 0);
static_assert(offsetof(FxAutoExposureParameter, lumMax) == 4);
static_assert(offsetof(FxAutoExposureParameter, lumMin) == 8);
static_assert(offsetof(FxAutoExposureParameter, adaptedRatio) == 12);

struct FxCameraControlParameter {
    enum Exposure : int8_t {
        EXPOSURE_MANUAL = 0,
        EXPOSURE_AUTO = 1,
    };

    Exposure exposureType = EXPOSURE_MANUAL;
    FxManualExposureParameter manualExposure;
    FxAutoExposureParameter autoExposure;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxCameraControlParameter) == 24);
static_assert(offsetof(FxCameraControlParameter, exposureType) == 0);
static_assert(offsetof(FxCameraControlParameter, manualExposure) == 4);
static_assert(offsetof(FxCameraControlParameter, autoExposure) == 8);

struct FxToneMapParameterFilmic {
    float whitePoint = 1.0f;
    float toeStrength = 13.0f;
    float linearAngle = 0.12f;
    float linearStrength = 5.0f;
    float shoulderStrength = 4.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxToneMapParameterFilmic) == 20);
static_assert(offsetof(FxToneMapParameterFilmic, whitePoint) == 0);
static_assert(offsetof(FxToneMapParameterFilmic, toeStrength) == 4);
static_assert(offsetof(FxToneMapParameterFilmic, linearAngle) == 8);
static_assert(offsetof(FxToneMapParameterFilmic, linearStrength) == 12);
static_assert(offsetof(FxToneMapParameterFilmic, shoulderStrength) == 16);

struct FxToneMapParameterGT {
    float maxDisplayBrightness = 1.0f;
    float contrast = 1.0f;
    float linearSectionStart = 0.22f;
    float linearSectionLength = 0.4f;
    float black = 1.33f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxToneMapParameterGT) == 20);
static_assert(offsetof(FxToneMapParameterGT, maxDisplayBrightness) == 0);
static_assert(offsetof(FxToneMapParameterGT, contrast) == 4);
static_assert(offsetof(FxToneMapParameterGT, linearSectionStart) == 8);
static_assert(offsetof(FxToneMapParameterGT, linearSectionLength) == 12);
static_assert(offsetof(FxToneMapParameterGT, black) == 16);

struct FxToneMapParameter {
    enum Tonemap : int8_t {
        TONEMAP_DISNEY = 0,
        TONEMAP_FILMIC = 1,
        TONEMAP_ACES = 2,
        TONEMAP_GT = 3,
    };

    Tonemap tonemapType = TONEMAP_DISNEY;
    FxToneMapParameterFilmic tonemapParamFilmic;
    FxToneMapParameterGT tonemapParamGT;
    bool updateLuminance = true;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxToneMapParameter) == 48);
static_assert(offsetof(FxToneMapParameter, tonemapType) == 0);
static_assert(offsetof(FxToneMapParameter, tonemapParamFilmic) == 4);
static_assert(offsetof(FxToneMapParameter, tonemapParamGT) == 24);
static_assert(offsetof(FxToneMapParameter, updateLuminance) == 44);

struct FxColorContrastParameter {
    enum LutIndex : int32_t {
        LUT_INDEX_DEFAULT = 0,
        LUT_INDEX_WB = 1,
        LUT_INDEX_USER_0 = 2,
        LUT_INDEX_USER_1 = 3,
        LUT_INDEX_USER_2 = 4,
        LUT_INDEX_USER_3 = 5,
        LUT_INDEX_USER_4 = 6,
        LUT_INDEX_USER_5 = 7,
        LUT_INDEX_COUNT = 8,
    };

    bool enable = false;
    float contrast = 0.5f;
    float dynamicRange = 4.0f;
    float crushShadows = 1.0f;
    float crushHilights = 0.18f;
    bool useLut = false;
    LutIndex lutIndex0 = LUT_INDEX_DEFAULT;
    LutIndex lutIndex1 = LUT_INDEX_DEFAULT;
    float blendRatio = 0.0f;
    bool useHlsCorrection = false;
    float hlsHueOffset = 0.0f;
    float hlsLightnessOffset = 0.0f;
    float hlsSaturationOffset = 0.0f;
    int32_t hlsColorOffset[3] = {0, 0, 0};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxColorContrastParameter) == 64);
static_assert(offsetof(FxColorContrastParameter, enable) == 0);
static_assert(offsetof(FxColorContrastParameter, contrast) == 4);
static_assert(offsetof(FxColorContrastParameter, dynamicRange) == 8);
static_assert(offsetof(FxColorContrastParameter, crushShadows) == 12);
static_assert(offsetof(FxColorContrastParameter, crushHilights) == 16);
static_assert(offsetof(FxColorContrastParameter, useLut) == 20);
static_assert(offsetof(FxColorContrastParameter, lutIndex0) == 24);
static_assert(offsetof(FxColorContrastParameter, lutIndex1) == 28);
static_assert(offsetof(FxColorContrastParameter, blendRatio) == 32);
static_assert(offsetof(FxColorContrastParameter, useHlsCorrection) == 36);
static_assert(offsetof(FxColorContrastParameter, hlsHueOffset) == 40);
static_assert(offsetof(FxColorContrastParameter, hlsLightnessOffset) == 44);
static_assert(offsetof(FxColorContrastParameter, hlsSaturationOffset) == 48);
static_assert(offsetof(FxColorContrastParameter, hlsColorOffset) == 52);

struct FxDOFParameter {
    enum RenderTargetSize : int32_t {
        RTSIZE_FULL_SCALE = 0,
        RTSIZE_HALF_SCALE = 1,
        RTSIZE_QUARTER_SCALE = 2,
        RTSIZE_COUNT = 3,
        RTSIZE_INVALID = 3,
    };

    bool enable = false;
    bool useFocusLookAt = true;
    float foregroundBokehMaxDepth = 0.0f;
    float foregroundBokehStartDepth = 60.0f;
    float backgroundBokehStartDepth = 200.0f;
    float backgroundBokehMaxDepth = 1000.0f;
    bool enableCircleDOF = false;
    float cocMaxRadius = 5.0f;
    float bokehRadiusScale = 0.4f;
    int32_t bokehSampleCount = 6;
    float skyFocusDistance = 0.0f;
    float bokehBias = 1.0f;
    bool drawFocalPlane = false;
    RenderTargetSize rtScale = RTSIZE_QUARTER_SCALE;
    bool enableSWA = false;
    float swaFocus = 1.0f;
    float swaFocusRange = 1.0f;
    float swaNear = 0.1f;
    float swaFar = 10.0f;
    bool enableEnhancedForeBokeh = false;
    float foreBokehScale = 1.0f;
    float foreBokehMaxLuminance = 65000.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDOFParameter) == 84);
static_assert(offsetof(FxDOFParameter, enable) == 0);
static_assert(offsetof(FxDOFParameter, useFocusLookAt) == 1);
static_assert(offsetof(FxDOFParameter, foregroundBokehMaxDepth) == 4);
static_assert(offsetof(FxDOFParameter, foregroundBokehStartDepth) == 8);
static_assert(offsetof(FxDOFParameter, backgroundBokehStartDepth) == 12);
static_assert(offsetof(FxDOFParameter, backgroundBokehMaxDepth) == 16);
static_assert(offsetof(FxDOFParameter, enableCircleDOF) == 20);
static_assert(offsetof(FxDOFParameter, cocMaxRadius) == 24);
static_assert(offsetof(FxDOFParameter, bokehRadiusScale) == 28);
static_assert(offsetof(FxDOFParameter, bokehSampleCount) == 32);
static_assert(offsetof(FxDOFParameter, skyFocusDistance) == 36);
static_assert(offsetof(FxDOFParameter, bokehBias) == 40);
static_assert(offsetof(FxDOFParameter, drawFocalPlane) == 44);
static_assert(offsetof(FxDOFParameter, rtScale) == 48);
static_assert(offsetof(FxDOFParameter, enableSWA) == 52);
static_assert(offsetof(FxDOFParameter, swaFocus) == 56);
static_assert(offsetof(FxDOFParameter, swaFocusRange) == 60);
static_assert(offsetof(FxDOFParameter, swaNear) == 64);
static_assert(offsetof(FxDOFParameter, swaFar) == 68);
static_assert(offsetof(FxDOFParameter, enableEnhancedForeBokeh) == 72);
static_assert(offsetof(FxDOFParameter, foreBokehScale) == 76);
static_assert(offsetof(FxDOFParameter, foreBokehMaxLuminance) == 80);

struct FxScreenBlurParameter {
    enum BlurType : int8_t {
        BLURTYPE_PREV_SURFACE = 0,
        BLURTYPE_RADIAL = 1,
        BLURTYPE_CAMERA = 2,
        BLURTYPE_COUNT = 3,
    };
    enum FocusType : int8_t {
        FOCUSTYPE_CENTER = 0,
        FOCUSTYPE_LOOKAT = 1,
        FOCUSTYPE_USER_SETTING = 2,
        FOCUSTYPE_COUNT = 3,
    };

    bool enable = false;
    BlurType blurType = BLURTYPE_PREV_SURFACE;
    float blurPower = 1.0f;
    FocusType focusType = FOCUSTYPE_CENTER;
    qel::math::Vector4 focusPosition = {0.0f, 0.0f, 0.0f, 0.0f};
    float focusRange = 0.2f;
    float alphaSlope = 1.0f;
    int32_t sampleNum = 4;
    bool singleDirectionOpt = false;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxScreenBlurParameter) == 48);
static_assert(offsetof(FxScreenBlurParameter, enable) == 0);
static_assert(offsetof(FxScreenBlurParameter, blurType) == 1);
static_assert(offsetof(FxScreenBlurParameter, blurPower) == 4);
static_assert(offsetof(FxScreenBlurParameter, focusType) == 8);
static_assert(offsetof(FxScreenBlurParameter, focusPosition) == 16);
static_assert(offsetof(FxScreenBlurParameter, focusRange) == 32);
static_assert(offsetof(FxScreenBlurParameter, alphaSlope) == 36);
static_assert(offsetof(FxScreenBlurParameter, sampleNum) == 40);
static_assert(offsetof(FxScreenBlurParameter, singleDirectionOpt) == 44);

struct FxHeatHazeParameter {
    bool enable = false;
    float speed = 0.01f;
    float scale = 0.01f;
    float cycle = 1.0f;
    float nearDepth = 1000.0f;
    float farDepth = 2000.0f;
    float maxHeight = 3000.0f;
    float parallaxCorrectFactor = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxHeatHazeParameter) == 32);
static_assert(offsetof(FxHeatHazeParameter, enable) == 0);
static_assert(offsetof(FxHeatHazeParameter, speed) == 4);
static_assert(offsetof(FxHeatHazeParameter, scale) == 8);
static_assert(offsetof(FxHeatHazeParameter, cycle) == 12);
static_assert(offsetof(FxHeatHazeParameter, nearDepth) == 16);
static_assert(offsetof(FxHeatHazeParameter, farDepth) == 20);
static_assert(offsetof(FxHeatHazeParameter, maxHeight) == 24);
static_assert(offsetof(FxHeatHazeParameter, parallaxCorrectFactor) == 28);

struct FxTAAParameter {
    bool enableUpscaling = false;
    float jitterScale = 1.0f;
    float mipBias = -0.8f;
    float sharpnessPower = 0.5f;
    float baseWeight = 0.1f;
    float velocityVarianceBasedWeightBias = 0.5f;
    float colorSpaceClippingScale = 1.0f;
    float colorSpaceClippingScaleForStatic = 1.0f;
    float velocityVarianceMin = 0.0f;
    float velocityVarianceMax = 0.1f;
    bool debugVisualizeVelcotiyVariance = false;
    qel::math::Vector4 debug = {0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxTAAParameter) == 64);
static_assert(offsetof(FxTAAParameter, enableUpscaling) == 0);
static_assert(offsetof(FxTAAParameter, jitterScale) == 4);
static_assert(offsetof(FxTAAParameter, mipBias) == 8);
static_assert(offsetof(FxTAAParameter, sharpnessPower) == 12);
static_assert(offsetof(FxTAAParameter, baseWeight) == 16);
static_assert(offsetof(FxTAAParameter, velocityVarianceBasedWeightBias) == 20);
static_assert(offsetof(FxTAAParameter, colorSpaceClippingScale) == 24);
static_assert(offsetof(FxTAAParameter, colorSpaceClippingScaleForStatic) == 28);
static_assert(offsetof(FxTAAParameter, velocityVarianceMin) == 32);
static_assert(offsetof(FxTAAParameter, velocityVarianceMax) == 36);
static_assert(offsetof(FxTAAParameter, debugVisualizeVelcotiyVariance) == 40);
static_assert(offsetof(FxTAAParameter, debug) == 48);

struct FxChromaticAberrationParameter {
    bool enable = false;
    float offsetR = -0.02f;
    float offsetG = -0.01f;
    float offsetB = -0.0f;
    float curve = 3.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float centerX = 0.5f;
    float centerY = 0.5f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxChromaticAberrationParameter) == 36);
static_assert(offsetof(FxChromaticAberrationParameter, enable) == 0);
static_assert(offsetof(FxChromaticAberrationParameter, offsetR) == 4);
static_assert(offsetof(FxChromaticAberrationParameter, offsetG) == 8);
static_assert(offsetof(FxChromaticAberrationParameter, offsetB) == 12);
static_assert(offsetof(FxChromaticAberrationParameter, curve) == 16);
static_assert(offsetof(FxChromaticAberrationParameter, scaleX) == 20);
static_assert(offsetof(FxChromaticAberrationParameter, scaleY) == 24);
static_assert(offsetof(FxChromaticAberrationParameter, centerX) == 28);
static_assert(offsetof(FxChromaticAberrationParameter, centerY) == 32);

struct FxVfImageCircleParameter {
    float centerX = 0.5f;
    float centerY = 0.5f;
    float scaleX = 1.7777778f;
    float scaleY = 1.0f;
    float scale = 1.0f;
    float rotation = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxVfImageCircleParameter) == 24);
static_assert(offsetof(FxVfImageCircleParameter, centerX) == 0);
static_assert(offsetof(FxVfImageCircleParameter, centerY) == 4);
static_assert(offsetof(FxVfImageCircleParameter, scaleX) == 8);
static_assert(offsetof(FxVfImageCircleParameter, scaleY) == 12);
static_assert(offsetof(FxVfImageCircleParameter, scale) == 16);
static_assert(offsetof(FxVfImageCircleParameter, rotation) == 20);

struct FxVfLineParameter {
    float centerX = 0.5f;
    float centerY = 0.5f;
    float directionX = 0.0f;
    float directionY = 1.0f;
    float rotation = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxVfLineParameter) == 20);
static_assert(offsetof(FxVfLineParameter, centerX) == 0);
static_assert(offsetof(FxVfLineParameter, centerY) == 4);
static_assert(offsetof(FxVfLineParameter, directionX) == 8);
static_assert(offsetof(FxVfLineParameter, directionY) == 12);
static_assert(offsetof(FxVfLineParameter, rotation) == 16);

struct FxVfDepthParameter {
    bool enable = false;
    float minPenumbraScale = 1.0f;
    float maxPenumbraScale = 1.0f;
    float bokehScale = 1.0f;
    float minDofOpacityScale = 1.0f;
    float maxDofOpacityScale = 1.0f;
    float minOpacityScale = 1.0f;
    float maxOpacityScale = 1.0f;
    float minOpacityDist = 1.0f;
    float maxOpacityDist = 1000.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxVfDepthParameter) == 40);
static_assert(offsetof(FxVfDepthParameter, enable) == 0);
static_assert(offsetof(FxVfDepthParameter, minPenumbraScale) == 4);
static_assert(offsetof(FxVfDepthParameter, maxPenumbraScale) == 8);
static_assert(offsetof(FxVfDepthParameter, bokehScale) == 12);
static_assert(offsetof(FxVfDepthParameter, minDofOpacityScale) == 16);
static_assert(offsetof(FxVfDepthParameter, maxDofOpacityScale) == 20);
static_assert(offsetof(FxVfDepthParameter, minOpacityScale) == 24);
static_assert(offsetof(FxVfDepthParameter, maxOpacityScale) == 28);
static_assert(offsetof(FxVfDepthParameter, minOpacityDist) == 32);
static_assert(offsetof(FxVfDepthParameter, maxOpacityDist) == 36);

struct FxVignetteParameter {
    enum GradationMode : int8_t {
        GRADATION_MODE_CIRCLE = 0,
        GRADATION_MODE_LINE = 1,
    };
    enum BlendMode : int8_t {
        BLEND_MODE_ALPHA_BLEND = 0,
        BLEND_MODE_ADD = 1,
        BLEND_MODE_MUL = 2,
        BLEND_MODE_SCREEN = 3,
        BLEND_MODE_OVERLAY = 4,
    };

    bool enable = false;
    GradationMode gradationType = GRADATION_MODE_CIRCLE;
    BlendMode blendMode = BLEND_MODE_ALPHA_BLEND;
    qel::math::Vector4 color = {0.0f, 0.0f, 0.0f, 0.0f};
    float opacity = 1.0f;
    FxVfImageCircleParameter imageCircle;
    FxVfLineParameter line;
    float penumbraScale = 0.0f;
    float intensity = 1.0f;
    FxVfDepthParameter depth;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxVignetteParameter) == 128);
static_assert(offsetof(FxVignetteParameter, enable) == 0);
static_assert(offsetof(FxVignetteParameter, gradationType) == 1);
static_assert(offsetof(FxVignetteParameter, blendMode) == 2);
static_assert(offsetof(FxVignetteParameter, color) == 16);
static_assert(offsetof(FxVignetteParameter, opacity) == 32);
static_assert(offsetof(FxVignetteParameter, imageCircle) == 36);
static_assert(offsetof(FxVignetteParameter, line) == 60);
static_assert(offsetof(FxVignetteParameter, penumbraScale) == 80);
static_assert(offsetof(FxVignetteParameter, intensity) == 84);
static_assert(offsetof(FxVignetteParameter, depth) == 88);

struct FxColorAccessibilityFilterParameter {
    enum ColorblinidSimulationType : int8_t {
        COLORBLIND_SIM_NONE = 0,
        COLORBLIND_SIM_PROTANOPIA = 1,
        COLORBLIND_SIM_DEUTERANOPIA = 2,
        COLORBLIND_SIM_TRITANOPIA = 3,
        COLORBLIND_SIM_ALL = 4,
    };

    bool enable = false;
    float daltonizeFactor = 0.0f;
    float protanopiaFactor = 0.0f;
    float deuteranopiaFactor = 0.0f;
    float tritanopiaFactor = 0.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float maskIntensity[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    ColorblinidSimulationType simulationType = COLORBLIND_SIM_NONE;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxColorAccessibilityFilterParameter) == 52);
static_assert(offsetof(FxColorAccessibilityFilterParameter, enable) == 0);
static_assert(offsetof(FxColorAccessibilityFilterParameter, daltonizeFactor) == 4);
static_assert(offsetof(FxColorAccessibilityFilterParameter, protanopiaFactor) == 8);
static_assert(offsetof(FxColorAccessibilityFilterParameter, deuteranopiaFactor) == 12);
static_assert(offsetof(FxColorAccessibilityFilterParameter, tritanopiaFactor) == 16);
static_assert(offsetof(FxColorAccessibilityFilterParameter, brightness) == 20);
static_assert(offsetof(FxColorAccessibilityFilterParameter, contrast) == 24);
static_assert(offsetof(FxColorAccessibilityFilterParameter, maskIntensity) == 28);
static_assert(offsetof(FxColorAccessibilityFilterParameter, simulationType) == 48);

struct FxDirectionalRadialBlurParameter {
    bool enable = false;
    qel::math::Vector4 center = {0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Vector4 direction = {0.0f, 0.0f, 0.0f, 0.0f};
    float blurPowerMax = 1.0f;
    float blurPowerMin = 0.2f;
    float focusRange = 0.2f;
    float alphaSlope = 1.0f;
    int32_t sampleNum = 4;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDirectionalRadialBlurParameter) == 80);
static_assert(offsetof(FxDirectionalRadialBlurParameter, enable) == 0);
static_assert(offsetof(FxDirectionalRadialBlurParameter, center) == 16);
static_assert(offsetof(FxDirectionalRadialBlurParameter, direction) == 32);
static_assert(offsetof(FxDirectionalRadialBlurParameter, blurPowerMax) == 48);
static_assert(offsetof(FxDirectionalRadialBlurParameter, blurPowerMin) == 52);
static_assert(offsetof(FxDirectionalRadialBlurParameter, focusRange) == 56);
static_assert(offsetof(FxDirectionalRadialBlurParameter, alphaSlope) == 60);
static_assert(offsetof(FxDirectionalRadialBlurParameter, sampleNum) == 64);

struct FxFXAAParameter {
    enum QualityType : int8_t {
        QUALITY_LOW = 0,
        QUALITY_MEDIUM = 1,
        QUALITY_HIGH = 2,
        QUALITY_COUNT = 3,
    };

    QualityType qualityType = QUALITY_MEDIUM;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxFXAAParameter) == 1);
static_assert(offsetof(FxFXAAParameter, qualityType) == 0);

struct FxSMAAParameter {
    enum Preset : int8_t {
        PRESET_SPEED = 0,
        PRESET_QUALITY = 1,
    };
    enum TestMode : int8_t {
        TEST_MODE_DISABLE = 0,
        TEST_MODE_1 = 1,
        TEST_MODE_2 = 2,
    };

    Preset preset = PRESET_SPEED;
    TestMode testMode = TEST_MODE_DISABLE;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSMAAParameter) == 2);
static_assert(offsetof(FxSMAAParameter, preset) == 0);
static_assert(offsetof(FxSMAAParameter, testMode) == 1);

struct FxDynamicResolutionParameter {
    enum Mode : int8_t {
        DISABLE = 0,
        ENABLE = 1,
        FIXED_RESOLUTION = 2,
    };

    Mode mode = DISABLE;
    float fixedResolutionRatio = 1.0f;
    float minResolutionRatio = 0.75f;
    float minTargetTimeDifference = -1.5f;
    float maxTargetTimeDifference = 0.5f;
    float increaseRate = 0.1f;
    float decreaseRate = 0.1f;
    float increaseMaxScaleDelta = 0.1f;
    float decreaseMaxScaleDelta = 0.1f;
    bool debugSineFluctuation = false;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDynamicResolutionParameter) == 40);
static_assert(offsetof(FxDynamicResolutionParameter, mode) == 0);
static_assert(offsetof(FxDynamicResolutionParameter, fixedResolutionRatio) == 4);
static_assert(offsetof(FxDynamicResolutionParameter, minResolutionRatio) == 8);
static_assert(offsetof(FxDynamicResolutionParameter, minTargetTimeDifference) == 12);
static_assert(offsetof(FxDynamicResolutionParameter, maxTargetTimeDifference) == 16);
static_assert(offsetof(FxDynamicResolutionParameter, increaseRate) == 20);
static_assert(offsetof(FxDynamicResolutionParameter, decreaseRate) == 24);
static_assert(offsetof(FxDynamicResolutionParameter, increaseMaxScaleDelta) == 28);
static_assert(offsetof(FxDynamicResolutionParameter, decreaseMaxScaleDelta) == 32);
static_assert(offsetof(FxDynamicResolutionParameter, debugSineFluctuation) == 36);

}  // namespace rk::vadrel
