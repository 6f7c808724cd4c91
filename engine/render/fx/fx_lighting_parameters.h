#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/fx_parameter_types.h"

namespace rk::vadrel {

// The records that steer lighting, shadows, ambient occlusion, reflections and volumetric
// light.
// Plain values with their defaults as member initialisers; the byte layout is the one the
// reflection system reads and writes, so every size and offset is checked here.

struct FxSGGIParameter {
    float sgStartSmoothness = 0.7f;
    float sgEndSmoothness = 0.3f;
    float doStartSmoothness = 0.7f;
    float doEndSmoothness = 0.3f;
    float doOffset = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSGGIParameter) == 20);
static_assert(offsetof(FxSGGIParameter, sgStartSmoothness) == 0);
static_assert(offsetof(FxSGGIParameter, sgEndSmoothness) == 4);
static_assert(offsetof(FxSGGIParameter, doStartSmoothness) == 8);
static_assert(offsetof(FxSGGIParameter, doEndSmoothness) == 12);
static_assert(offsetof(FxSGGIParameter, doOffset) == 16);

struct FxRLRParameter {
    bool enable = false;
    bool traceSky = false;
    bool useTrans = false;
    float rayMarchingCount = 64.0f;
    float planeNormalDist = 2000.0f;
    float traceThreshold = 0.05f;
    float resolveReproj = 0.5f;
    float overrideRatio = 1.0f;
    float maxRoughness = 1.0f;
    float roughnessLevel = 3.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxRLRParameter) == 32);
static_assert(offsetof(FxRLRParameter, enable) == 0);
static_assert(offsetof(FxRLRParameter, traceSky) == 1);
static_assert(offsetof(FxRLRParameter, useTrans) == 2);
static_assert(offsetof(FxRLRParameter, rayMarchingCount) == 4);
static_assert(offsetof(FxRLRParameter, planeNormalDist) == 8);
static_assert(offsetof(FxRLRParameter, traceThreshold) == 12);
static_assert(offsetof(FxRLRParameter, resolveReproj) == 16);
static_assert(offsetof(FxRLRParameter, overrideRatio) == 20);
static_assert(offsetof(FxRLRParameter, maxRoughness) == 24);
static_assert(offsetof(FxRLRParameter, roughnessLevel) == 28);

struct FxPlanarReflectionParameter {
    bool enable = false;
    qel::math::Vector4 plane = {0.0f, 1.0f, 0.0f, 0.0f};
    uint32_t width = 1280u;
    uint32_t height = 720u;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxPlanarReflectionParameter) == 48);
static_assert(offsetof(FxPlanarReflectionParameter, enable) == 0);
static_assert(offsetof(FxPlanarReflectionParameter, plane) == 16);
static_assert(offsetof(FxPlanarReflectionParameter, width) == 32);
static_assert(offsetof(FxPlanarReflectionParameter, height) == 36);

struct FxShadowMapParameter {
    enum ShadowRenderingType : int8_t {
        SHADOW_RENDERING_TYPE_SHADOW_MAP = 0,
        SHADOW_RENDERING_TYPE_PLANAR_PROJECTION = 1,
        SHADOW_RENDERING_TYPE_PLANAR_PROJECTION_SHADOW_MAP = 2,
        SHADOW_RENDERING_TYPE_MULTI_SHADOW_MAP = 3,
        SHADOW_RENDERING_TYPE_COUNT = 4,
    };
    enum ShadowFilter : int8_t {
        SHADOW_FILTER_POINT = 0,
        SHADOW_FILTER_PCF = 1,
        SHADOW_FILTER_ESM = 2,
        SHADOW_FILTER_MSM = 3,
        SHADOW_FILTER_VSM_POINT = 4,
        SHADOW_FILTER_VSM_LINEAR = 5,
        SHADOW_FILTER_VSM_ANISO_2 = 6,
        SHADOW_FILTER_VSM_ANISO_4 = 7,
        SHADOW_FILTER_VSM_ANISO_8 = 8,
        SHADOW_FILTER_VSM_ANISO_16 = 9,
        SHADOW_FILTER_COUNT = 10,
        SHADOW_FILTER_VSM_FIRST = 4,
        SHADOW_FILTER_VSM_LAST = 9,
    };
    enum ShadowRangeType : int8_t {
        SHADOW_RANGE_TYPE_CAMERA_LOOKAT = 0,
        SHADOW_RANGE_TYPE_POSITION_MANUAL = 1,
        SHADOW_RANGE_TYPE_FULL_MANUAL = 2,
        SHADOW_RANGE_TYPE_COUNT = 3,
        SHADOW_RANGE_TYPE_DEFAULT = 0,
    };
    enum FitProjection : int8_t {
        FIT_PROJECTION_TO_CASCADES = 0,
        FIT_PROJECTION_TO_SCENE = 1,
    };
    enum FitNearFar : int8_t {
        FIT_NEARFAR_ZERO_ONE = 0,
        FIT_NEARFAR_AABB = 1,
        FIT_NEARFAR_SCENE_AABB = 2,
    };
    enum PartitionType : int8_t {
        PARTITION_PSSM = 0,
        PARTITION_MANUAL = 1,
    };

    ShadowRenderingType renderingType = SHADOW_RENDERING_TYPE_SHADOW_MAP;
    bool enable = true;
    ShadowFilter shadowFilter = SHADOW_FILTER_PCF;
    ShadowRangeType shadowRangeType = SHADOW_RANGE_TYPE_CAMERA_LOOKAT;
    FitProjection fitProjection = FIT_PROJECTION_TO_SCENE;
    FitNearFar fitNearFar = FIT_NEARFAR_SCENE_AABB;
    PartitionType partitionType = PARTITION_PSSM;
    float sceneRange = 200.0f;
    float sceneCenter[3] = {0.0f, 0.0f, 0.0f};
    float manualLightPos[3] = {0.0f, 0.0f, 0.0f};
    float pssmLambda = 1.0f;
    float cascadeOffset = 0.0f;
    int32_t cascadeLevel = 1;
    float cascadeSplits[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float cascadeBias[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float bias = 0.0f;
    float offset = 0.0f;
    float normalBias = 0.0f;
    int32_t width = 512;
    int32_t height = 512;
    int32_t blurQuality = 0;
    int32_t blurSize = 0;
    float fadeoutDistance = 100.0f;
    float cascadeTransitionfadeDistance = 0.0f;
    bool enableCSMCache = false;
    float csmCacheMaxHeight = 100.0f;
    float csmCacheMinHeight = -10.0f;
    int32_t csmCacheMaxRenderPass = 1;
    float csmCacheFixedFovy = -1.0f;
    float csmCacheLightDirectionThreshold = 0.0f;
    int32_t csmCacheFramesToRender[3] = {1, 1, 1};
    qel::math::Matrix44 shadowCameraViewMatrix = kFxIdentityMatrix;
    qel::math::Matrix44 shadowCameraProjectionMatrix = kFxIdentityMatrix;
    float shadowCameraNearDepth = 2.0f;
    float shadowCameraFarDepth = 1000.0f;
    float shadowCameraLookAtDepth = 200.0f;
    bool enableBackFaceShadow = false;
    bool enableShadowCamera = false;
    bool enableDrawSceneAABB = false;
    bool enableDrawShadowFrustum = false;
    bool enableDrawCascade = false;
    bool enableDrawCameraFrustum = false;
    bool enableDrawCSMCache = false;
    bool enableClearOnCSMCacheIsInvalidated = false;
    bool enablePauseCamera = false;

    FxShadowMapParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxShadowMapParameter) == 320);
static_assert(offsetof(FxShadowMapParameter, renderingType) == 0);
static_assert(offsetof(FxShadowMapParameter, enable) == 1);
static_assert(offsetof(FxShadowMapParameter, shadowFilter) == 2);
static_assert(offsetof(FxShadowMapParameter, shadowRangeType) == 3);
static_assert(offsetof(FxShadowMapParameter, fitProjection) == 4);
static_assert(offsetof(FxShadowMapParameter, fitNearFar) == 5);
static_assert(offsetof(FxShadowMapParameter, partitionType) == 6);
static_assert(offsetof(FxShadowMapParameter, sceneRange) == 8);
static_assert(offsetof(FxShadowMapParameter, sceneCenter) == 12);
static_assert(offsetof(FxShadowMapParameter, manualLightPos) == 24);
static_assert(offsetof(FxShadowMapParameter, pssmLambda) == 36);
static_assert(offsetof(FxShadowMapParameter, cascadeOffset) == 40);
static_assert(offsetof(FxShadowMapParameter, cascadeLevel) == 44);
static_assert(offsetof(FxShadowMapParameter, cascadeSplits) == 48);
static_assert(offsetof(FxShadowMapParameter, cascadeBias) == 64);
static_assert(offsetof(FxShadowMapParameter, bias) == 80);
static_assert(offsetof(FxShadowMapParameter, offset) == 84);
static_assert(offsetof(FxShadowMapParameter, normalBias) == 88);
static_assert(offsetof(FxShadowMapParameter, width) == 92);
static_assert(offsetof(FxShadowMapParameter, height) == 96);
static_assert(offsetof(FxShadowMapParameter, blurQuality) == 100);
static_assert(offsetof(FxShadowMapParameter, blurSize) == 104);
static_assert(offsetof(FxShadowMapParameter, fadeoutDistance) == 108);
static_assert(offsetof(FxShadowMapParameter, cascadeTransitionfadeDistance) == 112);
static_assert(offsetof(FxShadowMapParameter, enableCSMCache) == 116);
static_assert(offsetof(FxShadowMapParameter, csmCacheMaxHeight) == 120);
static_assert(offsetof(FxShadowMapParameter, csmCacheMinHeight) == 124);
static_assert(offsetof(FxShadowMapParameter, csmCacheMaxRenderPass) == 128);
static_assert(offsetof(FxShadowMapParameter, csmCacheFixedFovy) == 132);
static_assert(offsetof(FxShadowMapParameter, csmCacheLightDirectionThreshold) == 136);
static_assert(offsetof(FxShadowMapParameter, csmCacheFramesToRender) == 140);
static_assert(offsetof(FxShadowMapParameter, shadowCameraViewMatrix) == 160);
static_assert(offsetof(FxShadowMapParameter, shadowCameraProjectionMatrix) == 224);
static_assert(offsetof(FxShadowMapParameter, shadowCameraNearDepth) == 288);
static_assert(offsetof(FxShadowMapParameter, shadowCameraFarDepth) == 292);
static_assert(offsetof(FxShadowMapParameter, shadowCameraLookAtDepth) == 296);
static_assert(offsetof(FxShadowMapParameter, enableBackFaceShadow) == 300);
static_assert(offsetof(FxShadowMapParameter, enableShadowCamera) == 301);
static_assert(offsetof(FxShadowMapParameter, enableDrawSceneAABB) == 302);
static_assert(offsetof(FxShadowMapParameter, enableDrawShadowFrustum) == 303);
static_assert(offsetof(FxShadowMapParameter, enableDrawCascade) == 304);
static_assert(offsetof(FxShadowMapParameter, enableDrawCameraFrustum) == 305);
static_assert(offsetof(FxShadowMapParameter, enableDrawCSMCache) == 306);
static_assert(offsetof(FxShadowMapParameter, enableClearOnCSMCacheIsInvalidated) == 307);
static_assert(offsetof(FxShadowMapParameter, enablePauseCamera) == 308);

struct FxSSAO_Parameter {
    float intensity = 1.0f;
    float radius = 200.0f;
    float fadeoutDistance = 8000.0f;
    float fadeoutRadius = 5000.0f;
    float power = 2.0f;
    float bias = 3.0f;
    float occlusionDistance = 10.0f;
    float directLightingInfluence = 0.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSSAO_Parameter) == 32);
static_assert(offsetof(FxSSAO_Parameter, intensity) == 0);
static_assert(offsetof(FxSSAO_Parameter, radius) == 4);
static_assert(offsetof(FxSSAO_Parameter, fadeoutDistance) == 8);
static_assert(offsetof(FxSSAO_Parameter, fadeoutRadius) == 12);
static_assert(offsetof(FxSSAO_Parameter, power) == 16);
static_assert(offsetof(FxSSAO_Parameter, bias) == 20);
static_assert(offsetof(FxSSAO_Parameter, occlusionDistance) == 24);
static_assert(offsetof(FxSSAO_Parameter, directLightingInfluence) == 28);

struct FxHBAO_Parameter {
    float hbaoPower = 1.0f;
    float hbaoBias = 0.723599f;
    float hbaoRadius = 0.15f;
    float hbaoFalloff = 0.5f;
    float hbaoSteps = 4.0f;
    float hbaoGitter = 0.1f;
    int8_t hbaoRaycount = 8;
    bool hbaoGiMaskEnable = false;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxHBAO_Parameter) == 28);
static_assert(offsetof(FxHBAO_Parameter, hbaoPower) == 0);
static_assert(offsetof(FxHBAO_Parameter, hbaoBias) == 4);
static_assert(offsetof(FxHBAO_Parameter, hbaoRadius) == 8);
static_assert(offsetof(FxHBAO_Parameter, hbaoFalloff) == 12);
static_assert(offsetof(FxHBAO_Parameter, hbaoSteps) == 16);
static_assert(offsetof(FxHBAO_Parameter, hbaoGitter) == 20);
static_assert(offsetof(FxHBAO_Parameter, hbaoRaycount) == 24);
static_assert(offsetof(FxHBAO_Parameter, hbaoGiMaskEnable) == 25);

struct FxSSS_Parameter {
    float sssRayLength = 0.01f;
    int8_t sssRaycount = 16;
    float sssBias = 1.0f;
    float sssIntensity = 2.0f;
    float sssDepthMin = 0.01f;
    float sssDepthMax = 0.2f;
    float sssLightDistance = 100000.0f;
    float sssThickness = 0.025f;
    bool sssGiMaskEnable = false;
    float sssLimit = 1024.0f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSSS_Parameter) == 40);
static_assert(offsetof(FxSSS_Parameter, sssRayLength) == 0);
static_assert(offsetof(FxSSS_Parameter, sssRaycount) == 4);
static_assert(offsetof(FxSSS_Parameter, sssBias) == 8);
static_assert(offsetof(FxSSS_Parameter, sssIntensity) == 12);
static_assert(offsetof(FxSSS_Parameter, sssDepthMin) == 16);
static_assert(offsetof(FxSSS_Parameter, sssDepthMax) == 20);
static_assert(offsetof(FxSSS_Parameter, sssLightDistance) == 24);
static_assert(offsetof(FxSSS_Parameter, sssThickness) == 28);
static_assert(offsetof(FxSSS_Parameter, sssGiMaskEnable) == 32);
static_assert(offsetof(FxSSS_Parameter, sssLimit) == 36);

struct FxSSAOParameter {
    enum SSAOType : int8_t {
        SSAO = 0,
        HBAO = 1,
        HBAO_SSS = 2,
        SSS = 3,
        TYPE_COUNT = 4,
    };
    enum RenderTargetSize : int8_t {
        RTSIZE_SAME_AS_FRAMEBUFFER = 0,
        RTSIZE_ONE_SECOND = 1,
        RTSIZE_ONE_FORTH = 2,
        RTSIZE_COUNT = 3,
    };
    enum BLURType : int8_t {
        None = 1,
        Gauss2x2 = 2,
        Gauss3x3 = 3,
        Gauss4x4 = 4,
        Gauss5x5 = 5,
        Gauss6x6 = 6,
        Gauss7x7 = 7,
        Gauss8x8 = 8,
        Gauss9x9 = 9,
        BLUR_COUNT = 10,
    };

    bool enable = false;
    SSAOType postType = SSAO;
    RenderTargetSize renderTargetSize = RTSIZE_ONE_SECOND;
    BLURType blurStep = Gauss4x4;
    FxSSAO_Parameter ssaoParam;
    FxHBAO_Parameter hbaoParam;
    FxSSS_Parameter sssParam;

    FxSSAOParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSSAOParameter) == 104);
static_assert(offsetof(FxSSAOParameter, enable) == 0);
static_assert(offsetof(FxSSAOParameter, postType) == 1);
static_assert(offsetof(FxSSAOParameter, renderTargetSize) == 2);
static_assert(offsetof(FxSSAOParameter, blurStep) == 3);
static_assert(offsetof(FxSSAOParameter, ssaoParam) == 4);
static_assert(offsetof(FxSSAOParameter, hbaoParam) == 36);
static_assert(offsetof(FxSSAOParameter, sssParam) == 64);

struct FxSHLightFieldParameter {
    enum DebugDrawType : int8_t {
        DEBUG_DRAW_NONE = 0,
        DEBUG_DRAW_ONLY_ENABLED = 1,
        DEBUG_DRAW_ALL = 2,
    };

    bool enable = true;
    DebugDrawType debugDrawType = DEBUG_DRAW_NONE;
    bool showSkyVisibility = false;
    float debugProbeSize = 1.0f;
    qel::math::Vector4 multiplyColorUp = {1.0f, 1.0f, 1.0f, 0.0f};
    qel::math::Vector4 multiplyColorDown = {1.0f, 1.0f, 1.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxSHLightFieldParameter) == 48);
static_assert(offsetof(FxSHLightFieldParameter, enable) == 0);
static_assert(offsetof(FxSHLightFieldParameter, debugDrawType) == 1);
static_assert(offsetof(FxSHLightFieldParameter, showSkyVisibility) == 2);
static_assert(offsetof(FxSHLightFieldParameter, debugProbeSize) == 4);
static_assert(offsetof(FxSHLightFieldParameter, multiplyColorUp) == 16);
static_assert(offsetof(FxSHLightFieldParameter, multiplyColorDown) == 32);

struct FxOcclusionCapsuleParameter {
    enum CullingType : int8_t {
        OCCLUSION_CAPSULE_CULLING_TYPE_NONE = 0,
        OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE = 1,
    };

    bool enable = false;
    CullingType cullingType = OCCLUSION_CAPSULE_CULLING_TYPE_GPU_TILE;
    bool enableOcclusion = true;
    uint32_t occlusionColor = PackFxColor8(0, 0, 0, 255);
    float occlusionPower = 1.0f;
    bool enableSpecularOcclusion = false;
    float specularOcclusionAlpha = 0.0f;
    float specularOcclusionPower = 1.0f;
    float specularOcclusionConeAngle = 45.0f;
    bool enableShadow = false;
    uint32_t shadowColor = PackFxColor8(0, 0, 0, 255);
    float shadowPower = 1.0f;
    float shadowConeAngle = 30.0f;
    float cullingDistance = 10.0f;
    bool enableManualLight = false;
    int32_t manualLightCount = 0;
    qel::math::Vector4 manualLightPos[4] = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    bool debugDraw = false;

    FxOcclusionCapsuleParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxOcclusionCapsuleParameter) == 144);
static_assert(offsetof(FxOcclusionCapsuleParameter, enable) == 0);
static_assert(offsetof(FxOcclusionCapsuleParameter, cullingType) == 1);
static_assert(offsetof(FxOcclusionCapsuleParameter, enableOcclusion) == 2);
static_assert(offsetof(FxOcclusionCapsuleParameter, occlusionColor) == 4);
static_assert(offsetof(FxOcclusionCapsuleParameter, occlusionPower) == 8);
static_assert(offsetof(FxOcclusionCapsuleParameter, enableSpecularOcclusion) == 12);
static_assert(offsetof(FxOcclusionCapsuleParameter, specularOcclusionAlpha) == 16);
static_assert(offsetof(FxOcclusionCapsuleParameter, specularOcclusionPower) == 20);
static_assert(offsetof(FxOcclusionCapsuleParameter, specularOcclusionConeAngle) == 24);
static_assert(offsetof(FxOcclusionCapsuleParameter, enableShadow) == 28);
static_assert(offsetof(FxOcclusionCapsuleParameter, shadowColor) == 32);
static_assert(offsetof(FxOcclusionCapsuleParameter, shadowPower) == 36);
static_assert(offsetof(FxOcclusionCapsuleParameter, shadowConeAngle) == 40);
static_assert(offsetof(FxOcclusionCapsuleParameter, cullingDistance) == 44);
static_assert(offsetof(FxOcclusionCapsuleParameter, enableManualLight) == 48);
static_assert(offsetof(FxOcclusionCapsuleParameter, manualLightCount) == 52);
static_assert(offsetof(FxOcclusionCapsuleParameter, manualLightPos) == 64);
static_assert(offsetof(FxOcclusionCapsuleParameter, debugDraw) == 128);

struct FxEffectParameter {
    float lightFieldColorCoefficient = 1.0f;
    float invTonemapCoefficient = 1.0f;
    qel::math::Vector4 shadowColor = {0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Vector4 directionalLightOverwrite = {0.0f, 0.0f, 0.0f, 0.0f};
    float directionalLightIntensityOverwrite = 1.0f;
    bool overwriteDirectionalLight = false;
    float localLightIntensityScale = 1.0f;
    float lodDistances[8] = {0.0f, 100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 600.0f, 700.0f};
    bool enableVisualizeOverdraw = false;
    bool renderWireframe = false;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxEffectParameter) == 96);
static_assert(offsetof(FxEffectParameter, lightFieldColorCoefficient) == 0);
static_assert(offsetof(FxEffectParameter, invTonemapCoefficient) == 4);
static_assert(offsetof(FxEffectParameter, shadowColor) == 16);
static_assert(offsetof(FxEffectParameter, directionalLightOverwrite) == 32);
static_assert(offsetof(FxEffectParameter, directionalLightIntensityOverwrite) == 48);
static_assert(offsetof(FxEffectParameter, overwriteDirectionalLight) == 52);
static_assert(offsetof(FxEffectParameter, localLightIntensityScale) == 56);
static_assert(offsetof(FxEffectParameter, lodDistances) == 60);
static_assert(offsetof(FxEffectParameter, enableVisualizeOverdraw) == 92);
static_assert(offsetof(FxEffectParameter, renderWireframe) == 93);

struct FxScreenSpaceGodrayParameter {
    bool enable = false;
    float rayMarchingCount = 16.0f;
    float density = 0.6f;
    float decay = 0.98f;
    float threshold = 0.0f;
    float lumMax = 25.0f;
    float intensity = 1.0f;
    bool enableDither = false;
    qel::math::Vector4 lightPos = {0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Vector4 lightDir = {0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxScreenSpaceGodrayParameter) == 64);
static_assert(offsetof(FxScreenSpaceGodrayParameter, enable) == 0);
static_assert(offsetof(FxScreenSpaceGodrayParameter, rayMarchingCount) == 4);
static_assert(offsetof(FxScreenSpaceGodrayParameter, density) == 8);
static_assert(offsetof(FxScreenSpaceGodrayParameter, decay) == 12);
static_assert(offsetof(FxScreenSpaceGodrayParameter, threshold) == 16);
static_assert(offsetof(FxScreenSpaceGodrayParameter, lumMax) == 20);
static_assert(offsetof(FxScreenSpaceGodrayParameter, intensity) == 24);
static_assert(offsetof(FxScreenSpaceGodrayParameter, enableDither) == 28);
static_assert(offsetof(FxScreenSpaceGodrayParameter, lightPos) == 32);
static_assert(offsetof(FxScreenSpaceGodrayParameter, lightDir) == 48);

struct FxGodrayParameter {
    bool enable = false;
    bool isUseShadowmap = true;
    bool isVariableStep = false;
    qel::math::Matrix44 shadow = kFxIdentityMatrix;
    qel::math::Matrix44 box = kFxIdentityMatrix;
    qel::math::Vector4 color = {0.01f, 0.01f, 0.01f, 0.0f};
    float density = 0.001f;
    float anisotropy = 0.1f;
    float range = 64.0f;
    float rayMarchingCount = 16.0f;
    float rayMarchingStep = 16.0f;
    bool isScanFromBack = true;
    int32_t boxCount = 1;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxGodrayParameter) == 192);
static_assert(offsetof(FxGodrayParameter, enable) == 0);
static_assert(offsetof(FxGodrayParameter, isUseShadowmap) == 1);
static_assert(offsetof(FxGodrayParameter, isVariableStep) == 2);
static_assert(offsetof(FxGodrayParameter, shadow) == 16);
static_assert(offsetof(FxGodrayParameter, box) == 80);
static_assert(offsetof(FxGodrayParameter, color) == 144);
static_assert(offsetof(FxGodrayParameter, density) == 160);
static_assert(offsetof(FxGodrayParameter, anisotropy) == 164);
static_assert(offsetof(FxGodrayParameter, range) == 168);
static_assert(offsetof(FxGodrayParameter, rayMarchingCount) == 172);
static_assert(offsetof(FxGodrayParameter, rayMarchingStep) == 176);
static_assert(offsetof(FxGodrayParameter, isScanFromBack) == 180);
static_assert(offsetof(FxGodrayParameter, boxCount) == 184);

struct FxLODParameter {
    bool enableDebugDrawLayerRange = false;
    float layerRange[32] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    FxLODParameter();
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxLODParameter) == 132);
static_assert(offsetof(FxLODParameter, enableDebugDrawLayerRange) == 0);
static_assert(offsetof(FxLODParameter, layerRange) == 4);

struct FxPlanarProjectionShadowParameter {
    bool enable = false;
    qel::math::Vector4 projectionPlane = {0.0f, 1.0f, 0.0f, 0.0f};
    qel::math::Vector4 lightPosition[4] = {{500.0f, 500.0f, 500.0f, 0.0f}, {500.0f, 500.0f, -500.0f, 0.0f}, {-500.0f, 500.0f, -500.0f, 0.0f}, {-500.0f, 500.0f, 500.0f, 0.0f}};
    int8_t lightCount = 4;
    float vanishStart = 0.0f;
    float vanishDistance = 10.0f;
    float projectionBias = 0.98f;
    qel::math::Vector4 shadowMapBoxSize = {100.0f, 100.0f, 100.0f, 0.0f};
    qel::math::Vector4 shadowMapBoxOffset = {0.0f, 0.0f, 0.0f, 0.0f};

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxPlanarProjectionShadowParameter) == 144);
static_assert(offsetof(FxPlanarProjectionShadowParameter, enable) == 0);
static_assert(offsetof(FxPlanarProjectionShadowParameter, projectionPlane) == 16);
static_assert(offsetof(FxPlanarProjectionShadowParameter, lightPosition) == 32);
static_assert(offsetof(FxPlanarProjectionShadowParameter, lightCount) == 96);
static_assert(offsetof(FxPlanarProjectionShadowParameter, vanishStart) == 100);
static_assert(offsetof(FxPlanarProjectionShadowParameter, vanishDistance) == 104);
static_assert(offsetof(FxPlanarProjectionShadowParameter, projectionBias) == 108);
static_assert(offsetof(FxPlanarProjectionShadowParameter, shadowMapBoxSize) == 112);
static_assert(offsetof(FxPlanarProjectionShadowParameter, shadowMapBoxOffset) == 128);

struct FxShadowHeightMapParameter {
    bool enable = true;
    float bias = 2.0f;
    float distanceFalloff = 10.0f;
    float heightFalloffMinHeight = 0.0f;
    float heightFalloffDistance = 0.1f;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxShadowHeightMapParameter) == 20);
static_assert(offsetof(FxShadowHeightMapParameter, enable) == 0);
static_assert(offsetof(FxShadowHeightMapParameter, bias) == 4);
static_assert(offsetof(FxShadowHeightMapParameter, distanceFalloff) == 8);
static_assert(offsetof(FxShadowHeightMapParameter, heightFalloffMinHeight) == 12);
static_assert(offsetof(FxShadowHeightMapParameter, heightFalloffDistance) == 16);

struct FxHeightMapParameter {
    bool enable = false;
    bool enableMultiHeightmap = false;
    bool debugDrawFrustum = false;
    bool reprojection = false;
    uint32_t renderTargetWidth = 1024u;
    uint32_t renderTargetHeight = 1024u;
    float referenceValue = 0.0f;
    float heightScale = 2.0f;
    float fadeTime = 3.5f;
    float colorMask = 0.8f;
    qel::math::Matrix44 viewMatrix = kFxIdentityMatrix;
    qel::math::Matrix44 projMatrix = kFxIdentityMatrix;

    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass();
};
static_assert(sizeof(FxHeightMapParameter) == 160);
static_assert(offsetof(FxHeightMapParameter, enable) == 0);
static_assert(offsetof(FxHeightMapParameter, enableMultiHeightmap) == 1);
static_assert(offsetof(FxHeightMapParameter, debugDrawFrustum) == 2);
static_assert(offsetof(FxHeightMapParameter, reprojection) == 3);
static_assert(offsetof(FxHeightMapParameter, renderTargetWidth) == 4);
static_assert(offsetof(FxHeightMapParameter, renderTargetHeight) == 8);
static_assert(offsetof(FxHeightMapParameter, referenceValue) == 12);
static_assert(offsetof(FxHeightMapParameter, heightScale) == 16);
static_assert(offsetof(FxHeightMapParameter, fadeTime) == 20);
static_assert(offsetof(FxHeightMapParameter, colorMask) == 24);
static_assert(offsetof(FxHeightMapParameter, viewMatrix) == 32);
static_assert(offsetof(FxHeightMapParameter, projMatrix) == 96);

}  // namespace rk::vadrel
