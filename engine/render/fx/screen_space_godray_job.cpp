#include "engine/render/fx/screen_space_godray_job.h"

#include <cmath>
#include <cstring>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint8_t kGodrayDitherFormat = 10;  // one 32-bit float channel
constexpr float kGodrayFewestSteps = 1.0f;

}  // namespace

const float kGodrayDitherPattern[kGodrayDitherSize * kGodrayDitherSize] = {
    0.235f, 0.745f, 0.109f, 0.615f, 0.203f, 0.713f, 0.078f, 0.584f,  //
    1.0f,   0.49f,  0.87f,  0.364f, 0.964f, 0.458f, 0.839f, 0.333f,  //
    0.0f,   0.505f, 0.125f, 0.631f, 0.031f, 0.537f, 0.156f, 0.666f,  //
    0.76f,  0.25f,  0.886f, 0.38f,  0.792f, 0.282f, 0.917f, 0.411f,  //
    0.188f, 0.698f, 0.062f, 0.568f, 0.219f, 0.729f, 0.094f, 0.6f,    //
    0.949f, 0.443f, 0.823f, 0.313f, 0.98f,  0.474f, 0.854f, 0.349f,  //
    0.047f, 0.552f, 0.172f, 0.682f, 0.015f, 0.521f, 0.141f, 0.647f,  //
    0.807f, 0.298f, 0.933f, 0.427f, 0.768f, 0.266f, 0.901f, 0.396f,
};

ScreenSpaceGodrayPlan PlanScreenSpaceGodray(const FxScreenSpaceGodrayParameter& godray, const float lightDirection[3],
                                            const FrameCamera& camera, TargetSize target) {
    ScreenSpaceGodrayPlan plan;
    const float* v = camera.view;
    // Only the rotation rows of the view matrix: a direction has no position.
    float inView[3];
    for (int c = 0; c < 3; ++c) {
        inView[c] = lightDirection[0] * v[c] + lightDirection[1] * v[4 + c] + lightDirection[2] * v[8 + c];
    }
    const float facing = -inView[2];
    const float steps = godray.rayMarchingCount;
    plan.march = facing >= 0.0f && std::isfinite(steps) && steps >= kGodrayFewestSteps;
    ScreenSpaceGodrayConstants& k = plan.constants;
    const float factor0[4] = {godray.density, facing > 0.0f ? facing : 0.0f, godray.decay, steps};
    const float factor1[4] = {godray.intensity, static_cast<float>(target.width), static_cast<float>(target.height),
                              0.0f};
    std::memcpy(k.factor[0], factor0, sizeof(factor0));
    std::memcpy(k.factor[1], factor1, sizeof(factor1));
    const float lightPos[4] = {godray.lightPos.x, godray.lightPos.y, godray.lightPos.z, 1.0f};
    std::memcpy(k.lightPos, lightPos, sizeof(lightPos));
    std::memcpy(k.viewMatrix, camera.view, sizeof(k.viewMatrix));
    std::memcpy(k.projectionMatrix, camera.projection, sizeof(k.projectionMatrix));
    return plan;
}

void ComputeGodrayBrightFactor(const FxScreenSpaceGodrayParameter& godray, float out[4]) {
    const float range = godray.lumMax - godray.threshold;
    const float scale = range > 0.0f ? 1.0f / range : 0.0f;
    out[0] = godray.threshold;
    out[1] = std::isfinite(scale) ? scale : 0.0f;
    out[2] = 0.0f;
    out[3] = 0.0f;
}

ScreenSpaceGodrayJob::~ScreenSpaceGodrayJob() {
    ScreenSpaceGodrayJob::OnFinalize();
}

void ScreenSpaceGodrayJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    if (desc.device != nullptr) {
        TextureDesc texture;
        texture.surfaceFormat = kGodrayDitherFormat;
        texture.width = kGodrayDitherSize;
        texture.height = kGodrayDitherSize;
        texture.bindFlags = kEngineBindShaderResource;
        const SubresourceEntry initial{reinterpret_cast<uint64_t>(kGodrayDitherPattern),
                                       kGodrayDitherSize * sizeof(float), 0};
        texture.initialData = &initial;
        dither_ = desc.device->CreateTexture(texture);
        if (dither_ != nullptr) dither_->AddRef();
    }
    bright_ = MakePass(desc, "bloom_ps");
    march_ = MakePass(desc, "screen_space_godray");
    marchDithered_ = MakePass(desc, "screen_space_godray_dither");
    noMarch_ = MakePass(desc, "screen_space_godray_off");
    if (desc.renderBuffers == nullptr || desc.device == nullptr) return;
    blur_ = new GaussianBlur(desc.renderBuffers);
    blur_->AddRef();
    if (!blur_->Initialize(desc.device, kRayTarget, kRayTarget, kBlurTempTarget)) {
        blur_->Release();
        blur_ = nullptr;
    }
}

void ScreenSpaceGodrayJob::OnFinalize() {
    ReleasePass(bright_);
    ReleasePass(march_);
    ReleasePass(marchDithered_);
    ReleasePass(noMarch_);
    if (blur_ != nullptr) blur_->Release();
    blur_ = nullptr;
    if (dither_ != nullptr) dither_->Release();
    dither_ = nullptr;
}

void ScreenSpaceGodrayJob::BeginFrame(RenderView& view) {
    const RenderScene* scene = view.GetScene();
    const SCGlobalLight* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr;
    if (light != nullptr) {
        Float4 parameters[SCGlobalLight::kParameterCount];
        light->GetLightParameters(parameters);
        const Float4& direction = parameters[SCGlobalLight::kDirection];
        lightDirection_[0] = direction.x;
        lightDirection_[1] = direction.y;
        lightDirection_[2] = direction.z;
    }
    SetEnabledForCurrentView(Fx<FxScreenSpaceGodrayParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
}

void ScreenSpaceGodrayJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || Table() == nullptr || bright_ == nullptr || noMarch_ == nullptr) return;
    const FxScreenSpaceGodrayParameter& godray = Fx<FxScreenSpaceGodrayParameter>(view);
    context->SetMarker("ScreenSpaceGodray");
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);

    float brightFactor[4];
    ComputeGodrayBrightFactor(godray, brightFactor);
    PostEffectBindings bindings;
    bindings.constants = brightFactor;
    bindings.constantBytes = sizeof(brightFactor);
    AddTexture(bindings, ViewOf(kSourceTarget), &kPostLinearClamp);
    (void)DrawInto(kBrightTarget, bright_, bindings);

    const ScreenSpaceGodrayPlan plan = PlanScreenSpaceGodray(godray, lightDirection_, CameraOf(view), SizeOf(kRayTarget));
    PostEffectDrawPass* pass = plan.march ? (godray.enableDither ? marchDithered_ : march_) : noMarch_;
    if (pass == nullptr) pass = noMarch_;
    bindings.constants = &plan.constants;
    bindings.constantBytes = sizeof(plan.constants);
    bindings.textureCount = 0;
    AddTexture(bindings, ViewOf(kBrightTarget), &kPostLinearClamp);
    if (pass == marchDithered_ && dither_ != nullptr) AddTexture(bindings, dither_, &kPostPointClamp);
    (void)DrawInto(kRayTarget, pass, bindings);
    if (blur_ != nullptr) (void)blur_->BlurWithKernel(kBlurKernel);
}

}  // namespace rk::vadrel
