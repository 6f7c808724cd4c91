#include "engine/render/vadrel/frame/scattering_sky_job.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint8_t kSkyFormatRgba32Float = 13;
constexpr uint8_t kSkyFormatRgba16Float = 15;
// The sky pass binds every texture slot its program reads (transmittance to moon).
constexpr uint32_t kSkyTextureCount = 8;
constexpr uint32_t kSkyBlendZero = 0;
constexpr uint32_t kSkyBlendOne = 1;
constexpr uint32_t kSkyBlendSourceAlpha = 2;
constexpr uint32_t kSkyBlendInverseSourceAlpha = 4;
constexpr uint32_t kSkyBlendAdd = 0;
constexpr uint32_t kSkyLinear = 1;
constexpr uint32_t kSkyClamp = 2;
constexpr uint32_t kFirstMultipleOrder = 2;
constexpr uint32_t kLastOrder = 4;
constexpr uint32_t kDefaultSkyMapHeight = 256;
constexpr uint32_t kStagingCount = 3;
constexpr uint32_t kSkyCubeFaceCount = 6;
constexpr uint32_t kSkyCompareGreaterEqual = 6;
constexpr uint32_t kSkySceneDepthEntry = 1;

// The latitude-longitude pass's constants.
struct SkyLatLongConstants {
    float invViewProj[16] = {};
    float viewportInfo[4] = {};
};
static_assert(sizeof(SkyLatLongConstants) == 80);
constexpr float kSkyCubeSunSize[3] = {0.0f, 1.0f, 0.0f};
constexpr float kSkyBottomRadiusMetres = 6.36e6f;
constexpr float kSunStillDot = 0.999999f;
constexpr float kLightColorEpsilon = 1e-6f;
constexpr float kLunarLight = 0.26f;
constexpr float kHoursPerDay = 24.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kHalfFloatExponentBias = 15.0f;

const SamplerDescription kSkyTrilinearClamped{kSkyLinear, kSkyLinear, kSkyLinear, kSkyClamp,
                                              kSkyClamp,  kSkyClamp,  0,          0.0f};

// The pixel stage's constants of the precomputation programs.
struct PrecomputeConstants {
    AtmosphereConstants atmosphere;
    float luminanceFromRadiance[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    float layer[4] = {};
    float scatteringOrder[4] = {};
};
static_assert(sizeof(PrecomputeConstants) == 304);

// The texture registers of the precomputation programs.
enum PrecomputeTexture : uint32_t {
    kReadTransmittance,
    kReadSingleRayleigh,
    kReadSingleMie,
    kReadMultiple,
    kReadIrradiance,
    kReadDensity,
    kPrecomputeTextureCount,
};

const char* const kPrecomputePrograms[PrecomputeStep::kProgramCount] = {
    "scattering_compute_transmittance",      "scattering_compute_direct_irradiance",
    "scattering_compute_single_scattering",  "scattering_compute_scattering_density",
    "scattering_compute_indirect_irradiance", "scattering_compute_multiple_scattering",
};

template <class T>
void ReleaseSkyObject(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// A half float's value.
float SkyHalfToFloat(uint16_t half) {
    const uint32_t exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FF;
    const float sign = (half & 0x8000) != 0 ? -1.0f : 1.0f;
    if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31) return mantissa == 0 ? sign * INFINITY : NAN;
    return sign * std::ldexp(1.0f + static_cast<float>(mantissa) / 1024.0f,
                             static_cast<int>(exponent) - static_cast<int>(kHalfFloatExponentBias));
}

float SkyDot3(const Float4& a, const Float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Float4 SkyNormalize3(const Float4& v) {
    const float length = std::sqrt(SkyDot3(v, v));
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length, v.w};
}

Float4 SkyFloat4(float x, float y, float z, float w) { return {x, y, z, w}; }

void AppendSlices(std::vector<PrecomputeStep>* steps, PrecomputeStep step) {
    for (uint32_t slice = 0; slice < ScatteringSkyJob::kSliceCount; ++slice) {
        step.slice = slice;
        steps->push_back(step);
    }
}

}  // namespace

std::vector<PrecomputeStep> BuildPrecomputeSteps() {
    using S = PrecomputeStep;
    std::vector<S> steps;
    steps.push_back({S::kTransmittance, S::kTransmittanceTarget, 0, 0, 0, false});
    steps.push_back({S::kDirectIrradiance, S::kDeltaAndIrradiance, 0, 0, 0, false});
    AppendSlices(&steps, {S::kSingleScattering, S::kSingleScatteringSlice, 0, 0, 0, false});
    for (uint32_t order = kFirstMultipleOrder; order <= kLastOrder; ++order) {
        AppendSlices(&steps, {S::kScatteringDensity, S::kDensitySlice, 0, order, 0, false});
        steps.push_back({S::kIndirectIrradiance, S::kDeltaIrradiance, 0, order - 1, 0, false});
        steps.push_back({S::kIndirectIrradiance, S::kIrradiance, 0, order - 1, 1, true});
        for (uint32_t slice = 0; slice < ScatteringSkyJob::kSliceCount; ++slice) {
            steps.push_back({S::kMultipleScattering, S::kDeltaRayleighSlice, slice, order, 0, false});
            steps.push_back({S::kMultipleScattering, S::kScatteringSlice, slice, order, 1, true});
        }
    }
    return steps;
}

Float4 SunDirectionFromAngles(float azimuthDegrees, float elevationDegrees) {
    const float az = azimuthDegrees * kDegreesToRadians;
    const float el = elevationDegrees * kDegreesToRadians;
    return {std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el), 0.0f};
}

ScatteringSkyJob::ScatteringSkyJob(uint32_t constantSetRow, uint32_t constantSetColumn)
    : constantSetRow_(constantSetRow), constantSetColumn_(constantSetColumn) {}

ScatteringSkyJob::~ScatteringSkyJob() { ScatteringSkyJob::Finalize(); }

bool ScatteringSkyJob::IsDynamic(const SkyAtmosphereSettings& settings, bool sceneHasAtmosphericFog) {
    if (!settings.enable) return false;
    return settings.crepuscularRayEnable || settings.sunTimeAnimation || settings.enableScattering ||
           (settings.cloudEnable && settings.cloudEnableAnimation) ||
           (sceneHasAtmosphericFog && settings.heightFogEnable);
}

bool ScatteringSkyJob::NeedsPrecompute(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) {
    return (next.enable && !previous.enable) || next.scatteringRatio != previous.scatteringRatio ||
           next.rayleighColor != previous.rayleighColor || next.groundAlbedo != previous.groundAlbedo;
}

void ScatteringSkyJob::OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) {
    if (next.illuminanceScale != previous.illuminanceScale || next.lunarIntensity != previous.lunarIntensity) {
        sunMoved_ = true;
    }
    if (NeedsPrecompute(next, previous)) precomputePending_ = true;
    if (next.lunarIntensityInSky != previous.lunarIntensityInSky ||
        next.lunarIntensityInCloud != previous.lunarIntensityInCloud ||
        next.lunarIntensity != previous.lunarIntensity || next.skyIntensity != previous.skyIntensity) {
        if (SCAtmosphere* atmosphere = FindAtmosphere()) atmosphere->flags[0] = 1;
    }
}

SCAtmosphere* ScatteringSkyJob::FindAtmosphere() const {
    if (manager_ == nullptr) return nullptr;
    RenderScene* scene = manager_->FindScene(nullptr);
    return scene != nullptr ? scene->Find<SCAtmosphere>() : nullptr;
}

SCIBL* ScatteringSkyJob::FindIbl() const {
    if (manager_ == nullptr) return nullptr;
    RenderScene* scene = manager_->FindScene(nullptr);
    return scene != nullptr ? scene->Find<SCIBL>() : nullptr;
}

void ScatteringSkyJob::CreatePrefilter(RenderManagerBase& manager) {
    CubemapPrefilterFactory* factory = manager.GetCubemapPrefilterFactory();
    prefilter_ = factory != nullptr ? factory->CreateCubemapPrefilter() : nullptr;
    // Without its program the lighting keeps the cube it had rather than an empty one.
    if (prefilter_ != nullptr && !prefilter_->Initialize(manager, kSkyCubeSize, kSkyCubeLevels, kSkyFormatRgba16Float)) {
        ReleasePrefilter();
    }
    levelCursor_ = 0;
}

void ScatteringSkyJob::ReleasePrefilter() {
    if (prefilter_ == nullptr) return;
    // The lighting must not keep a cube nobody updates, drawn on a device that may go.
    SCIBL* ibl = FindIbl();
    if (ibl != nullptr && ibl->GetIBLTexture() != nullptr && ibl->GetIBLTexture() == prefilter_->GetCube()) {
        ibl->SetIBLTexture(nullptr);
    }
    prefilter_->Release();
    prefilter_ = nullptr;
}

SkyPrefilterLevels ScatteringSkyJob::PrefilterLevelsFor(uint32_t cursor, bool clouds) {
    if (!clouds) return {0, kSkyCubeLevels};
    const uint32_t level = cursor % kSkyCubeLevels;
    return {level, level + 1};
}

bool ScatteringSkyJob::PrefilterSkyCube(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings) {
    if (!setUp_ || context == nullptr || prefilter_ == nullptr || skyCube_ == nullptr) return false;
    const SkyPrefilterLevels levels = PrefilterLevelsFor(levelCursor_, settings.cloudEnable);
    bool drawn = true;
    for (uint32_t face = 0; face < kSkyCubeFaceCount; ++face) {
        for (uint32_t level = levels.first; level < levels.last; ++level) {
            drawn = prefilter_->FilterLevel(context, face, level, skyCube_) && drawn;
        }
    }
    levelCursor_ = (levelCursor_ + 1) % kSkyCubeLevels;
    if (SCIBL* ibl = FindIbl()) ibl->SetIBLTexture(prefilter_->GetCube());
    return drawn;
}

void ScatteringSkyJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    manager_ = desc.manager;
    if (manager_ == nullptr || manager_->GetRenderingDevice() == nullptr) return;
    ImplGpu::RenderingDeviceGpu& device = *manager_->GetRenderingDevice();
    RenderBufferSet* buffers = desc.renderBuffers != nullptr ? desc.renderBuffers : manager_->GetRenderBuffers();
    skyMapHeight_ = kDefaultSkyMapHeight;
    if (buffers != nullptr) {
        const RenderTargetTable& table = buffers->GetTable();
        const uint32_t height = table.GetHeight(RenderTargetHandle(table.GetMainColorIndex()));
        if (height != 0) skyMapHeight_ = height;
    }
    model_ = new AtmosphereModel();
    if (model_ == nullptr) return;
    model_->AddRef();
    model_->InitSpectra();
    skyK_ = model_->LuminanceFactors(-3);
    sunK_ = model_->LuminanceFactors(0);
    whitePoint_ = model_->WhitePoint();
    atmosphereConstants_ = AtmosphereConstants{};
    // Made once, so that a precomputation allocates nothing.
    precomputeSteps_ = BuildPrecomputeSteps();
    if (!LoadPrograms(*manager_) || !CreateTables(device)) {
        ReleaseAll();
        return;
    }
    CreatePrefilter(*manager_);
    if (SCAtmosphere* atmosphere = FindAtmosphere()) atmosphere->flags[0] = 1;
    // The atmosphere's listener list holds the post-effect layer's listeners, which take
    // its own records: the job sees a changed record at its frame start instead.
    lastSettings_ = SkyAtmosphereSettings{};
    setUp_ = true;
}

bool ScatteringSkyJob::LoadPrograms(RenderManagerBase& manager) {
    auto makePass = [&manager](const char* vertex, const char* pixel) -> PostEffectDrawPass* {
        const BuiltinContainer vs = manager.FindBuiltinContainer(vertex);
        const BuiltinContainer ps = manager.FindBuiltinContainer(pixel);
        if (vs.data == nullptr || ps.data == nullptr) return nullptr;
        auto* pass = new PostEffectDrawPass();
        if (pass == nullptr) return nullptr;
        pass->AddRef();
        if (!pass->Setup(manager.GetRenderingDevice(), manager.GetShaderCache().GetVertexShader(vs.data, vs.size),
                         manager.GetShaderCache().GetPixelShader(ps.data, ps.size))) {
            pass->Release();
            return nullptr;
        }
        return pass;
    };
    bool complete = true;
    for (uint32_t i = 0; i < PrecomputeStep::kProgramCount; ++i) {
        precomputePasses_[i] = makePass("simple_vs", kPrecomputePrograms[i]);
        complete = complete && precomputePasses_[i] != nullptr;
    }
    skyPass_ = makePass("scattering_sky_vs", "scattering_sky_ps");
    sunIrradiancePass_ = makePass("simple_vs", "scattering_sun_irradiance");
    // The map is spread over the view only when the view has its own pass loaded.
    latLongPass_ = makePass("scattering_sky_vs", "sky_latlong");
    skyCubePass_ = makePass("simple_vs", "scattering_sky_cube");
    projectRowsPass_ = makePass("simple_vs", "project_cubemap_rows");
    projectSumPass_ = makePass("simple_vs", "project_cubemap_sum");
    return complete && skyPass_ != nullptr && sunIrradiancePass_ != nullptr && skyCubePass_ != nullptr &&
           projectRowsPass_ != nullptr && projectSumPass_ != nullptr;
}

bool ScatteringSkyJob::CreateSlices(ImplGpu::RenderingDeviceGpu& device, Slices* out) {
    TextureDesc desc;
    desc.dimension = kDimensionTexture3D;
    desc.surfaceFormat = kSkyFormatRgba16Float;
    desc.width = kScatteringWidth;
    desc.height = kScatteringHeight;
    desc.depth = kSliceCount;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    out->texture = device.CreateTexture(desc);
    if (out->texture == nullptr) return false;
    out->texture->AddRef();
    for (uint32_t slice = 0; slice < kSliceCount; ++slice) {
        ViewDesc view;
        view.kind = kDimensionTexture3D;
        view.surfaceFormat = kSkyFormatRgba16Float;
        view.firstWSlice = slice;
        view.wSize = 1;
        IRenderResource* target = device.CreateRenderTargetView(view, out->texture);
        if (target == nullptr) return false;
        target->AddRef();
        out->slices.push_back(target);
    }
    return true;
}

bool ScatteringSkyJob::CreateTarget(ImplGpu::RenderingDeviceGpu& device, uint32_t width, uint32_t height,
                                  uint8_t format, Target2D* out) {
    TextureDesc desc;
    desc.surfaceFormat = format;
    desc.width = width;
    desc.height = height;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    out->target = device.CreateRenderTarget(desc);
    if (out->target == nullptr) return false;
    out->target->AddRef();
    ViewDesc view;
    view.surfaceFormat = format;
    view.kind = kDimensionTexture2D;
    out->view = device.CreateTextureView(view, out->target);
    if (out->view == nullptr) return false;
    out->view->AddRef();
    return true;
}

bool ScatteringSkyJob::CreateTables(ImplGpu::RenderingDeviceGpu& device) {
    if (!CreateTarget(device, kTransmittanceWidth, kTransmittanceHeight, kSkyFormatRgba32Float, &transmittance_) ||
        !CreateTarget(device, kIrradianceWidth, kIrradianceHeight, kSkyFormatRgba32Float, &irradiance_) ||
        !CreateTarget(device, kIrradianceWidth, kIrradianceHeight, kSkyFormatRgba32Float, &deltaIrradiance_) ||
        !CreateTarget(device, 1, 1, kSkyFormatRgba16Float, &sunIrradianceTarget_) ||
        !CreateTarget(device, skyMapHeight_ * 2, skyMapHeight_, kSkyFormatRgba16Float, &skyMap_)) {
        return false;
    }
    for (IRenderResource*& staging : sunStaging_) {
        TextureDesc desc;
        desc.surfaceFormat = kSkyFormatRgba16Float;
        desc.width = 1;
        desc.height = 1;
        desc.usage = kEngineUsageStaging;
        staging = device.CreateTexture(desc);
        if (staging == nullptr) return false;
        staging->AddRef();
    }
    for (IRenderResource*& staging : coefficientStaging_) {
        TextureDesc desc;
        desc.surfaceFormat = kSkyFormatRgba32Float;
        desc.width = SCAtmosphere::kSkyCoefficientCount;
        desc.height = 1;
        desc.usage = kEngineUsageStaging;
        staging = device.CreateTexture(desc);
        if (staging == nullptr) return false;
        staging->AddRef();
    }
    return CreateTarget(device, SCAtmosphere::kSkyCoefficientCount * kSkyCubeFaceCount, kProjectionSize,
                        kSkyFormatRgba32Float, &projectionRows_) &&
           CreateTarget(device, SCAtmosphere::kSkyCoefficientCount, 1, kSkyFormatRgba32Float, &coefficients_) &&
           CreateSkyCube(device) && CreateSlices(device, &scattering_) && CreateSlices(device, &deltaRayleigh_) &&
           CreateSlices(device, &deltaMie_) && CreateSlices(device, &scatteringDensity_);
}

bool ScatteringSkyJob::CreateSkyCube(ImplGpu::RenderingDeviceGpu& device) {
    TextureDesc desc;
    desc.dimension = kDimensionTextureCube;
    desc.surfaceFormat = kSkyFormatRgba16Float;
    desc.width = kSkyCubeSize;
    desc.height = kSkyCubeSize;
    desc.arraySize = kSkyCubeFaceCount;
    desc.mipLevels = kSkyCubeLevels;
    desc.miscFlags = kEngineMiscTextureCube | kEngineMiscGenerateMips;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    skyCube_ = device.CreateTexture(desc);
    if (skyCube_ == nullptr) return false;
    skyCube_->AddRef();
    for (uint32_t face = 0; face < kSkyCubeFaceCount; ++face) {
        ViewDesc view;
        view.kind = kDimensionTextureCube;
        view.surfaceFormat = kSkyFormatRgba16Float;
        view.firstSlice = face;
        view.sliceCount = 1;
        skyCubeFaces_[face] = device.CreateRenderTargetView(view, skyCube_);
        if (skyCubeFaces_[face] == nullptr) return false;
        skyCubeFaces_[face]->AddRef();
    }
    return true;
}

void ScatteringSkyJob::ReleaseAll() {
    ReleasePrefilter();
    for (PostEffectDrawPass*& pass : precomputePasses_) ReleaseSkyObject(pass);
    ReleaseSkyObject(skyPass_);
    ReleaseSkyObject(sunIrradiancePass_);
    ReleaseSkyObject(latLongPass_);
    for (PostEffectDrawPass** pass : {&skyCubePass_, &projectRowsPass_, &projectSumPass_}) ReleaseSkyObject(*pass);
    for (IRenderResource*& face : skyCubeFaces_) ReleaseSkyObject(face);
    ReleaseSkyObject(skyCube_);
    for (IRenderResource*& staging : coefficientStaging_) ReleaseSkyObject(staging);
    for (Target2D* target : {&transmittance_, &irradiance_, &deltaIrradiance_, &sunIrradianceTarget_, &skyMap_,
                             &projectionRows_, &coefficients_}) {
        ReleaseSkyObject(target->view);
        ReleaseSkyObject(target->target);
    }
    for (IRenderResource*& staging : sunStaging_) ReleaseSkyObject(staging);
    for (Slices* table : {&scattering_, &deltaRayleigh_, &deltaMie_, &scatteringDensity_}) {
        for (IRenderResource*& slice : table->slices) ReleaseSkyObject(slice);
        table->slices.clear();
        ReleaseSkyObject(table->texture);
    }
    ReleaseSkyObject(model_);
    setUp_ = false;
}

void ScatteringSkyJob::Finalize() {
    SCAtmosphere* atmosphere = FindAtmosphere();
    ReleaseAll();
    if (atmosphere != nullptr) {
        atmosphere->SetDirectionA({0.0f, 1.0f, 0.0f, 0.0f});
        atmosphere->SetDirectionB({0.0f, -1.0f, 0.0f, 0.0f});
    }
    manager_ = nullptr;
}

void ScatteringSkyJob::SetSunDirection(const Float4& sun, const Float4& moon) {
    sun_ = sun;
    moon_ = moon;
    if (SCAtmosphere* atmosphere = FindAtmosphere()) {
        atmosphere->SetDirectionA(sun);
        atmosphere->SetDirectionB(moon);
    }
}

void ScatteringSkyJob::PlaceSun(const SkyAtmosphereSettings& settings, float timeStep) {
    if (settings.sunPosition == SkyAtmosphereSettings::kSunPositionAngle) {
        sun_ = SunDirectionFromAngles(settings.sunAzimuth, settings.sunElevation);
        moon_ = {-sun_.x, -sun_.y, -sun_.z, 0.0f};
    } else {
        // The date-and-time position is worked out by the post-effect layer's sun service.
        timeOfDay_ += timeStep;
        if (timeOfDay_ > kHoursPerDay) timeOfDay_ -= kHoursPerDay;
        sun_ = {settings.earthSun[0], settings.earthSun[1], settings.earthSun[2], 0.0f};
        moon_ = {settings.earthMoon[0], settings.earthMoon[1], settings.earthMoon[2], 0.0f};
    }
    if (SkyDot3(SkyNormalize3(lightDirection_), SkyNormalize3(sun_)) < kSunStillDot) {
        lightDirection_ = sun_.y >= 0.0f ? sun_ : moon_;
        sunMoved_ = true;
    }
}

bool ScatteringSkyJob::ReadBackSunIrradiance(ImplGpu::RenderingContextGpu* context, IRenderResource* staging) {
    platform::gpu::MappedSubresource mapped;
    if (context == nullptr || staging == nullptr || !context->Map(staging, 0, 0, &mapped, true)) return false;
    uint16_t half[3];
    std::memcpy(half, mapped.data, sizeof(half));
    context->Unmap(staging, 0);
    for (int c = 0; c < 3; ++c) sunIrradiance_[c] = SkyHalfToFloat(half[c]);
    return true;
}

void ScatteringSkyJob::BeginFrame(RenderView& view) {
    if (view.fx == nullptr || !view.fx->GetSkyAtmosphere(&settings_) || !setUp_) return;
    if (!(settings_ == lastSettings_)) {
        OnParameterChanged(settings_, lastSettings_);
        lastSettings_ = settings_;
    }
    if (!settings_.enable) return;
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context == nullptr) return;
    SCAtmosphere* atmosphere = FindAtmosphere();
    if (settings_.sunPosition != SkyAtmosphereSettings::kSunPositionNone) {
        bool readBack = false;
        if (precomputed_) {
            for (IRenderResource* staging : sunStaging_) (void)context->CopyResource(staging, 0, sunIrradianceTarget_.target, 0);
            readBack = ReadBackSunIrradiance(context, sunStaging_[0]);
            precomputed_ = false;
            if (atmosphere != nullptr) atmosphere->SetFlag3(1);
        } else if (sunMoved_) {
            readBack = ReadBackSunIrradiance(context, sunStaging_[readBackIndex_]);
            (void)context->CopyResource(sunStaging_[readBackIndex_], 0, sunIrradianceTarget_.target, 0);
            sunMoved_ = false;
            readBackIndex_ = (readBackIndex_ + 1) % kStagingCount;
        }
        Float4 light[SCGlobalLight::kParameterCount];
        SCGlobalLight* global = nullptr;
        if (RenderScene* scene = manager_->FindScene(nullptr)) global = scene->Find<SCGlobalLight>();
        if (global != nullptr) global->GetLightParameters(light);
        lightDirection_ = light[SCGlobalLight::kDirection];
        PlaceSun(settings_, 0.0f);
        light[SCGlobalLight::kDirection] = lightDirection_;
        if (readBack) {
            float* color[3] = {&light[SCGlobalLight::kColor].x, &light[SCGlobalLight::kColor].y,
                               &light[SCGlobalLight::kColor].z};
            for (int c = 0; c < 3; ++c) {
                const float value = static_cast<float>(sunIrradiance_[c] * sunK_[c] * settings_.illuminanceScale) +
                                    settings_.illuminanceScale * settings_.lunarIntensity * kLunarLight;
                if (std::fabs(*color[c] - value) > kLightColorEpsilon) *color[c] = value;
            }
        }
        lightColor_ = light[SCGlobalLight::kColor];
        if (global != nullptr) global->SetLightParameters(light);
        if (atmosphere != nullptr) {
            atmosphere->SetDirectionA(sun_);
            atmosphere->SetDirectionB(moon_);
        }
    }
    if (atmosphere != nullptr) {
        atmosphere->SetTexture(SCAtmosphere::kTransmittance, transmittance_.view);
        atmosphere->SetTexture(SCAtmosphere::kSunIrradiance, sunIrradianceTarget_.view);
        atmosphere->SetTexture(SCAtmosphere::kScattering, scattering_.texture);
        if (sunMoved_) atmosphere->flags[1] = 1;
    }
    // The coefficients read through the staging texture the last read-back left behind, so
    // the CPU reads a copy made at least one update earlier.
    IRenderResource* staging = coefficientStaging_[readBackIndex_];
    (void)ReadBackSkyCoefficients(context, staging);
    (void)context->CopyResource(staging, 0, coefficients_.target, 0);
    if (atmosphere != nullptr) {
        atmosphere->SetSkyCoefficients(skyCoefficients_);
        atmosphere->SetTexture(SCAtmosphere::kSkyLightingBuffer, coefficients_.view);
    }
}

void ScatteringSkyJob::SetSkyConstants(const SkyAtmosphereSettings& settings, uint32_t width, uint32_t height,
                                     SkyConstants* out) const {
    const float unit = AtmosphereLengthUnit(settings.scatteringRatio);
    const float scale = settings.illuminanceScale;
    out->atmosphere = atmosphereConstants_;
    out->skyK = SkyFloat4(static_cast<float>(skyK_[0]), static_cast<float>(skyK_[1]), static_cast<float>(skyK_[2]),
                          scale);
    out->sunK = SkyFloat4(static_cast<float>(sunK_[0]), static_cast<float>(sunK_[1]), static_cast<float>(sunK_[2]),
                          scale);
    out->earthCenter = SkyFloat4(0.0f, -kSkyBottomRadiusMetres / unit, 0.0f, 0.0f);
    out->sunDirection = sun_;
    out->moonDirection = moon_;
    const float radius = kSunAngularRadius * settings.solarRadiusScale;
    out->sunSize = SkyFloat4(std::tan(radius), std::cos(radius), std::sin(radius), 0.0f);
    out->moonSize = out->sunSize;
    out->screenSize = SkyFloat4(static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f);
    out->whitePoint = SkyFloat4(static_cast<float>(whitePoint_[0]), static_cast<float>(whitePoint_[1]),
                                static_cast<float>(whitePoint_[2]), 0.0f);
    out->nightParam = SkyFloat4(settings.lunarIntensityInSky, settings.skyIntensity, 0.0f, 0.0f);
    uint32_t bits = 0;
    if (settings.enable && settings.cloudEnable) bits |= SkyConstants::kSwitchCloud;
    if (settings.enable && settings.cloudEnableAnimation) bits |= SkyConstants::kSwitchCloudAnimation;
    if (settings.enable && settings.enableScattering) bits |= SkyConstants::kSwitchScattering;
    if (settings.enable && settings.crepuscularRayEnable) bits |= SkyConstants::kSwitchGodray;
    if (settings.enable && settings.heightFogAtmospheric) bits |= SkyConstants::kSwitchHeightFogAtmospheric;
    if (settings.enable && settings.enableLimitY) bits |= SkyConstants::kSwitchLimitY;
    out->switches = SkyFloat4(static_cast<float>(bits), 0.0f, 0.0f, 0.0f);
    // The clouds' sky is seen from a metre above the ground under the view's camera; the
    // clear sky from the camera itself (a metre up when the view has none).
    out->camera = SkyFloat4(viewCamera_[0], 1.0f / unit, viewCamera_[2], 0.0f);
    out->cameraPosition =
        hasViewCamera_ ? SkyFloat4(viewCamera_[0], viewCamera_[1], viewCamera_[2], 0.0f) : out->camera;
    qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    std::memcpy(out->invViewProj, &identity, sizeof(out->invViewProj));
    out->viewportInfo = SkyFloat4(static_cast<float>(width), static_cast<float>(height), 1.0f, 1.0f);
}

void ScatteringSkyJob::DrawPrecomputeStep(ImplGpu::RenderingContextGpu* context, const PrecomputeStep& step) {
    using S = PrecomputeStep;
    PrecomputeConstants constants;
    constants.atmosphere = atmosphereConstants_;
    constants.layer[0] = static_cast<float>(step.slice);
    constants.scatteringOrder[0] = static_cast<float>(step.order);
    if (step.program == S::kIndirectIrradiance) {
        constants.scatteringOrder[1] = static_cast<float>(step.flag);
    } else {
        constants.layer[1] = static_cast<float>(step.flag);
    }
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textureCount = kPrecomputeTextureCount;
    for (uint32_t i = 0; i < kPrecomputeTextureCount; ++i) bindings.samplers[i] = &kSkyTrilinearClamped;
    IRenderResource* rayleighVolume = deltaRayleigh_.texture;
    switch (step.program) {
        case S::kTransmittance:
            break;
        case S::kDirectIrradiance:
        case S::kSingleScattering:
            bindings.textures[kReadTransmittance] = transmittance_.view;
            break;
        case S::kScatteringDensity:
            bindings.textures[kReadTransmittance] = transmittance_.view;
            bindings.textures[kReadSingleRayleigh] = rayleighVolume;
            bindings.textures[kReadSingleMie] = deltaMie_.texture;
            bindings.textures[kReadMultiple] = rayleighVolume;
            bindings.textures[kReadIrradiance] = deltaIrradiance_.view;
            break;
        case S::kIndirectIrradiance:
            bindings.textures[kReadSingleRayleigh] = rayleighVolume;
            bindings.textures[kReadSingleMie] = deltaMie_.texture;
            bindings.textures[kReadMultiple] = rayleighVolume;
            break;
        case S::kMultipleScattering:
            bindings.textures[kReadTransmittance] = transmittance_.view;
            bindings.textures[kReadDensity] = scatteringDensity_.texture;
            break;
        default:
            return;
    }
    RenderTargetSetDesc targets;
    uint32_t width = kScatteringWidth;
    uint32_t height = kScatteringHeight;
    switch (step.target) {
        case S::kTransmittanceTarget:
            targets.colorTargets[0] = transmittance_.target;
            width = kTransmittanceWidth;
            height = kTransmittanceHeight;
            break;
        case S::kDeltaAndIrradiance:
            targets.colorTargets[0] = deltaIrradiance_.target;
            targets.colorTargets[1] = irradiance_.target;
            width = kIrradianceWidth;
            height = kIrradianceHeight;
            break;
        case S::kDeltaIrradiance:
        case S::kIrradiance:
            targets.colorTargets[0] = step.target == S::kIrradiance ? irradiance_.target : deltaIrradiance_.target;
            width = kIrradianceWidth;
            height = kIrradianceHeight;
            break;
        case S::kSingleScatteringSlice:
            targets.colorTargets[0] = deltaRayleigh_.slices[step.slice];
            targets.colorTargets[1] = deltaMie_.slices[step.slice];
            targets.colorTargets[2] = scattering_.slices[step.slice];
            break;
        case S::kDensitySlice:
            targets.colorTargets[0] = scatteringDensity_.slices[step.slice];
            break;
        case S::kDeltaRayleighSlice:
            targets.colorTargets[0] = deltaRayleigh_.slices[step.slice];
            break;
        case S::kScatteringSlice:
            targets.colorTargets[0] = scattering_.slices[step.slice];
            break;
    }
    context->SetRenderTargets(targets);
    const Viewport viewport(width, height);
    context->SetViewports(&viewport, 1);
    const uint32_t destination = step.additive ? kSkyBlendOne : kSkyBlendZero;
    context->SetBlendSeparate(step.additive, kSkyBlendOne, destination, kSkyBlendAdd, kSkyBlendOne, destination,
                              kSkyBlendAdd);
    (void)precomputePasses_[step.program]->Draw(context, bindings, false);
}

void ScatteringSkyJob::RunPrecomputePasses(ImplGpu::RenderingContextGpu* context) {
    context->SetDepthWriteEnable(false);
    for (const PrecomputeStep& step : precomputeSteps_) DrawPrecomputeStep(context, step);
    context->SetRenderTargets(RenderTargetSetDesc{});
    context->SetBlend(false, kSkyBlendSourceAlpha, kSkyBlendInverseSourceAlpha, kSkyBlendAdd);
}

bool ScatteringSkyJob::Precompute(ImplGpu::RenderingContextGpu* context) {
    if (!setUp_ || context == nullptr) return false;
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    context->ClearRenderTarget(transmittance_.target, clear);
    context->ClearRenderTarget(irradiance_.target, clear);
    for (Slices* table : {&scattering_, &deltaRayleigh_, &deltaMie_, &scatteringDensity_}) {
        for (IRenderResource* slice : table->slices) context->ClearRenderTarget(slice, clear);
    }
    BuildAtmosphereConstants(*model_, kPrecomputedWavelengths, settings_, &atmosphereConstants_);
    RunPrecomputePasses(context);
    precomputed_ = true;
    precomputePending_ = false;
    return true;
}

bool ScatteringSkyJob::RenderSkyMap(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings) {
    if (!setUp_ || context == nullptr) return false;
    SkyConstants constants;
    SetSkyConstants(settings, GetSkyMapWidth(), GetSkyMapHeight(), &constants);
    SCAtmosphere* atmosphere = FindAtmosphere();
    IRenderResource* clouds = atmosphere != nullptr ? atmosphere->GetTexture(SCAtmosphere::kCloud) : nullptr;
    if (clouds == nullptr) {
        constants.switches.x =
            static_cast<float>(static_cast<uint32_t>(constants.switches.x) & ~SkyConstants::kSwitchCloud);
    }
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = transmittance_.view;
    bindings.textures[1] = scattering_.texture;
    bindings.textures[4] = clouds;
    for (uint32_t i = 0; i < 5; ++i) bindings.samplers[i] = &kSkyTrilinearClamped;
    bindings.textureCount = 5;
    RenderTargetSetDesc targets;
    targets.Set(skyMap_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(GetSkyMapWidth(), GetSkyMapHeight());
    context->SetViewports(&viewport, 1);
    context->SetDepthWriteEnable(false);
    context->SetBlend(false, kSkyBlendSourceAlpha, kSkyBlendInverseSourceAlpha, kSkyBlendAdd);
    const bool drawn = skyPass_->Draw(context, bindings, false);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool ScatteringSkyJob::RenderSunIrradiance(ImplGpu::RenderingContextGpu* context,
                                         const SkyAtmosphereSettings& settings) {
    if (!setUp_ || context == nullptr) return false;
    SkyConstants constants;
    SetSkyConstants(settings, 1, 1, &constants);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = transmittance_.view;
    bindings.samplers[0] = &kSkyTrilinearClamped;
    bindings.textureCount = 1;
    RenderTargetSetDesc targets;
    targets.Set(sunIrradianceTarget_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(1, 1);
    context->SetViewports(&viewport, 1);
    const bool drawn = sunIrradiancePass_->Draw(context, bindings, false);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool ScatteringSkyJob::RenderSkyCube(ImplGpu::RenderingContextGpu* context, const SkyAtmosphereSettings& settings) {
    if (!setUp_ || context == nullptr || skyCubePass_ == nullptr) return false;
    SkyConstants constants;
    SetSkyConstants(settings, kSkyCubeSize, kSkyCubeSize, &constants);
    // No sun or moon disc on the cube: a size whose cosine no direction passes.
    constants.sunSize = SkyFloat4(kSkyCubeSunSize[0], kSkyCubeSunSize[1], kSkyCubeSunSize[2], 0.0f);
    constants.moonSize = constants.sunSize;
    constants.skyK.w = settings.illuminanceScale * settings.debugSkyCubeIntensity;
    SCAtmosphere* atmosphere = FindAtmosphere();
    IRenderResource* clouds = atmosphere != nullptr ? atmosphere->GetTexture(SCAtmosphere::kCloud2) : nullptr;
    uint32_t bits = static_cast<uint32_t>(constants.switches.x);
    if (clouds == nullptr) bits &= ~SkyConstants::kSwitchCloud;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = transmittance_.view;
    bindings.textures[1] = scattering_.texture;
    bindings.textures[4] = clouds;
    for (uint32_t i = 0; i < 5; ++i) bindings.samplers[i] = &kSkyTrilinearClamped;
    bindings.textureCount = 5;
    const Viewport viewport(kSkyCubeSize, kSkyCubeSize);
    bool drawn = true;
    for (uint32_t face = 0; face < kSkyCubeFaceCount; ++face) {
        constants.switches = SkyFloat4(static_cast<float>(bits), static_cast<float>(face), 0.0f, 0.0f);
        RenderTargetSetDesc targets;
        targets.Set(skyCubeFaces_[face], nullptr);
        targets.colorTargetCount = 1;
        context->SetRenderTargets(targets);
        context->SetViewports(&viewport, 1);
        drawn = skyCubePass_->Draw(context, bindings, false) && drawn;
    }
    context->SetRenderTargets(RenderTargetSetDesc{});
    context->GenerateMips(skyCube_);
    return drawn;
}

bool ScatteringSkyJob::ProjectCubemap(ImplGpu::RenderingContextGpu* context, IRenderResource* cube, uint32_t level) {
    if (!setUp_ || context == nullptr || cube == nullptr || projectRowsPass_ == nullptr ||
        projectSumPass_ == nullptr) {
        return false;
    }
    const float info[4] = {static_cast<float>(level), 0.0f, 0.0f, 0.0f};
    PostEffectBindings rows;
    rows.constants = info;
    rows.constantBytes = sizeof(info);
    rows.textures[0] = cube;
    rows.samplers[0] = &kSkyTrilinearClamped;
    rows.textureCount = 1;
    RenderTargetSetDesc targets;
    targets.Set(projectionRows_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport rowsViewport(SCAtmosphere::kSkyCoefficientCount * kSkyCubeFaceCount, kProjectionSize);
    context->SetViewports(&rowsViewport, 1);
    context->SetBlend(false, kSkyBlendSourceAlpha, kSkyBlendInverseSourceAlpha, kSkyBlendAdd);
    bool drawn = projectRowsPass_->Draw(context, rows, false);
    PostEffectBindings sum;
    sum.constants = info;
    sum.constantBytes = sizeof(info);
    sum.textures[1] = projectionRows_.view;
    sum.textureCount = 2;
    targets.Set(coefficients_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport sumViewport(SCAtmosphere::kSkyCoefficientCount, 1);
    context->SetViewports(&sumViewport, 1);
    drawn = projectSumPass_->Draw(context, sum, false) && drawn;
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool ScatteringSkyJob::ReadBackSkyCoefficients(ImplGpu::RenderingContextGpu* context, IRenderResource* staging) {
    platform::gpu::MappedSubresource mapped;
    if (context == nullptr || staging == nullptr || !context->Map(staging, 0, 0, &mapped, true)) return false;
    std::memcpy(skyCoefficients_, mapped.data, sizeof(skyCoefficients_));
    context->Unmap(staging, 0);
    return true;
}

bool ScatteringSkyJob::ViewCamera(const RenderView& view, float invViewProj[16], float position[3]) const {
    qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    std::memcpy(invViewProj, &identity, sizeof(identity));
    position[0] = position[1] = position[2] = 0.0f;
    if (constantSetRow_ >= view.frame.cameraCount || constantSetRow_ >= ViewFrameData::kMaxCameras) return false;
    const FrameCamera& camera = view.frame.cameras[constantSetRow_];
    qel::math::Matrix44 viewMatrix;
    qel::math::Matrix44 projection;
    std::memcpy(&viewMatrix, camera.view, sizeof(viewMatrix));
    std::memcpy(&projection, camera.projection, sizeof(projection));
    qel::math::Matrix44 inverseView;
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(viewMatrix, &inverseView) ||
        !qel::math::InvertMatrix(qel::math::MultiplyMatrix(projection, viewMatrix), &inverse)) {
        return false;
    }
    std::memcpy(invViewProj, &inverse, sizeof(inverse));
    for (int i = 0; i < 3; ++i) position[i] = inverseView.m[3][i];
    return true;
}

bool ScatteringSkyJob::RenderSkyScreen(ImplGpu::RenderingContextGpu* context, RenderView& view) {
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    if (buffers == nullptr) return false;
    RenderTargetTable& table = buffers->GetTable();
    const RenderTargetHandle color(table.GetMainColorIndex());
    const TargetSize size = table.GetSize(color);
    SkyConstants constants;
    SetSkyConstants(settings_, size.width, size.height, &constants);
    float position[3];
    (void)ViewCamera(view, constants.invViewProj, position);
    constants.cameraPosition = SkyFloat4(position[0], position[1], position[2], 0.0f);
    constants.switches.x = static_cast<float>(static_cast<uint32_t>(constants.switches.x) | SkyConstants::kSwitchScreen);
    constants.viewportInfo = SkyFloat4(static_cast<float>(size.width), static_cast<float>(size.height), 1.0f, 1.0f);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = transmittance_.view;
    bindings.textures[1] = scattering_.texture;
    SCAtmosphere* atmosphere = FindAtmosphere();
    bindings.textures[4] = atmosphere != nullptr ? atmosphere->GetTexture(SCAtmosphere::kCloud) : nullptr;
    bindings.textures[7] = atmosphere != nullptr ? atmosphere->GetTexture(SCAtmosphere::kMoon) : nullptr;
    for (uint32_t i = 0; i < kSkyTextureCount; ++i) bindings.samplers[i] = &kSkyTrilinearClamped;
    bindings.textureCount = kSkyTextureCount;
    context->SetDepthWriteEnable(false);
    context->SetBlend(false, kSkyBlendSourceAlpha, kSkyBlendInverseSourceAlpha, kSkyBlendAdd);
    context->SetDepthFunction(kSkyCompareGreaterEqual);
    table.BindWithDepth(color, RenderTargetHandle(0u), true);
    return skyPass_->Draw(context, bindings, true);
}

bool ScatteringSkyJob::DrawSkyMapOnView(ImplGpu::RenderingContextGpu* context, RenderView& view) {
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    if (buffers == nullptr || latLongPass_ == nullptr) return false;
    RenderTargetTable& table = buffers->GetTable();
    const RenderTargetHandle color(table.GetMainColorIndex());
    const TargetSize size = table.GetSize(color);
    SkyLatLongConstants constants;
    float position[3];
    (void)ViewCamera(view, constants.invViewProj, position);
    constants.viewportInfo[0] = static_cast<float>(size.width);
    constants.viewportInfo[1] = static_cast<float>(size.height);
    constants.viewportInfo[2] = 1.0f;
    constants.viewportInfo[3] = 1.0f;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = skyMap_.view;
    bindings.textures[1] = table.GetDepthStencilView(RenderTargetHandle(kSkySceneDepthEntry));
    bindings.samplers[0] = &kSkyTrilinearClamped;
    bindings.samplers[1] = &kSkyTrilinearClamped;
    bindings.textureCount = 2;
    // The depth comparison stays the one the context holds.
    table.BindWithDepth(color, RenderTargetHandle(0u), true);
    return latLongPass_->Draw(context, bindings, true);
}

void ScatteringSkyJob::Execute(RenderView& view) {
    if (view.fx == nullptr || !view.fx->GetSkyAtmosphere(&settings_) || !settings_.enable || !setUp_) return;
    if (view.manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    if (context == nullptr) return;
    float invViewProj[16];
    hasViewCamera_ = ViewCamera(view, invViewProj, viewCamera_);
    SCAtmosphere* atmosphere = FindAtmosphere();
    if (precomputePending_ && Precompute(context) && atmosphere != nullptr) atmosphere->flags[2] = 1;
    context->SetDepthWriteEnable(false);
    context->SetBlend(false, kSkyBlendSourceAlpha, kSkyBlendInverseSourceAlpha, kSkyBlendAdd);
    RenderScene* ownScene = view.manager->FindSceneBySymbol(view.sceneName);
    const bool sceneHasFog = ownScene != nullptr && ownScene->Find<SCAtmosphericFog>() != nullptr;
    if (!IsDynamic(settings_, sceneHasFog)) {
        // A sun that moved redraws the map as well: without clouds nothing else would ask
        // for it, and the cached sky would keep showing the old sun.
        const bool redrawMap = atmosphere == nullptr || atmosphere->flags[2] != 0 || sunMoved_;
        if (redrawMap && RenderSkyMap(context, settings_) && atmosphere != nullptr) atmosphere->flags[2] = 0;
        (void)DrawSkyMapOnView(context, view);
    } else {
        (void)RenderSkyScreen(context, view);
    }
    if (atmosphere == nullptr || atmosphere->flags[0] != 0 || sunMoved_) {
        // The environment changed: a new sky cube and its coefficients.
        (void)RenderSkyCube(context, settings_);
        (void)PrefilterSkyCube(context, settings_);
        (void)ProjectCubemap(context, skyCube_, kProjectionLevel);
        if (atmosphere != nullptr) atmosphere->flags[0] = 0;
    }
    (void)RenderSunIrradiance(context, settings_);
    if (RenderBufferSet* buffers = view.manager->GetRenderBuffers()) {
        RenderTargetTable& table = buffers->GetTable();
        table.Bind(RenderTargetHandle(table.GetMainColorIndex()), true);
    }
}

}  // namespace rk::vadrel
