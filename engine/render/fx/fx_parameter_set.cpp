#include "engine/render/fx/fx_parameter_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"
#include "engine/render/vadrel/frame/view_renderer.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kFxSetMapCapacity = 64;
constexpr uint32_t kFxSetMaxCubeProbes = 24;
// The colour grid cells the light-field corners go to.
constexpr uint32_t kFxSetCornerCellA = 2;
constexpr uint32_t kFxSetCornerCellB = 0;
constexpr uint32_t kFxSetCornerCellC = 10;
constexpr uint32_t kFxSetCornerCellD = 8;
// Which of the atmosphere component's flags the handler raises.
constexpr uint32_t kAtmosphereSkyRebuildFlag = 0;
constexpr uint32_t kAtmosphereCloudUpdateFlag = 1;
constexpr uint32_t kAtmosphereCloudEnableFlag = 2;

// Unequal only when one is below or above the other, so a NaN compares equal.
bool FxFloatDiffers(float a, float b) { return a < b || a > b; }

FxParameterStack* FxStackOfOwner(const ViewRenderer* owner) {
    RenderManagerBase* manager = owner != nullptr ? owner->GetManager() : nullptr;
    RenderBufferSet* buffers = manager != nullptr ? manager->GetRenderBuffers() : nullptr;
    return buffers != nullptr ? &buffers->GetFxStack() : nullptr;
}

// Raises the parameter stack's rebuild flag when a value that sizes render targets changed.
// The stack is looked up at each change: the render buffers may have been re-made since.
template <class T>
class FxTargetSizeHandler final : public FxParameterChangeHandler {
public:
    using Changed = bool (*)(const T& newValue, const T& oldValue);
    FxTargetSizeHandler(ViewRenderer* owner, Changed changed) : owner_(owner), changed_(changed) {}
    void OnChanged(const void* newValue, const void* oldValue) override {
        if (!changed_(*static_cast<const T*>(newValue), *static_cast<const T*>(oldValue))) return;
        if (FxParameterStack* stack = FxStackOfOwner(owner_)) stack->RaiseRebuild();
    }

private:
    ViewRenderer* owner_;
    Changed changed_;
};

class FxIgnoringHandler final : public FxParameterChangeHandler {
public:
    void OnChanged(const void*, const void*) override {}
};

class FxRenderOptionHandler final : public FxParameterChangeHandler {
public:
    explicit FxRenderOptionHandler(ViewRenderer* owner) : owner_(owner) {}
    void OnChanged(const void* newValue, const void* oldValue) override {
        RenderScene* scene = owner_->GetScene();
        SCIBL* ibl = scene != nullptr ? scene->Find<SCIBL>() : nullptr;
        if (ibl == nullptr) return;
        const auto& next = *static_cast<const FxRenderOption*>(newValue);
        const auto& previous = *static_cast<const FxRenderOption*>(oldValue);
        ProbeTree* probes = ibl->GetProbeTree();
        if (probes == nullptr) return;
        if (next.enableDrawCubeProbe != previous.enableDrawCubeProbe) probes->SetFlag(next.enableDrawCubeProbe ? 1 : 0);
        probes->SetMaxProbes(std::min(static_cast<uint32_t>(next.maxCubeProbe), kFxSetMaxCubeProbes));
    }

private:
    ViewRenderer* owner_;
};

void CopyCornerColour(const float (&corner)[3], float* cell, bool withAlpha) {
    std::copy(corner, corner + 3, cell);
    if (withAlpha) cell[3] = 1.0f;
}

class FxLightFieldHandler final : public FxParameterChangeHandler {
public:
    explicit FxLightFieldHandler(ViewRenderer* owner) : owner_(owner) {}
    void OnChanged(const void* newValue, const void*) override {
        FxParameterStack* stack = FxStackOfOwner(owner_);
        FxParameterReader* top = stack != nullptr ? stack->GetTop() : nullptr;
        if (top == nullptr) top = owner_->GetFxParameters();
        auto* set = dynamic_cast<FxParameterSet*>(top);
        auto* block = set != nullptr ? set->Find<LightFieldManagerColorParameter>() : nullptr;
        if (block == nullptr) return;
        const auto& source = *static_cast<const LightFieldParameter*>(newValue);
        LightFieldManagerColorParameter& target = block->value;
        target.mode = source.mode;
        target.float1 = source.float1;
        target.float2 = source.float2;
        target.flags = (target.flags & 0xFFFF0000u) | source.flagByte0 | (uint32_t{source.flagByte1} << 8);
        target.float3 = source.float3;
        target.float4 = source.float4;
        target.curveLow = source.curveLow;
        target.curveHigh = source.curveHigh;
        target.curvePivot = source.curvePivot;
        CopyCornerColour(source.cornerA, target.colourGrid[kFxSetCornerCellA], true);
        CopyCornerColour(source.cornerB, target.colourGrid[kFxSetCornerCellB], true);
        CopyCornerColour(source.cornerC, target.colourGrid[kFxSetCornerCellC], false);
        CopyCornerColour(source.cornerD, target.colourGrid[kFxSetCornerCellD], false);
        (void)UpdateLightFieldCurve(&target);
        ExpandLightFieldColours(&target);
    }

private:
    ViewRenderer* owner_;
};

class FxAtmosphereHandler final : public FxParameterChangeHandler {
public:
    explicit FxAtmosphereHandler(ViewRenderer* owner) : owner_(owner) {}
    void OnChanged(const void* newValue, const void* oldValue) override {
        RenderScene* scene = owner_->GetScene();
        ApplyAtmosphereChange(scene != nullptr ? scene->Find<SCAtmosphere>() : nullptr,
                              *static_cast<const FxAtmosphereParameter*>(newValue),
                              *static_cast<const FxAtmosphereParameter*>(oldValue));
    }

private:
    ViewRenderer* owner_;
};

bool BloomSizeChanged(const FxBloomParameter& a, const FxBloomParameter& b) {
    return a.renderTargetSize != b.renderTargetSize;
}
bool DofSizeChanged(const FxDOFParameter& a, const FxDOFParameter& b) { return a.rtScale != b.rtScale; }
bool HeightMapSizeChanged(const FxHeightMapParameter& a, const FxHeightMapParameter& b) {
    return a.renderTargetWidth != b.renderTargetWidth || a.renderTargetHeight != b.renderTargetHeight;
}
bool SsaoSizeChanged(const FxSSAOParameter& a, const FxSSAOParameter& b) {
    return a.renderTargetSize != b.renderTargetSize;
}
bool IsVarianceShadowFilter(FxShadowMapParameter::ShadowFilter filter) {
    return filter >= FxShadowMapParameter::SHADOW_FILTER_VSM_FIRST && filter <= FxShadowMapParameter::SHADOW_FILTER_VSM_LAST;
}
bool ShadowMapSizeChanged(const FxShadowMapParameter& a, const FxShadowMapParameter& b) {
    return a.width != b.width || a.height != b.height ||
           IsVarianceShadowFilter(a.shadowFilter) != IsVarianceShadowFilter(b.shadowFilter);
}

template <class T>
void DestroyFxBlock(FxParameterBlock* block) {
    delete static_cast<FxParameterBlockOf<T>*>(block);
}

}  // namespace

void ApplyAtmosphereChange(SCAtmosphere* atmosphere, const FxAtmosphereParameter& next,
                           const FxAtmosphereParameter& previous) {
    if (atmosphere == nullptr) return;
    for (void* listener : atmosphere->GetListeners()) {
        static_cast<FxAtmosphereListener*>(listener)->OnParameterChanged(next, previous);
    }
    const bool becameEnabled = next.enable && !previous.enable;
    const FxScatteringSky& sky = next.scatteringSkyParam;
    const FxScatteringSky& oldSky = previous.scatteringSkyParam;
    if (becameEnabled || FxFloatDiffers(sky.illuminanceScale, oldSky.illuminanceScale) ||
        FxFloatDiffers(sky.scatteringRatio, oldSky.scatteringRatio) || sky.rayleighColor != oldSky.rayleighColor ||
        sky.groundAlbedo != oldSky.groundAlbedo) {
        atmosphere->flags[kAtmosphereSkyRebuildFlag] = 1;
    }
    const FxCloudParameter& cloud = next.cloudParam;
    const FxCloudParameter& oldCloud = previous.cloudParam;
    if (becameEnabled || cloud.enableAnimation != oldCloud.enableAnimation ||
        FxFloatDiffers(cloud.animationFrame, oldCloud.animationFrame) ||
        FxFloatDiffers(cloud.animationAngle, oldCloud.animationAngle) ||
        FxFloatDiffers(cloud.skyHorizonOffset, oldCloud.skyHorizonOffset) ||
        FxFloatDiffers(cloud.cloudStartHeight, oldCloud.cloudStartHeight)) {
        atmosphere->flags[kAtmosphereCloudUpdateFlag] = 1;
    }
    if (cloud.enable != oldCloud.enable) atmosphere->flags[kAtmosphereCloudEnableFlag] = 1;
}

FxParameterSet::FxParameterSet(ViewRenderer* owner)
    : owner_(owner) {
    map_.reserve(kFxSetMapCapacity);
    blocks_.reserve(kDefaultBlockCount);
}

FxParameterSet::~FxParameterSet() {
    DestroyChangeHandlers();
    for (const Entry& entry : blocks_) entry.destroy(entry.block);
    blocks_.clear();
    map_.clear();
}

FxParameterBlock* FxParameterSet::FindBlock(const NameSymbolEntry* typeId) const {
    const auto found = map_.find(typeId);
    return found != map_.end() ? found->second : nullptr;
}

template <class T>
void FxParameterSet::AddBlock() {
    const NameSymbolEntry* id = VadrelType<T>::ID();
    if (FindBlock(id) != nullptr) return;
    auto* block = new (std::nothrow) FxParameterBlockOf<T>();
    if (block == nullptr) return;
    map_.emplace(id, block);
    blocks_.push_back({id, block, &DestroyFxBlock<T>});
}

void FxParameterSet::SetupDefaults() {
    AddBlock<FxBloomParameter>();
    AddBlock<FxDOFParameter>();
    AddBlock<FxColorContrastParameter>();
    AddBlock<FxCameraControlParameter>();
    AddBlock<FxToneMapParameter>();
    AddBlock<SmoothnessParameter>();
    AddBlock<FxLightScatteringParameter>();
    AddBlock<LightFieldManagerColorParameter>();
    AddBlock<LightFieldParameter>();
    AddBlock<FxSHLightFieldParameter>();
    AddBlock<FxSSAOParameter>();

    AddBlock<FxRLRParameter>();
    AddBlock<FxGodrayParameter>();
    AddBlock<FxScreenSpaceGodrayParameter>();
    AddBlock<FxShadowMapParameter>();
    AddBlock<FxPlanarProjectionShadowParameter>();
    AddBlock<FxScreenBlurParameter>();
    AddBlock<FxDirectionalRadialBlurParameter>();
    AddBlock<FxHeightMapParameter>();
    AddBlock<FxHeatHazeParameter>();
    AddBlock<PickColorParameter>();
    AddBlock<FxSceneEnvironmentParameter>();

    AddBlock<FxSGGIParameter>();
    AddBlock<FxOcclusionCapsuleParameter>();
    AddBlock<FxTAAParameter>();
    AddBlock<FxRenderOption>();
    AddBlock<DebugVisualizeParameter>();
    AddBlock<FxPlanarReflectionParameter>();
    AddBlock<FxLODParameter>();
    AddBlock<FxSMAAParameter>();
    AddBlock<FxAtmosphereParameter>();
    AddBlock<FxAntiAliasing>();
    AddBlock<FxFXAAParameter>();

    AddBlock<FxChromaticAberrationParameter>();
    AddBlock<FxVignetteParameter>();
    AddBlock<FxShadowHeightMapParameter>();
    AddBlock<FxDynamicResolutionParameter>();
    AddBlock<FxTerrainMaterialBlendingParameter>();
    AddBlock<FxDetailParameter>();
    AddBlock<FxWindComputeParameter>();
    AddBlock<FxDensityParameter>();
    AddBlock<FxGpuEnvironmentParameter>();
    AddBlock<FxColorAccessibilityFilterParameter>();
}

template <class T>
void FxParameterSet::AttachHandler(std::unique_ptr<FxParameterChangeHandler> handler) {
    if (FxParameterBlockOf<T>* block = Find<T>()) block->handler = std::move(handler);
}

void FxParameterSet::CreateChangeHandlers() {
    if (owner_ == nullptr) return;
    AttachHandler<FxBloomParameter>(std::make_unique<FxTargetSizeHandler<FxBloomParameter>>(owner_, &BloomSizeChanged));
    AttachHandler<FxDOFParameter>(std::make_unique<FxTargetSizeHandler<FxDOFParameter>>(owner_, &DofSizeChanged));
    AttachHandler<FxHeightMapParameter>(
        std::make_unique<FxTargetSizeHandler<FxHeightMapParameter>>(owner_, &HeightMapSizeChanged));
    AttachHandler<FxSSAOParameter>(std::make_unique<FxTargetSizeHandler<FxSSAOParameter>>(owner_, &SsaoSizeChanged));
    AttachHandler<FxShadowMapParameter>(
        std::make_unique<FxTargetSizeHandler<FxShadowMapParameter>>(owner_, &ShadowMapSizeChanged));
    AttachHandler<FxRenderOption>(std::make_unique<FxRenderOptionHandler>(owner_));
    AttachHandler<LightFieldParameter>(std::make_unique<FxLightFieldHandler>(owner_));
    AttachHandler<FxAtmosphereParameter>(std::make_unique<FxAtmosphereHandler>(owner_));
    AttachHandler<FxDensityParameter>(std::make_unique<FxIgnoringHandler>());
    AttachHandler<FxWindComputeParameter>(std::make_unique<FxIgnoringHandler>());
}

void FxParameterSet::DestroyChangeHandlers() {
    for (const Entry& entry : blocks_) entry.block->handler.reset();
}

FxTargetSizeParameters FxParameterSet::GetTargetSizes() const {
    FxTargetSizeParameters sizes;
    const auto* bloom = Find<FxBloomParameter>();
    const auto* dof = Find<FxDOFParameter>();
    const auto* ssao = Find<FxSSAOParameter>();
    const auto* heightMap = Find<FxHeightMapParameter>();
    const auto* shadowMap = Find<FxShadowMapParameter>();
    const FxBloomParameter& b = bloom != nullptr ? bloom->value : FxBloomParameter{};
    sizes.bloomRenderTargetSize = b.renderTargetSize;
    sizes.dofRtScale = dof != nullptr ? dof->value.rtScale : FxDOFParameter{}.rtScale;
    sizes.ssaoRenderTargetSize = ssao != nullptr ? ssao->value.renderTargetSize : FxSSAOParameter{}.renderTargetSize;
    const FxHeightMapParameter h = heightMap != nullptr ? heightMap->value : FxHeightMapParameter{};
    sizes.heightMapWidth = h.renderTargetWidth;
    sizes.heightMapHeight = h.renderTargetHeight;
    const FxShadowMapParameter& s = shadowMap != nullptr ? shadowMap->value : FxShadowMapParameter{};
    sizes.shadowMapWidth = static_cast<uint32_t>(s.width);
    sizes.shadowMapHeight = static_cast<uint32_t>(s.height);
    return sizes;
}

FxFrameSwitches FxParameterSet::GetSwitches() const {
    FxFrameSwitches switches;
    if (const auto* atmosphere = Find<FxAtmosphereParameter>()) switches.atmosphereEnable = atmosphere->value.enable;
    if (const auto* aa = Find<FxAntiAliasing>()) switches.antiAliasingType = static_cast<uint32_t>(aa->value.aaType);
    if (const auto* taa = Find<FxTAAParameter>()) switches.taaEnableUpscaling = taa->value.enableUpscaling;
    const FxRenderOption* option = nullptr;
    if (const auto* block = Find<FxRenderOption>()) option = &block->value;
    if (option != nullptr) {
        switches.debugEnableOcclusionCullingView = option->debugEnableOcclusionCullingView;
        switches.enableEffectDeformation = option->enableEffectDeformation;
    }
    if (const auto* dof = Find<FxDOFParameter>()) switches.dofEnable = dof->value.enable;
    if (const auto* ssao = Find<FxSSAOParameter>()) switches.ssaoBlurStep = static_cast<uint32_t>(ssao->value.blurStep);
    return switches;
}

bool FxParameterSet::GetSkyAtmosphere(SkyAtmosphereSettings* out) const {
    const auto* block = Find<FxAtmosphereParameter>();
    if (block == nullptr || out == nullptr) return false;
    const FxAtmosphereParameter& a = block->value;
    SkyAtmosphereSettings settings;
    settings.enable = a.enable;
    settings.solarRadiusScale = a.sunParam.solarRadiusScale;
    settings.sunPosition = static_cast<SkyAtmosphereSettings::SunPosition>(a.sunParam.sunPosType);
    settings.sunAzimuth = a.sunParam.posTypeAngle.azimuthAngle;
    settings.sunElevation = a.sunParam.posTypeAngle.elevationAngle;
    const FxScatteringSky& sky = a.scatteringSkyParam;
    settings.illuminanceScale = sky.illuminanceScale;
    settings.rayleighColor = sky.rayleighColor;
    settings.groundAlbedo = sky.groundAlbedo;
    settings.enableScattering = sky.enableScattering;
    settings.scatteringRatio = sky.scatteringRatio;
    settings.lunarIntensityInSky = sky.night.lunarIntensityInSky;
    settings.lunarIntensityInCloud = sky.night.lunarIntensityInCloud;
    settings.lunarIntensity = sky.night.lunarIntensity;
    settings.skyIntensity = sky.night.skyIntensity;
    settings.enableLimitY = sky.enableLimitY;
    settings.debugSkyCubeIntensity = sky.debugSkyCubeIntensity;
    const FxCloudParameter& cloud = a.cloudParam;
    settings.cloudEnable = cloud.enable;
    settings.cloudEnableAnimation = cloud.enableAnimation;
    settings.cloudAnimationFrame = cloud.animationFrame;
    settings.cloudAnimationSpeed = cloud.animationSpeed;
    settings.cloudAnimationAngle = cloud.animationAngle;
    settings.skyHorizonOffset = cloud.skyHorizonOffset;
    settings.cloudStartHeight = cloud.cloudStartHeight;
    settings.cloudCoverageSpeed = cloud.cloudCoverageSpeed;
    settings.cloudTypeSpeed = cloud.cloudTypeSpeed;
    settings.cloudWetnessSpeed = cloud.cloudWetnessSpeed;
    settings.shadowCoverage = cloud.shadowCoverage;
    settings.cloudBlendEnable = cloud.blendParam.enable;
    settings.cloudBlendProbability = cloud.blendParam.probability;
    settings.crepuscularRayEnable = a.crepuscularRayParam.enable;
    settings.heightFogEnable = a.heightFogParam.enable;
    settings.heightFogAtmospheric = a.heightFogParam.isAtmospheric;
    *out = settings;
    return true;
}

FxColorFilterParameters FxParameterSet::GetColorFilter() const {
    FxColorFilterParameters filter;
    const auto* block = Find<FxColorAccessibilityFilterParameter>();
    if (block == nullptr) return filter;
    const FxColorAccessibilityFilterParameter& p = block->value;
    filter.enable = p.enable;
    filter.protanopiaFactor = p.protanopiaFactor;
    filter.deuteranopiaFactor = p.deuteranopiaFactor;
    filter.tritanopiaFactor = p.tritanopiaFactor;
    filter.daltonizeFactor = p.daltonizeFactor;
    filter.brightness = p.brightness;
    filter.contrast = p.contrast;
    std::copy(std::begin(p.maskIntensity), std::end(p.maskIntensity), filter.maskIntensity);
    filter.simulationType = static_cast<uint32_t>(p.simulationType);
    return filter;
}

FxColorGradingSelection FxParameterSet::GetColorGrading() const {
    const auto* block = Find<FxColorContrastParameter>();
    if (block == nullptr) return {};
    const FxColorContrastParameter& p = block->value;
    return {p.useLut, p.blendRatio, static_cast<int32_t>(p.lutIndex0), static_cast<int32_t>(p.lutIndex1)};
}

const float* FxParameterSet::GetLodLayerRanges() const {
    const auto* block = Find<FxLODParameter>();
    return block != nullptr ? block->value.layerRange : nullptr;
}

bool FxParameterSet::GetLightFieldColors(FxLightFieldColors* out) const {
    const auto* block = Find<FxSHLightFieldParameter>();
    if (block == nullptr || out == nullptr) return false;
    const qel::math::Vector4& up = block->value.multiplyColorUp;
    const qel::math::Vector4& down = block->value.multiplyColorDown;
    *out = {{up.x, up.y, up.z}, {down.x, down.y, down.z}, block->value.enable};
    return true;
}

bool FxParameterSet::GetShadowSettings(FxShadowSettings* out) const {
    const auto* block = Find<FxShadowMapParameter>();
    if (block == nullptr || out == nullptr) return false;
    const FxShadowMapParameter& p = block->value;
    FxShadowSettings settings;
    settings.enabled = block->enabled;
    settings.renderingType = p.renderingType;
    settings.shadowFilter = p.shadowFilter;
    settings.bias = p.bias;
    settings.offset = p.offset;
    settings.normalBias = p.normalBias;
    settings.width = p.width;
    settings.height = p.height;
    settings.fadeoutDistance = p.fadeoutDistance;
    settings.cascadeTransitionfadeDistance = p.cascadeTransitionfadeDistance;
    settings.enableShadowCamera = p.enableShadowCamera;
    std::memcpy(settings.shadowCameraViewMatrix, &p.shadowCameraViewMatrix, sizeof(settings.shadowCameraViewMatrix));
    if (const auto* planarBlock = Find<FxPlanarProjectionShadowParameter>()) {
        const FxPlanarProjectionShadowParameter& q = planarBlock->value;
        const qel::math::Vector4& plane = q.projectionPlane;
        const float planeValues[4] = {plane.x, plane.y, plane.z, plane.w};
        std::copy(std::begin(planeValues), std::end(planeValues), settings.projectionPlane);
        for (uint32_t k = 0; k < 4; ++k) {
            settings.lightPosition[k][0] = q.lightPosition[k].x;
            settings.lightPosition[k][1] = q.lightPosition[k].y;
            settings.lightPosition[k][2] = q.lightPosition[k].z;
        }
        settings.vanishStart = q.vanishStart;
        settings.vanishDistance = q.vanishDistance;
        settings.projectionBias = q.projectionBias;
        const float size[3] = {q.shadowMapBoxSize.x, q.shadowMapBoxSize.y, q.shadowMapBoxSize.z};
        const float offset[3] = {q.shadowMapBoxOffset.x, q.shadowMapBoxOffset.y, q.shadowMapBoxOffset.z};
        std::copy(std::begin(size), std::end(size), settings.shadowMapBoxSize);
        std::copy(std::begin(offset), std::end(offset), settings.shadowMapBoxOffset);
    }
    *out = settings;
    return true;
}

FxRenderOptionValues FxParameterSet::GetRenderOptionValues() const {
    const auto* block = Find<FxRenderOption>();
    if (block == nullptr) return {};
    return {block->value.enablePointLight, static_cast<int32_t>(block->value.localLightCullingType),
            block->value.shadowIBLAttenuation, block->value.clearRenderTarget};
}

std::unique_ptr<FxParameterReader> DefaultFxParameterSetFactory::CreateSet(ViewRenderer* owner, bool changeHandling) {
    auto set = std::make_unique<FxParameterSet>(owner);
    set->SetupDefaults();
    if (changeHandling) set->CreateChangeHandlers();
    return set;
}

void WriteAtmosphereBlock(FxParameterBlockOf<FxAtmosphereParameter>* block, const FxAtmosphereParameter& value) {
    WriteFxParameterBlock(block, value);
}

void WriteRenderOptionBlock(FxParameterBlockOf<FxRenderOption>* block, const FxRenderOption& value) {
    WriteFxParameterBlock(block, value);
}

}  // namespace rk::vadrel
