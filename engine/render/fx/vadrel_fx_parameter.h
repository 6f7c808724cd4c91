#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/fx_atmosphere_parameters.h"
#include "engine/render/fx/fx_camera_parameters.h"
#include "engine/render/fx/fx_lighting_parameters.h"

namespace rk::vadrel {

// The top FX parameter record, one sub-record per effect family, the scene and stage
// records and the render options.
// Plain values with their defaults as member initialisers; the byte layout is the one the
// reflection system reads and writes, so every size and offset is checked here.

struct DebugScreenOption {
    enum ChannelMode : int8_t {
        CHANNELMODE_RGB = 0,
        CHANNELMODE_RRR = 1,
        CHANNELMODE_GGG = 2,
        CHANNELMODE_BBB = 3,
        CHANNELMODE_AAA = 4,
        CHANNELMODE_RG = 5,
        CHANNELMODE_BA = 6,
    };
    enum DebugScreenType : int8_t {
        DEBUG_SCREEN_GBUFFER0 = 0,
        DEBUG_SCREEN_GBUFFER1 = 1,
        DEBUG_SCREEN_GBUFFER2 = 2,
        DEBUG_SCREEN_GBUFFER3 = 3,
        DEBUG_SCREEN_DEPTHBUFFER = 4,
        DEBUG_SCREEN_CSM0 = 5,
        DEBUG_SCREEN_CSM1 = 6,
        DEBUG_SCREEN_CSM2 = 7,
        DEBUG_SCREEN_CSM3 = 8,
        DEBUG_SCREEN_HDR = 9,
        DEBUG_SCREEN_BLOOM = 10,
        DEBUG_SCREEN_RLR = 11,
        DEBUG_SCREEN_GODRAY = 12,
        DEBUG_SCREEN_SSAO = 13,
        DEBUG_SCREEN_CSM_CACHE0 = 14,
        DEBUG_SCREEN_CSM_CACHE1 = 15,
        DEBUG_SCREEN_CSM_CACHE2 = 16,
        DEBUG_SCREEN_CSM_CACHE3 = 17,
        DEBUG_SCREEN_CSM_CACHE4 = 18,
        DEBUG_SCREEN_CSM_CACHE5 = 19,
        DEBUG_SCREEN_CUSTOM0 = 20,
        DEBUG_SCREEN_CUSTOM1 = 21,
        DEBUG_SCREEN_CUSTOM2 = 22,
        DEBUG_SCREEN_CUSTOM3 = 23,
    };
    enum ErrorCheckType : int8_t {
        ERROR_CHECK_NONE = 0,
        ERROR_CHECK_NAN = 1,
        ERROR_CHECK_ALBEDO = 2,
        ERROR_CHECK_NORMAL = 3,
    };
    enum VisualizeMode : int8_t {
        DEFAULT = 0,
        HEATMAP_TYPE0 = 1,
        HEATMAP_TYPE1 = 2,
        HEATMAP_TYPE2 = 3,
        VECTOR2D_TYPE0 = 4,
        VECTOR2D_TYPE1 = 5,
        VECTOR2D_TYPE2 = 6,
    };

    bool enable = false;
    bool fullScreen = false;
    ChannelMode channelMode = CHANNELMODE_RGB;
    float min = 0.0f;
    float max = 1.0f;
    int32_t renderTargetType = -1;
    int32_t depthTargetType = -1;
    DebugScreenType screenType = DEBUG_SCREEN_GBUFFER0;
    ErrorCheckType errorCheck = ERROR_CHECK_NONE;
    VisualizeMode visualizeMode = DEFAULT;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(DebugScreenOption) == 24);
static_assert(offsetof(DebugScreenOption, enable) == 0);
static_assert(offsetof(DebugScreenOption, fullScreen) == 1);
static_assert(offsetof(DebugScreenOption, channelMode) == 2);
static_assert(offsetof(DebugScreenOption, min) == 4);
static_assert(offsetof(DebugScreenOption, max) == 8);
static_assert(offsetof(DebugScreenOption, renderTargetType) == 12);
static_assert(offsetof(DebugScreenOption, depthTargetType) == 16);
static_assert(offsetof(DebugScreenOption, screenType) == 20);
static_assert(offsetof(DebugScreenOption, errorCheck) == 21);
static_assert(offsetof(DebugScreenOption, visualizeMode) == 22);

struct GlobalUserParamOption {
    bool enable = false;
    qel::math::Vector4 value = {0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(GlobalUserParamOption) == 32);
static_assert(offsetof(GlobalUserParamOption, enable) == 0);
static_assert(offsetof(GlobalUserParamOption, value) == 16);

struct FxRenderOption {
    enum DebugViewType : int8_t {
        DEBUG_VIEW_DEFAULT = 0,
        DEBUG_VIEW_DIR_DIFFUSE = 1,
        DEBUG_VIEW_DIR_SPECULAR = 2,
        DEBUG_VIEW_AMB_DIFFUSE = 3,
        DEBUG_VIEW_AMB_SPECULAR = 4,
        DEBUG_VIEW_ONLY_IBL = 5,
        DEBUG_VIEW_ONLY_IBL_SURF_NORMAL = 6,
        DEBUG_VIEW_SHADOW = 7,
        DEBUG_VIEW_WHITE_ALBEDO = 8,
        DEBUG_VIEW_WHITE_ALBEDO_NO_AO = 9,
        DEBUG_VIEW_USER0 = 10,
        DEBUG_VIEW_USER1 = 11,
        DEBUG_VIEW_USER2 = 12,
        DEBUG_VIEW_USER3 = 13,
        DEBUG_VIEW_ALBEDO = 14,
        DEBUG_VIEW_ALBEDO_CHECK_OUTLIER = 15,
        DEBUG_VIEW_OPACITY = 16,
        DEBUG_VIEW_NORMAL = 17,
        DEBUG_VIEW_ROUGHNESS = 18,
        DEBUG_VIEW_AMBIENT = 19,
        DEBUG_VIEW_CAVITY = 20,
        DEBUG_VIEW_REFLECTANCE = 21,
        DEBUG_VIEW_METALLIC = 22,
        DEBUG_VIEW_LOCAL_LIGHT = 23,
        DEBUG_VIEW_SCATTERING_FEX = 24,
        DEBUG_VIEW_SCATTERING_LIN = 25,
        DEBUG_VIEW_SSAO = 26,
        DEBUG_VIEW_RLR = 27,
        DEBUG_VIEW_IBL_DIFFUSE = 28,
        DEBUG_VIEW_IBL_SPECULAR = 29,
        DEBUG_VIEW_ENV_BRDF = 30,
        DEBUG_VIEW_WORLD_POSITION = 31,
        DEBUG_VIEW_SHADING_MODEL_ID = 32,
        DEBUG_VIEW_IBL_CAPTURE = 33,
        DEBUG_VIEW_IBL_SKY_TERRAIN = 34,
        DEBUG_VIEW_WRITE_DEPTH_TO_ALPHA = 35,
        DEBUG_VIEW_COUNT = 36,
        DEBUG_VIEW_INVALID = 36,
    };
    enum LocalLightCullingType : int8_t {
        LOCAL_LIGHT_CULLING_TYPE_NONE = 0,
        LOCAL_LIGHT_CULLING_TYPE_CPU_TILE = 1,
        LOCAL_LIGHT_CULLING_TYPE_GPU_TILE = 2,
        LOCAL_LIGHT_CULLING_TYPE_GPU_CLUSTER = 3,
        LOCAL_LIGHT_CULLING_TYPE_COUNT = 4,
        LOCAL_LIGHT_CULLING_TYPE_DEFAULT = 0,
    };
    enum TextureViewType : int8_t {
        TEXTURE_VIEW_NONE = 0,
        TEXTURE_VIEW_DEPTH = 1,
        TEXTURE_VIEW_BLOOM_POWER = 2,
        TEXTURE_VIEW_BLOOM_BRIGHT = 3,
        TEXTURE_VIEW_BLOOM_FINAL = 4,
        TEXTURE_VIEW_GLARE = 5,
        TEXTURE_VIEW_LUMINANCE = 6,
        TEXTURE_VIEW_DOF_BOKEH = 7,
        TEXTURE_VIEW_DOF_BOKEH_NEAR = 8,
        TEXTURE_VIEW_SSAO_SOURCE = 9,
        TEXTURE_VIEW_DOWNSAMPLE = 10,
        TEXTURE_VIEW_COUNT = 11,
    };
    enum AmbientSpecularType : int8_t {
        AMBIENT_SPECULAR_NONE = 0,
        AMBIENT_SPECULAR_SG = 1,
        AMBIENT_SPECULAR_IBL = 2,
        AMBIENT_SPECULAR_BLEND = 3,
    };
    enum DebugScreenView : int8_t {
        DEBUG_SCREEN_VIEW_DEFAULT = 0,
        DEBUG_SCREEN_VIEW_ALL_ENABLE = 1,
        DEBUG_SCREEN_VIEW_ALL_DISABLE = 2,
    };

    DebugViewType debugViewType = DEBUG_VIEW_DEFAULT;
    bool clearRenderTarget = false;
    bool enableDrawCubeProbe = false;
    bool enableDirectionalLight = true;
    bool enablePointLight = true;
    bool enableEffectDeformation = true;
    LocalLightCullingType localLightCullingType = LOCAL_LIGHT_CULLING_TYPE_NONE;
    float localLightScale = 1.0f;
    float shadowIBLAttenuation = 0.7f;
    int32_t maxCubeProbe = 24;
    bool debugEnableDrawLocalLight = false;
    TextureViewType debugTextureViewType = TEXTURE_VIEW_NONE;
    bool debugEnableOutputTextureView = true;
    int32_t debugScreenshotResolutionHeight = 2880;
    float debugScreenshotDepthNear = 1.0f;
    float debugScreenshotDepthFar = 1000.0f;
    AmbientSpecularType debugAmbientSpecularType = AMBIENT_SPECULAR_SG;
    bool debugEnableSGGIVer2nd = false;
    DebugScreenOption debugScreen[16] = {
        {.screenType = DebugScreenOption::DEBUG_SCREEN_GBUFFER0},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_GBUFFER1},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_GBUFFER2},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_GBUFFER3},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_DEPTHBUFFER},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_BLOOM},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_RLR},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_SSAO},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CSM0},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CSM1},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CSM2},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CSM3},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_HDR},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_GODRAY},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CUSTOM0},
        {.screenType = DebugScreenOption::DEBUG_SCREEN_CUSTOM1},
    };
    DebugScreenView debugScreenView = DEBUG_SCREEN_VIEW_DEFAULT;
    bool enableMSAA = false;
    bool debugEnableDrawFrustumCullFrustum = false;
    bool debugEnableFixFrustumCullFrustum = false;
    int32_t debugDrawFrustumCullGroupSettingIndex = 0;
    bool debugEnableOcclusionCullingView = false;
    int32_t debugOccluderVertThreshold = 1024;
    GlobalUserParamOption globalUserParam[4];

    FxRenderOption();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxRenderOption) == 576);
static_assert(offsetof(FxRenderOption, debugViewType) == 0);
static_assert(offsetof(FxRenderOption, clearRenderTarget) == 1);
static_assert(offsetof(FxRenderOption, enableDrawCubeProbe) == 2);
static_assert(offsetof(FxRenderOption, enableDirectionalLight) == 3);
static_assert(offsetof(FxRenderOption, enablePointLight) == 4);
static_assert(offsetof(FxRenderOption, enableEffectDeformation) == 5);
static_assert(offsetof(FxRenderOption, localLightCullingType) == 6);
static_assert(offsetof(FxRenderOption, localLightScale) == 8);
static_assert(offsetof(FxRenderOption, shadowIBLAttenuation) == 12);
static_assert(offsetof(FxRenderOption, maxCubeProbe) == 16);
static_assert(offsetof(FxRenderOption, debugEnableDrawLocalLight) == 20);
static_assert(offsetof(FxRenderOption, debugTextureViewType) == 21);
static_assert(offsetof(FxRenderOption, debugEnableOutputTextureView) == 22);
static_assert(offsetof(FxRenderOption, debugScreenshotResolutionHeight) == 24);
static_assert(offsetof(FxRenderOption, debugScreenshotDepthNear) == 28);
static_assert(offsetof(FxRenderOption, debugScreenshotDepthFar) == 32);
static_assert(offsetof(FxRenderOption, debugAmbientSpecularType) == 36);
static_assert(offsetof(FxRenderOption, debugEnableSGGIVer2nd) == 37);
static_assert(offsetof(FxRenderOption, debugScreen) == 40);
static_assert(offsetof(FxRenderOption, debugScreenView) == 424);
static_assert(offsetof(FxRenderOption, enableMSAA) == 425);
static_assert(offsetof(FxRenderOption, debugEnableDrawFrustumCullFrustum) == 426);
static_assert(offsetof(FxRenderOption, debugEnableFixFrustumCullFrustum) == 427);
static_assert(offsetof(FxRenderOption, debugDrawFrustumCullGroupSettingIndex) == 428);
static_assert(offsetof(FxRenderOption, debugEnableOcclusionCullingView) == 432);
static_assert(offsetof(FxRenderOption, debugOccluderVertThreshold) == 436);
static_assert(offsetof(FxRenderOption, globalUserParam) == 448);

struct VadrelFxParameter {
    FxRenderOption renderOption;
    FxSGGIParameter sggi;
    FxRLRParameter rlr;
    FxPlanarReflectionParameter planarReflection;
    FxBloomParameter bloom;
    FxCameraControlParameter cameraControl;
    FxToneMapParameter tonemap;
    FxColorContrastParameter colorContrast;
    FxLightScatteringParameter lightscattering;
    FxDOFParameter dof;
    FxShadowMapParameter shadowmap;
    FxSSAOParameter ssao;
    FxSHLightFieldParameter shlightfield;
    FxScreenBlurParameter blur;
    FxOcclusionCapsuleParameter occlusionCapsule;
    FxEffectParameter effect;
    FxScreenSpaceGodrayParameter ssGodray;
    FxGodrayParameter godray;
    FxHeatHazeParameter heatHaze;
    FxAtmosphereParameter atmosphere;
    FxSceneEnvironmentParameter sceneEnv;
    FxTAAParameter taa;
    FxLODParameter lod;
    FxDensityParameter density;
    FxChromaticAberrationParameter chromaticAberration;
    FxVignetteParameter vignette;
    FxColorAccessibilityFilterParameter colorAccessibility;

    VadrelFxParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(VadrelFxParameter) == 3152);
static_assert(offsetof(VadrelFxParameter, renderOption) == 0);
static_assert(offsetof(VadrelFxParameter, sggi) == 576);
static_assert(offsetof(VadrelFxParameter, rlr) == 596);
static_assert(offsetof(VadrelFxParameter, planarReflection) == 640);
static_assert(offsetof(VadrelFxParameter, bloom) == 688);
static_assert(offsetof(VadrelFxParameter, cameraControl) == 740);
static_assert(offsetof(VadrelFxParameter, tonemap) == 764);
static_assert(offsetof(VadrelFxParameter, colorContrast) == 812);
static_assert(offsetof(VadrelFxParameter, lightscattering) == 880);
static_assert(offsetof(VadrelFxParameter, dof) == 976);
static_assert(offsetof(VadrelFxParameter, shadowmap) == 1072);
static_assert(offsetof(VadrelFxParameter, ssao) == 1392);
static_assert(offsetof(VadrelFxParameter, shlightfield) == 1504);
static_assert(offsetof(VadrelFxParameter, blur) == 1552);
static_assert(offsetof(VadrelFxParameter, occlusionCapsule) == 1600);
static_assert(offsetof(VadrelFxParameter, effect) == 1744);
static_assert(offsetof(VadrelFxParameter, ssGodray) == 1840);
static_assert(offsetof(VadrelFxParameter, godray) == 1904);
static_assert(offsetof(VadrelFxParameter, heatHaze) == 2096);
static_assert(offsetof(VadrelFxParameter, atmosphere) == 2128);
static_assert(offsetof(VadrelFxParameter, sceneEnv) == 2416);
static_assert(offsetof(VadrelFxParameter, taa) == 2512);
static_assert(offsetof(VadrelFxParameter, lod) == 2576);
static_assert(offsetof(VadrelFxParameter, density) == 2708);
static_assert(offsetof(VadrelFxParameter, chromaticAberration) == 2912);
static_assert(offsetof(VadrelFxParameter, vignette) == 2960);
static_assert(offsetof(VadrelFxParameter, colorAccessibility) == 3088);

struct FxRenderTargetSetting {
    enum BloomRenderTargetSize : int8_t {
        BLOOM_RTSIZE_ONE_FOURTH = 0,
        BLOOM_RTSIZE_ONE_EIGHTH = 1,
        BLOOM_RTSIZE_ONE_SIXTEENTH = 2,
        BLOOM_RTSIZE_COUNT = 3,
    };
    enum DOFRenderTargetSize : int32_t {
        DOF_RTSIZE_FULL_SCALE = 0,
        DOF_RTSIZE_HALF_SCALE = 1,
        DOF_RTSIZE_QUARTER_SCALE = 2,
        DOF_RTSIZE_COUNT = 3,
        DOF_RTSIZE_INVALID = 3,
    };

    BloomRenderTargetSize bloomRenderTargetScale = BLOOM_RTSIZE_ONE_SIXTEENTH;
    DOFRenderTargetSize dofRenderTargetScale = DOF_RTSIZE_QUARTER_SCALE;
    int32_t shadowMapWidth = 1024;
    int32_t shadowMapHeight = 1024;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxRenderTargetSetting) == 16);
static_assert(offsetof(FxRenderTargetSetting, bloomRenderTargetScale) == 0);
static_assert(offsetof(FxRenderTargetSetting, dofRenderTargetScale) == 4);
static_assert(offsetof(FxRenderTargetSetting, shadowMapWidth) == 8);
static_assert(offsetof(FxRenderTargetSetting, shadowMapHeight) == 12);

struct FxAntiAliasing {
    enum AntiAliasingType : int8_t {
        AATYPE_NONE = 0,
        AATYPE_TAA = 1,
        AATYPE_FXAA = 2,
        AATYPE_SMAA = 3,
        AATYPE_LAST = 4,
    };

    AntiAliasingType aaType = AATYPE_NONE;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxAntiAliasing) == 1);
static_assert(offsetof(FxAntiAliasing, aaType) == 0);

struct FxDetailParameter {
    float detailDistance = 150.0f;
    float detailFadeRange = 30.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxDetailParameter) == 8);
static_assert(offsetof(FxDetailParameter, detailDistance) == 0);
static_assert(offsetof(FxDetailParameter, detailFadeRange) == 4);

struct VadrelFxSceneConfig {
    FxRenderTargetSetting rendertarget;
    FxAntiAliasing antialiasing;
    FxDetailParameter detail;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(VadrelFxSceneConfig) == 28);
static_assert(offsetof(VadrelFxSceneConfig, rendertarget) == 0);
static_assert(offsetof(VadrelFxSceneConfig, antialiasing) == 16);
static_assert(offsetof(VadrelFxSceneConfig, detail) == 20);

struct StageCommonParameter {
    float deadline = -10.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageCommonParameter) == 4);
static_assert(offsetof(StageCommonParameter, deadline) == 0);

struct StageCameraParameter {
    float zNear = 0.2f;
    float zFar = 10000.0f;
    float fovy = 45.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageCameraParameter) == 12);
static_assert(offsetof(StageCameraParameter, zNear) == 0);
static_assert(offsetof(StageCameraParameter, zFar) == 4);
static_assert(offsetof(StageCameraParameter, fovy) == 8);

struct StageTerrainPrecisionParameter {
    float heightRange = 1000.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageTerrainPrecisionParameter) == 4);
static_assert(offsetof(StageTerrainPrecisionParameter, heightRange) == 0);

struct StageTerrainMaterialParameter {
    float uvScaleDetail = 1000.0f;
    float uvScaleBase = 50.0f;
    float detailDistance = 20.0f;
    float detailFadeRange = 12.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageTerrainMaterialParameter) == 16);
static_assert(offsetof(StageTerrainMaterialParameter, uvScaleDetail) == 0);
static_assert(offsetof(StageTerrainMaterialParameter, uvScaleBase) == 4);
static_assert(offsetof(StageTerrainMaterialParameter, detailDistance) == 8);
static_assert(offsetof(StageTerrainMaterialParameter, detailFadeRange) == 12);

struct StageTerrainParameter {
    bool useHeightMapTerrain = false;
    bool useHalfPrecision = false;
    StageTerrainPrecisionParameter precision;
    int32_t worldSize = 4096;
    float heightScale = 0.1f;
    float smallestCellSize = 0.01f;
    StageTerrainMaterialParameter material;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageTerrainParameter) == 36);
static_assert(offsetof(StageTerrainParameter, useHeightMapTerrain) == 0);
static_assert(offsetof(StageTerrainParameter, useHalfPrecision) == 1);
static_assert(offsetof(StageTerrainParameter, precision) == 4);
static_assert(offsetof(StageTerrainParameter, worldSize) == 8);
static_assert(offsetof(StageTerrainParameter, heightScale) == 12);
static_assert(offsetof(StageTerrainParameter, smallestCellSize) == 16);
static_assert(offsetof(StageTerrainParameter, material) == 20);

struct StageConfig {
    StageCommonParameter common;
    StageCameraParameter camera;
    StageTerrainParameter terrain;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(StageConfig) == 52);
static_assert(offsetof(StageConfig, common) == 0);
static_assert(offsetof(StageConfig, camera) == 4);
static_assert(offsetof(StageConfig, terrain) == 16);

struct VadrelFxSceneData {
    VadrelFxSceneConfig config;
    VadrelFxParameter items[16];
    StageConfig stageConfig;

    VadrelFxSceneData();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(VadrelFxSceneData) == 50528);
static_assert(offsetof(VadrelFxSceneData, config) == 0);
static_assert(offsetof(VadrelFxSceneData, items) == 32);
static_assert(offsetof(VadrelFxSceneData, stageConfig) == 50464);

}  // namespace rk::vadrel
