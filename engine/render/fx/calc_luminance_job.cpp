#include "engine/render/fx/calc_luminance_job.h"

#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel {
namespace {

constexpr float kLogBias = 0.0001f;
constexpr float kMiddleGreyBias = 0.000001f;
constexpr uint32_t kAdaptedWidth = 2;
constexpr uint32_t kAdaptedHeight = 1;

}  // namespace

void ComputeLuminanceTonemapParam(const FxCameraControlParameter& camera, float out[4]) {
    const FxAutoExposureParameter& automatic = camera.autoExposure;
    out[0] = automatic.lumMax;
    out[1] = automatic.lumMin;
    out[2] = automatic.middleGray;
    out[3] = camera.exposureType == FxCameraControlParameter::EXPOSURE_MANUAL
                 ? std::exp2(-camera.manualExposure.exposureValue)
                 : 0.0f;
}

float ComputeExposureScale(const float tonemapParam[4], float adapted) {
    if (tonemapParam[3] > 0.0f) return tonemapParam[3];
    return 2.0f * adapted / (tonemapParam[2] + kMiddleGreyBias);
}

float AdaptLuminance(float previous, float current, float ratio) {
    if (!std::isfinite(previous)) previous = current;
    return previous + (current - previous) * (1.0f - ratio);
}

float MeasureLogLuminance(float luminance, float lumMin, float lumMax) {
    if (!std::isfinite(luminance)) luminance = lumMin;
    luminance = std::fmin(std::fmax(luminance, lumMin), lumMax);
    return std::log(luminance + kLogBias);
}

CalcLuminanceJob::CalcLuminanceJob() { SetTarget(RenderTargetHandle(kAdaptedTarget)); }

CalcLuminanceJob::~CalcLuminanceJob() { CalcLuminanceJob::OnFinalize(); }

void CalcLuminanceJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    static constexpr const char* kShaders[kPassCount] = {"luminance_init",    "downsample4",    "luminance_final",
                                                         "adapted_luminance", "copy_luminance", "copy_color"};
    for (uint32_t i = 0; i < kPassCount; ++i) passes_[i] = MakePass(desc, kShaders[i]);
    firstFrame_ = true;
}

void CalcLuminanceJob::OnFinalize() {
    for (PostEffectDrawPass*& pass : passes_) ReleasePass(pass);
    for (uint32_t i = 0; i < kMaxViews; ++i) ReleaseTexture(stored_[i], storedViews_[i]);
}

IRenderResource* CalcLuminanceJob::GetAdaptedLuminance(uint32_t viewIndex) const {
    return viewIndex < kMaxViews ? storedViews_[viewIndex] : nullptr;
}

bool CalcLuminanceJob::EnsureStored(uint32_t viewIndex) {
    if (viewIndex >= kMaxViews) return false;
    if (stored_[viewIndex] != nullptr) return true;
    if (!MakeTexture(kAdaptedWidth, kAdaptedHeight, kFormatR16Float, &stored_[viewIndex], &storedViews_[viewIndex])) {
        return false;
    }
    // Nothing measured yet: the first frame takes the measured value whole.
    if (ImplGpu::RenderingContextGpu* context = Context()) {
        const float zero[4] = {};
        context->ClearRenderTarget(stored_[viewIndex], zero);
    }
    return true;
}

void CalcLuminanceJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxToneMapParameter>(view).updateLuminance, CurrentViewMask::ForView(view.viewIndex));
}

void CalcLuminanceJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || !EnsureStored(view.viewIndex)) return;
    for (PostEffectDrawPass* pass : passes_) {
        if (pass == nullptr) return;
    }
    context->SetMarker("CalcLuminance");
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    const FxCameraControlParameter& camera = Fx<FxCameraControlParameter>(view);
    LuminanceConstants constants;
    ComputeLuminanceTonemapParam(camera, constants.tonemapParam);
    const TargetSize scene = SizeOf(table->GetMainColorIndex());
    const TargetSize viewSize = ViewSizeOf(view);
    constants.paneParam[0] = scene.width != 0 ? static_cast<float>(viewSize.width) / static_cast<float>(scene.width) : 1.0f;
    constants.paneParam[1] =
        scene.height != 0 ? static_cast<float>(viewSize.height) / static_cast<float>(scene.height) : 1.0f;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);

    // The reduction: quarter colour into 64 x 64, then 16 x 16, 4 x 4 and one texel.
    uint32_t source = kQuarterTarget;
    static constexpr Pass kChain[4] = {kInit, kReduce, kReduce, kFinal};
    for (uint32_t step = 0; step < 4; ++step) {
        const TargetSize size = SizeOf(source);
        constants.textureInfo[0] = size.width != 0 ? 1.0f / static_cast<float>(size.width) : 0.0f;
        constants.textureInfo[1] = size.height != 0 ? 1.0f / static_cast<float>(size.height) : 0.0f;
        bindings.textureCount = 0;
        AddTexture(bindings, ViewOf(source), &kPostLinearClamp);
        (void)DrawInto(kReductionTargets[step], passes_[kChain[step]], bindings);
        source = kReductionTargets[step];
    }

    // The adaptation into target 13: the measured value alone without a ratio or on the
    // first frame after set-up.
    const float ratio = camera.autoExposure.adaptedRatio;
    bindings.textureCount = 0;
    if (ratio <= 0.0f) {
        AddTexture(bindings, ViewOf(kReductionTargets[3]), &kPostPointClamp);
        (void)DrawInto(GetTarget(), passes_[kCopyLuminance], bindings);
    } else {
        constants.adaptedParam[0] = firstFrame_ ? 0.0f : ratio;
        AddTexture(bindings, ViewOf(kReductionTargets[3]), &kPostPointClamp);
        AddTexture(bindings, storedViews_[view.viewIndex], &kPostLinearClamp);
        (void)DrawInto(GetTarget(), passes_[kAdapt], bindings);
    }
    // The view keeps the new pair for the next frame and for the tone mapping.
    bindings.constantBytes = 0;
    bindings.textureCount = 0;
    AddTexture(bindings, table->GetView(GetTarget()), &kPostPointClamp);
    (void)DrawIntoTexture(stored_[view.viewIndex], passes_[kCopyColor], bindings);
    firstFrame_ = false;
}

}  // namespace rk::vadrel
