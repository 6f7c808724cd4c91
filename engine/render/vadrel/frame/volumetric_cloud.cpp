#include "engine/render/vadrel/frame/volumetric_cloud.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"

namespace rk::vadrel {
namespace {

constexpr uint8_t kCloudFormatRgba8 = 1;
constexpr uint8_t kCloudFormatRgba16Float = 15;
constexpr uint8_t kCloudFormatR16Float = 21;
constexpr uint32_t kCloudBlendOne = 1;
constexpr uint32_t kCloudBlendSourceAlpha = 2;
constexpr uint32_t kCloudBlendInverseSourceAlpha = 4;
constexpr uint32_t kCloudBlendAdd = 0;
constexpr uint32_t kCloudPoint = 0;
constexpr uint32_t kCloudLinear = 1;
constexpr uint32_t kCloudWrap = 0;
constexpr uint32_t kCloudMirror = 1;
constexpr uint32_t kCloudClamp = 2;
constexpr float kCloudDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kCloudSwitchSpan = 180.0f;
constexpr float kDefaultScreenWidth = 2000.0f;
constexpr float kDefaultScreenHeight = 256.0f;

const SamplerDescription kCloudWrapped{kCloudLinear, kCloudLinear, kCloudLinear, kCloudWrap,
                                       kCloudWrap,   kCloudWrap,   0,            0.0f};
const SamplerDescription kCloudMirrored{kCloudLinear, kCloudLinear, kCloudLinear, kCloudMirror,
                                        kCloudMirror, kCloudMirror, 0,            0.0f};
const SamplerDescription kCloudPointClamped{kCloudPoint, kCloudPoint, kCloudPoint, kCloudClamp,
                                            kCloudClamp, kCloudClamp, 0,           0.0f};

// The fixed registers of the "cloud" constant (register 0 takes the target size and
// register 4 lane 0 the horizon offset).
constexpr float kCloudRegisters[15][4] = {
    {0, 0, 0, 0},         {0.5f, 0, 0.2f, 0},        {0.005f, 0, 0.5f, 150},   {0.025f, 10, 0.2f, 0.7f},
    {0, 1, 0.6f, 0.5f},   {1, 0.7f, 0.5f, 1},        {1.5f, 1.5f, 1.5f, 2},    {2, 1, 1, 0.8f},
    {0.3f, 1.1f, 1.1f, 1.1f}, {1.1f, 3, 2, 2},       {2, 100, 10, 0.4f},       {0.2f, 2, 2, 0.22f},
    {0.3f, 0.42f, 0.675f, 0.675f}, {0.574f, 0.005f, 0.015f, 0.02f}, {0.5f, 0.635f, 0.8f, 1},
};

// The weather program's constants.
struct CloudWeatherConstants {
    Float4 cloudGlobal;
    Float4 cloudCommon[3];
    Float4 weather[2];
    Float4 screenInfo;
    Float4 switches;
};
static_assert(sizeof(CloudWeatherConstants) == 128);

template <class T>
void ReleaseCloudObject(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

void FillCloudCommon(const SkyAtmosphereSettings& settings, float startHeight, Float4 (&out)[3]) {
    out[0] = {settings.cloudAnimationAngle * kCloudDegreesToRadians, 0.0f, 0.1f, 0.12f};
    out[1] = {6.0f, 0.15f, 0.3f, 8.0f};
    out[2] = {0.3f, 0.25f, startHeight, 0.0f};
}

}  // namespace

VolumetricCloud::VolumetricCloud(uint32_t constantSetRow, uint32_t constantSetColumn)
    : constantSetRow_(constantSetRow), constantSetColumn_(constantSetColumn) {}

VolumetricCloud::~VolumetricCloud() { VolumetricCloud::Finalize(); }

SCAtmosphere* VolumetricCloud::FindAtmosphere() const {
    if (manager_ == nullptr) return nullptr;
    RenderScene* scene = manager_->FindScene(nullptr);
    return scene != nullptr ? scene->Find<SCAtmosphere>() : nullptr;
}

bool VolumetricCloud::CreateTarget(ImplGpu::RenderingDeviceGpu& device, uint32_t size, uint8_t format,
                                   Target2D* out) {
    TextureDesc desc;
    desc.surfaceFormat = format;
    desc.width = size;
    desc.height = size;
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

void VolumetricCloud::ReleaseTarget(Target2D* target) {
    ReleaseCloudObject(target->view);
    ReleaseCloudObject(target->target);
}

void VolumetricCloud::ReleaseRing() {
    for (Target2D& target : ring_) ReleaseTarget(&target);
    ring_.clear();
}

void VolumetricCloud::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    manager_ = desc.manager;
    if (manager_ == nullptr || manager_->GetRenderingDevice() == nullptr) return;
    auto makePass = [this](const char* vertex, const char* pixel) -> PostEffectDrawPass* {
        const BuiltinContainer vs = manager_->FindBuiltinContainer(vertex);
        const BuiltinContainer ps = manager_->FindBuiltinContainer(pixel);
        if (vs.data == nullptr || ps.data == nullptr) return nullptr;
        auto* pass = new PostEffectDrawPass();
        if (pass == nullptr) return nullptr;
        pass->AddRef();
        if (!pass->Setup(manager_->GetRenderingDevice(), manager_->GetShaderCache().GetVertexShader(vs.data, vs.size),
                         manager_->GetShaderCache().GetPixelShader(ps.data, ps.size))) {
            pass->Release();
            return nullptr;
        }
        return pass;
    };
    rayMarchPass_ = makePass("cloud_raymarch_vs", "cloud_raymarch_ps");
    weatherPass_ = makePass("simple_vs", "gen_weather_map");
    blendPass_ = makePass("simple_vs", "cloud_blend");
    shadowPass_ = makePass("simple_vs", "cloud_raymarch_shadow");
    ImplGpu::RenderingDeviceGpu& device = *manager_->GetRenderingDevice();
    setUp_ = rayMarchPass_ != nullptr && weatherPass_ != nullptr && blendPass_ != nullptr && shadowPass_ != nullptr &&
             CreateTarget(device, kWeatherMapSize, kCloudFormatRgba8, &weatherMap_) &&
             CreateTarget(device, kShadowSize, kCloudFormatR16Float, &shadow_);
    if (!setUp_) {
        Finalize();
        return;
    }
    // A changed record is seen at the frame start (the atmosphere's listener list holds the
    // post-effect layer's listeners, which take its own records).
    lastSettings_ = SkyAtmosphereSettings{};
}

void VolumetricCloud::Finalize() {
    for (PostEffectDrawPass** pass : {&rayMarchPass_, &weatherPass_, &blendPass_, &shadowPass_}) {
        ReleaseCloudObject(*pass);
    }
    ReleaseTarget(&weatherMap_);
    ReleaseTarget(&shadow_);
    ReleaseRing();
    setUp_ = false;
    manager_ = nullptr;
}

bool VolumetricCloud::CreateRing(uint32_t count) {
    ReleaseRing();
    if (manager_ == nullptr || manager_->GetRenderingDevice() == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Target2D target;
        if (!CreateTarget(*manager_->GetRenderingDevice(), kCloudTextureSize, kCloudFormatRgba16Float, &target)) {
            ReleaseTarget(&target);
            ReleaseRing();
            return false;
        }
        ring_.push_back(target);
    }
    return true;
}

void VolumetricCloud::OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous) {
    const uint32_t ringCount = schedule_.OnParameterChanged(next, previous);
    if (ringCount != 0) (void)CreateRing(ringCount);
}

void VolumetricCloud::SetCameraPosition(float x, float y, float z) { cameraPosition_ = {x, y, z, 0.0f}; }

void VolumetricCloud::ReadViewState(const RenderView& view) {
    if (constantSetRow_ < view.frame.cameraCount && constantSetRow_ < ViewFrameData::kMaxCameras) {
        qel::math::Matrix44 viewMatrix;
        std::memcpy(&viewMatrix, view.frame.cameras[constantSetRow_].view, sizeof(viewMatrix));
        qel::math::Matrix44 inverse;
        if (qel::math::InvertMatrix(viewMatrix, &inverse)) {
            SetCameraPosition(inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]);
        }
    }
    if (RenderScene* scene = manager_->FindScene(nullptr)) {
        if (SCGlobalLight* light = scene->Find<SCGlobalLight>()) {
            Float4 parameters[SCGlobalLight::kParameterCount];
            light->GetLightParameters(parameters);
            lightDirection_ = parameters[SCGlobalLight::kDirection];
        }
    }
}

void VolumetricCloud::BeginFrame(RenderView& view) {
    if (!setUp_ || view.fx == nullptr || !view.fx->GetSkyAtmosphere(&settings_)) return;
    if (!(settings_ == lastSettings_)) {
        OnParameterChanged(settings_, lastSettings_);
        lastSettings_ = settings_;
    }
    const float frameTime = view.manager != nullptr ? view.manager->GetDeltaTime() : 0.0f;
    schedule_.BeginFrame(settings_, frameTime, [this] { return random_.NextFloat(); });
    ReadViewState(view);
    SCAtmosphere* atmosphere = FindAtmosphere();
    if (settings_.enable && settings_.cloudEnable && atmosphere != nullptr && !ring_.empty()) {
        atmosphere->SetTexture(SCAtmosphere::kCloud, ring_[schedule_.ReadIndex() % ring_.size()].view);
    }
}

void VolumetricCloud::SetCloudConstants(uint32_t width, uint32_t height, CloudConstants* out) const {
    out->cloudGlobal = {schedule_.GetCloudTime(), 0.0f, 0.0f, 0.0f};
    FillCloudCommon(settings_, settings_.cloudStartHeight, out->cloudCommon);
    for (int r = 0; r < 15; ++r) {
        out->cloud[r] = {kCloudRegisters[r][0], kCloudRegisters[r][1], kCloudRegisters[r][2], kCloudRegisters[r][3]};
    }
    out->cloud[0] = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
    out->cloud[4].x = settings_.skyHorizonOffset;
    for (int r = 0; r < 4; ++r) out->prevViewMatrix[r] = {r == 0 ? 1.0f : 0.0f, r == 1 ? 1.0f : 0.0f,
                                                          r == 2 ? 1.0f : 0.0f, r == 3 ? 1.0f : 0.0f};
    Float4 sun{0.0f, 1.0f, 0.0f, 0.0f};
    Float4 moon{0.0f, -1.0f, 0.0f, 0.0f};
    if (SCAtmosphere* atmosphere = FindAtmosphere()) {
        atmosphere->GetDirectionA(&sun);
        atmosphere->GetDirectionB(&moon);
    }
    out->sunDirection = {sun.x, sun.y, sun.z, 0.0f};
    out->moonDirection = {moon.x, moon.y, moon.z, settings_.lunarIntensityInCloud};
    out->frameNumberShadowRange = {static_cast<float>(schedule_.GetFrameCounter()),
                                   static_cast<float>(schedule_.GetShadowCoverage() / 2), 0.0f, 0.0f};
    out->cameraPosition = cameraPosition_;
    out->lightDirection = lightDirection_;
    out->switches = {};
}

bool VolumetricCloud::GenerateWeatherMap(ImplGpu::RenderingContextGpu* context) {
    if (!setUp_ || context == nullptr) return false;
    SCAtmosphere* atmosphere = FindAtmosphere();
    IRenderResource* weather0 = atmosphere != nullptr ? atmosphere->GetWeatherTexture(0) : nullptr;
    IRenderResource* weather1 = atmosphere != nullptr ? atmosphere->GetWeatherTexture(1) : nullptr;
    CloudWeatherConstants constants;
    constants.cloudGlobal = {schedule_.GetCloudTime(), 0.0f, 0.0f, 0.0f};
    FillCloudCommon(settings_, 0.0f, constants.cloudCommon);
    const float switchTime = schedule_.GetSwitchTime();
    constants.weather[0] = {settings_.cloudCoverageSpeed, settings_.cloudTypeSpeed, settings_.cloudWetnessSpeed,
                            switchTime};
    constants.weather[1] = {settings_.cloudAnimationSpeed * kCloudSwitchSpan + switchTime, 0.0f, 0.0f, 0.0f};
    constants.screenInfo = {kDefaultScreenWidth, kDefaultScreenHeight, 0.0f, 0.0f};
    if (const auto* info = dynamic_cast<const ImplGpu::ViewObjectGpu*>(weather0)) {
        constants.screenInfo = {static_cast<float>(info->Info().width), static_cast<float>(info->Info().height), 0.0f,
                                0.0f};
    }
    constants.switches = {settings_.cloudBlendEnable ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = weather0;
    bindings.textures[1] = weather1;
    bindings.samplers[0] = &kCloudWrapped;
    bindings.samplers[1] = &kCloudWrapped;
    bindings.textureCount = 2;
    RenderTargetSetDesc targets;
    targets.Set(weatherMap_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(kWeatherMapSize, kWeatherMapSize);
    context->SetViewports(&viewport, 1);
    const bool drawn = weatherPass_->Draw(context, bindings, false);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool VolumetricCloud::RayMarch(ImplGpu::RenderingContextGpu* context, IRenderResource* target, uint32_t width,
                               uint32_t height, bool tiled) {
    if (!setUp_ || context == nullptr || target == nullptr) return false;
    CloudConstants constants;
    SetCloudConstants(width, height, &constants);
    constants.switches = {0.0f, tiled ? 1.0f : 0.0f, 0.0f, 0.0f};
    SCAtmosphere* atmosphere = FindAtmosphere();
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    if (atmosphere != nullptr) {
        bindings.textures[0] = atmosphere->GetTexture(SCAtmosphere::kSunIrradiance);
        bindings.textures[1] = atmosphere->GetTexture(SCAtmosphere::kNoiseLowFrequency);
        bindings.textures[2] = atmosphere->GetTexture(SCAtmosphere::kNoiseHighFrequency);
        bindings.textures[3] = atmosphere->GetTexture(SCAtmosphere::kNoiseCurl);
    }
    bindings.textures[4] = weatherMap_.view;
    bindings.samplers[0] = &kCloudMirrored;
    bindings.samplers[1] = &kCloudWrapped;
    bindings.samplers[2] = &kCloudWrapped;
    bindings.samplers[3] = &kCloudMirrored;
    bindings.samplers[4] = &kCloudMirrored;
    bindings.textureCount = 5;
    RenderTargetSetDesc targets;
    targets.Set(target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    Viewport viewport(width, height);
    if (tiled) {
        const CloudRingSchedule::Tile tile = schedule_.CurrentTile(width, height);
        viewport = Viewport(tile.width, tile.height);
        viewport.x = tile.x;
        viewport.y = tile.y;
    }
    context->SetViewports(&viewport, 1);
    const bool drawn = rayMarchPass_->Draw(context, bindings, false);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool VolumetricCloud::Blend(ImplGpu::RenderingContextGpu* context, uint32_t left, uint32_t right, uint32_t target) {
    if (left >= ring_.size() || right >= ring_.size() || target >= ring_.size()) return false;
    const float rate[4] = {schedule_.GetBlendRate(), 0.0f, 0.0f, 0.0f};
    PostEffectBindings bindings;
    bindings.constants = rate;
    bindings.constantBytes = sizeof(rate);
    bindings.textures[0] = ring_[left].view;
    bindings.textures[1] = ring_[right].view;
    bindings.textureCount = 2;
    RenderTargetSetDesc targets;
    targets.Set(ring_[target].target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(kCloudTextureSize, kCloudTextureSize);
    context->SetViewports(&viewport, 1);
    const bool drawn = blendPass_->Draw(context, bindings, false);
    context->SetRenderTargets(RenderTargetSetDesc{});
    return drawn;
}

bool VolumetricCloud::RenderShadow(ImplGpu::RenderingContextGpu* context) {
    if (!setUp_ || context == nullptr) return false;
    CloudConstants constants;
    SetCloudConstants(kShadowSize, kShadowSize, &constants);
    SCAtmosphere* atmosphere = FindAtmosphere();
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    if (atmosphere != nullptr) {
        bindings.textures[1] = atmosphere->GetTexture(SCAtmosphere::kNoiseLowFrequency);
        bindings.textures[2] = atmosphere->GetTexture(SCAtmosphere::kNoiseHighFrequency);
        bindings.textures[3] = atmosphere->GetTexture(SCAtmosphere::kNoiseCurl);
    }
    bindings.textures[4] = weatherMap_.view;
    for (uint32_t i = 1; i < 5; ++i) bindings.samplers[i] = i == 3 || i == 4 ? &kCloudMirrored : &kCloudWrapped;
    bindings.textureCount = 5;
    RenderTargetSetDesc targets;
    targets.Set(shadow_.target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(kShadowSize, kShadowSize);
    context->SetViewports(&viewport, 1);
    // A tenth of the new transmittance over what the texture held (the program's alpha).
    context->SetBlendSeparate(true, kCloudBlendSourceAlpha, kCloudBlendInverseSourceAlpha, kCloudBlendAdd,
                              kCloudBlendOne, kCloudBlendOne, kCloudBlendAdd);
    const bool drawn = shadowPass_->Draw(context, bindings, false);
    context->SetBlend(false, kCloudBlendSourceAlpha, kCloudBlendInverseSourceAlpha, kCloudBlendAdd);
    context->SetRenderTargets(RenderTargetSetDesc{});
    if (drawn && atmosphere != nullptr) atmosphere->SetTexture(SCAtmosphere::kCloud3, shadow_.view);
    return drawn;
}

void VolumetricCloud::RunPlan(ImplGpu::RenderingContextGpu* context, const CloudRingSchedule::FramePlan& plan) {
    if (plan.weather) (void)GenerateWeatherMap(context);
    for (const CloudRingSchedule::RayMarch& march : plan.rayMarches) {
        if (march.ring < ring_.size()) {
            (void)RayMarch(context, ring_[march.ring].target, kCloudTextureSize, kCloudTextureSize, march.tiled);
        }
    }
    if (plan.blend) (void)Blend(context, plan.blendLeft, plan.blendRight, plan.blendTarget);
}

void VolumetricCloud::Execute(RenderView& view) {
    if (!setUp_ || view.manager == nullptr || view.fx == nullptr || !view.fx->GetSkyAtmosphere(&settings_)) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    SCAtmosphere* atmosphere = FindAtmosphere();
    if (context == nullptr) return;
    if (!settings_.enable || !settings_.cloudEnable) {
        if (atmosphere != nullptr && atmosphere->GetTexture(SCAtmosphere::kCloud2) != nullptr) {
            atmosphere->SetTexture(SCAtmosphere::kCloud2, nullptr);
            atmosphere->flags[0] = 1;
        }
        return;
    }
    context->SetBlend(false, kCloudBlendSourceAlpha, kCloudBlendInverseSourceAlpha, kCloudBlendAdd);
    const bool staticRequest = atmosphere != nullptr && atmosphere->flags[1] != 0;
    const CloudRingSchedule::FramePlan plan = schedule_.PlanUpdate(staticRequest);
    RunPlan(context, plan);
    if (plan.clearsStaticRequest && atmosphere != nullptr) {
        atmosphere->flags[1] = 0;
        atmosphere->flags[2] = 1;
    }
    if (atmosphere != nullptr && !ring_.empty()) {
        atmosphere->SetTexture(SCAtmosphere::kCloud2, ring_[schedule_.ReadIndex() % ring_.size()].view);
        atmosphere->flags[0] = 1;
    }
    (void)RenderShadow(context);
}

}  // namespace rk::vadrel
