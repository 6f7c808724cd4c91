#include "engine/render/vadrel/frame/post_effect_chain.h"

#include <algorithm>
#include <string_view>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kSourceAlpha = 2;
constexpr uint32_t kInverseSourceAlpha = 4;
constexpr uint32_t kAdd = 0;
constexpr uint32_t kNone = NamedPostEffectJob::kNoOutput;
constexpr uint32_t kAmbientOcclusionBlurOption = 0x1;
constexpr uint32_t kLastBlurVariant = 7;
constexpr uint32_t kCopyBlurStep = 1;

struct ChainEntry {
    const char* name;
    uint32_t outputSlot;
    bool enabled;
};

// The chain from depth of field to anti-aliasing, in order.
constexpr ChainEntry kPostEffectChain[] = {
    {"DOFJob", 0, false},
    {"CombineSeparateTranslucencyJob", 0, true},
    {"GodrayJob", 0, false},
    {"DownsampleJob", 2, true},
    {"LuminanceJob", 13, true},
    {"BloomStarJob", 16, false},
    {"ScreenSpaceGodrayJob", 50, false},
    {"CombineJob", 59, true},
    {"MotionBlurJob", 59, false},
    {"DirectionalRadialBlurJob", 59, false},
    {"HeatHazeJob", 59, false},
    {"ChromaticAberrationJob", kNone, false},
    {"VignetteJob", kNone, false},
    {"FXAAJob", 60, false},
    {"TAAJob", 60, false},
    {"SMAAJob", 60, false},
};

// The chain that precedes deferred lighting; the blur step runs between the cloud shadow
// and the hierarchical depth.
constexpr ChainEntry kPreDeferredChain[] = {
    {"DeferredDecalJob", 51, true},
    {"SSAOJob", 33, false},
    {"OcclusionCapsuleJob", 33, false},
    {"CloudShadowJob", 33, false},
};
constexpr ChainEntry kAfterBlurChain[] = {
    {"HierarchicalZJob", kNone, false},
    {"ScreenSpaceReflectionJob", 47, false},
};

template <class T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

void AddNamedJob(RenderingPipeline& pipeline, const ChainEntry& entry) {
    auto* job = new NamedPostEffectJob(entry.name, entry.outputSlot, entry.enabled);
    if (job != nullptr) pipeline.AddJob(job);
}

void BlendOff(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context != nullptr) context->SetBlend(false, kSourceAlpha, kInverseSourceAlpha, kAdd);
}

// The ambient-occlusion blur as a job of the pre-deferred chain.
class AmbientOcclusionBlurJob final : public WorldRenderJob {
public:
    explicit AmbientOcclusionBlurJob(DefaultDeferredRenderJob* owner) : owner_(owner) {}
    void Execute(RenderView& view) override {
        if (owner_ != nullptr) owner_->RunAmbientOcclusionBlur(view);
    }

private:
    DefaultDeferredRenderJob* owner_;
};

}  // namespace

NamedPostEffectJob::NamedPostEffectJob(const char* name, uint32_t outputSlot, bool enabled)
    : name_(name), outputSlot_(outputSlot), enabled_(enabled) {
    // A post effect starts off for the view being built unless the chain switches it on.
    SetViewMask(enabled ? 0xFFFFFFFFu : 0u);
}

PostEffectPipelineJob::~PostEffectPipelineJob() { ReleaseAndClear(inner_); }

void PostEffectPipelineJob::Setup(const PipelineSetupDesc& desc) { BuildPipeline(desc); }

void PostEffectPipeline::ExecuteJobs(RenderView& view) {
    const uint32_t viewBit = CurrentViewMask::ForView(view.viewIndex);
    for (RenderJobBase* job : GetJobs()) {
        if (job != nullptr && job->HasFlags(viewBit)) job->Execute(view);
    }
}

void PostEffectPipelineJob::BuildPipeline(const PipelineSetupDesc& desc) {
    if (inner_ == nullptr) {
        inner_ = new PostEffectPipeline();
        if (inner_ == nullptr) return;
        inner_->AddRef();
        inner_->Initialize();
        PostEffectChainBuilder* builder =
            desc.manager != nullptr ? desc.manager->GetPostEffectChainBuilder() : nullptr;
        if (builder != nullptr) {
            builder->AppendPostEffects(*inner_, desc);
            inner_->SetupJobs(desc);
            return;
        }
        for (const ChainEntry& entry : kPostEffectChain) {
            if (std::string_view(entry.name) == "CombineSeparateTranslucencyJob") {
                auto* combine = new CombineSeparateTranslucencyJob();
                if (combine != nullptr) {
                    combine->SetOutput(RenderTargetHandle(entry.outputSlot));
                    inner_->AddJob(combine);
                }
                continue;
            }
            AddNamedJob(*inner_, entry);
        }
    }
    inner_->SetupJobs(desc);
}

void PostEffectPipelineJob::Finalize() {
    if (inner_ != nullptr) inner_->ReleaseJobs();
}

void PostEffectPipelineJob::BeginFrame(RenderView& view) {
    if (inner_ != nullptr) inner_->BeginFrameJobs(view);
}

void PostEffectPipelineJob::Execute(RenderView& view) {
    BlendOff(view);
    if (inner_ != nullptr) inner_->ExecuteJobs(view);
    RenderBufferSet* buffers = view.manager != nullptr ? view.manager->GetRenderBuffers() : nullptr;
    if (buffers == nullptr) return;
    const RenderTargetHandle antiAliased = GetAntiAliasedColorTarget(view);
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    if (view.fx != nullptr && view.fx->GetSwitches().enableEffectDeformation && context != nullptr) {
        // Effects that distort the image read colour target 1.
        const uint32_t entry = view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0;
        platform::gpu::Box region;
        region.right = view.frame.cameras[entry].values[0];
        region.bottom = view.frame.cameras[entry].values[1];
        region.back = 1;
        const uint32_t origin[3] = {0, 0, 0};
        IRenderResource* source = buffers->GetTable().Get(antiAliased);
        IRenderResource* destination = buffers->GetTable().Get(RenderTargetHandle(1u));
        if (source != nullptr && destination != nullptr) {
            (void)context->CopySubresourceRegion(destination, 0, origin, source, 0, &region);
        }
    }
    buffers->GetTable().BindWithDepth(antiAliased, RenderTargetHandle(0u), false);
}

DeferredWrapperJob::~DeferredWrapperJob() { ReleaseAndClear(inner_); }

void DeferredWrapperJob::Setup(const PipelineSetupDesc& desc) {
    if (inner_ == nullptr) {
        inner_ = new PostEffectPipeline();
        if (inner_ != nullptr) {
            inner_->AddRef();
            inner_->Initialize();
            if (owner_ != nullptr && kind_ == Kind::kAfterModel) owner_->BuildAfterModel(*inner_, desc);
            if (owner_ != nullptr && kind_ == Kind::kPreDeferredPostEffect) {
                owner_->BuildPreDeferredPostEffects(*inner_, desc);
            }
        }
    }
    if (inner_ != nullptr) inner_->SetupJobs(desc);
}

void DeferredWrapperJob::Finalize() {
    if (inner_ != nullptr) inner_->ReleaseJobs();
}

void DeferredWrapperJob::BeginFrame(RenderView& view) {
    if (inner_ != nullptr) inner_->BeginFrameJobs(view);
}

void DeferredWrapperJob::Execute(RenderView& view) {
    (void)cameraIndex_;
    if (inner_ != nullptr) inner_->ExecuteJobs(view);
}

AmbientOcclusionBlurPlan PlanAmbientOcclusionBlur(uint32_t blurStep) {
    if (blurStep == kCopyBlurStep) return {true, 0};
    const int32_t variant = static_cast<int32_t>(blurStep) - 2;
    return {false, static_cast<uint32_t>(std::clamp<int32_t>(variant, 0, kLastBlurVariant))};
}

DefaultDeferredRenderJob::~DefaultDeferredRenderJob() {
    DefaultDeferredRenderJob::Finalize();
    ReleaseAndClear(deferred_);
    ReleaseAndClear(blur_);
}

void DefaultDeferredRenderJob::Setup(const PipelineSetupDesc& desc) {
    buffers_ = desc.renderBuffers;
    if (deferred_ == nullptr) {
        deferred_ = new RenderingPipeline("DeferredRenderPipeline");
        if (deferred_ == nullptr) return;
        deferred_->AddRef();
        deferred_->Initialize();
        auto* afterModel = new DeferredWrapperJob(DeferredWrapperJob::Kind::kAfterModel, this);
        auto* preDeferred = new DeferredWrapperJob(DeferredWrapperJob::Kind::kPreDeferredPostEffect, this);
        if (afterModel != nullptr) deferred_->AddJob(afterModel);
        if (preDeferred != nullptr) deferred_->AddJob(preDeferred);
    }
    deferred_->SetupJobs(desc);
}

void DefaultDeferredRenderJob::Finalize() {
    if (deferred_ != nullptr) deferred_->ReleaseJobs();
}

void DefaultDeferredRenderJob::BeginFrame(RenderView& view) {
    if (deferred_ != nullptr) deferred_->BeginFrameJobs(view);
}

void DefaultDeferredRenderJob::Execute(RenderView& view) {
    (void)cameraIndex_;
    if (deferred_ != nullptr) deferred_->ExecuteJobs(view);
}

void DefaultDeferredRenderJob::BuildPreDeferredPostEffects(PostEffectPipeline& pipeline,
                                                           const PipelineSetupDesc& desc) {
    if (blur_ == nullptr && desc.renderBuffers != nullptr) {
        blur_ = new GaussianBlur(desc.renderBuffers);
        if (blur_ != nullptr) {
            blur_->AddRef();
            (void)blur_->Initialize(desc.device, kBlurSource, kBlurOutput, kBlurIntermediate);
        }
    }
    auto* blurStep = new AmbientOcclusionBlurJob(this);
    blurStep->AddRef();
    PostEffectChainBuilder* builder = desc.manager != nullptr ? desc.manager->GetPostEffectChainBuilder() : nullptr;
    if (builder == nullptr || !builder->AppendPreDeferredEffects(pipeline, desc, blurStep)) {
        for (const ChainEntry& entry : kPreDeferredChain) AddNamedJob(pipeline, entry);
        pipeline.AddJob(blurStep);
        for (const ChainEntry& entry : kAfterBlurChain) AddNamedJob(pipeline, entry);
    }
    blurStep->Release();
}

void DefaultDeferredRenderJob::RunAmbientOcclusionBlur(RenderView& view) {
    BlendOff(view);
    if ((view.optionBits & kAmbientOcclusionBlurOption) == 0 || view.fx == nullptr) return;
    const AmbientOcclusionBlurPlan plan = PlanAmbientOcclusionBlur(view.fx->GetSwitches().ssaoBlurStep);
    if (plan.copyOnly) {
        if (buffers_ != nullptr) (void)buffers_->CopyTarget(kBlurSource, kBlurOutput, 0, 0);
    } else if (blur_ != nullptr) {
        (void)blur_->BlurVariant(plan.variant, kBlurOutput);
    }
}

void PackColorFilterParameters(const FxColorFilterParameters& p, float out[16]) {
    const float values[16] = {p.protanopiaFactor, p.deuteranopiaFactor, p.tritanopiaFactor, p.daltonizeFactor,
                              p.brightness,       p.contrast,           1.0f,               p.maskIntensity[0],
                              p.maskIntensity[1], p.maskIntensity[2],   p.maskIntensity[3], p.maskIntensity[4],
                              static_cast<float>(p.simulationType), 0.0f, 1.0f,             1.0f};
    std::copy(values, values + 16, out);
}

ColorAccessibilityFilterJob::~ColorAccessibilityFilterJob() { SetMaskTexture(nullptr); }

void ColorAccessibilityFilterJob::SetMaskTexture(IRenderResource* texture) {
    if (texture != nullptr) texture->AddRef();
    if (mask_ != nullptr) mask_->Release();
    mask_ = texture;
}

void ColorAccessibilityFilterJob::Execute(RenderView& view) {
    if (view.fx == nullptr || !view.fx->GetColorFilter().enable || view.manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    if (context == nullptr || buffers == nullptr) return;
    RenderTargetSetDesc bound;
    context->GetRenderTargets(&bound);
    IRenderResource* target60 = buffers->GetTable().Get(RenderTargetHandle(kAntiAliasedColorTarget));
    if (bound.colorTargetCount > 0 && bound.colorTargets[0] != nullptr && target60 != nullptr) {
        (void)context->CopyResource(target60, 0, bound.colorTargets[0], 0);
    }
    context->SetBlendSeparate(false, 1, 0, 0, 1, 0, 0);
    // The filter program is not among the built-in containers yet: nothing is drawn.
}

TemporalUpscalerJob::~TemporalUpscalerJob() { TemporalUpscalerJob::Finalize(); }

void TemporalUpscalerJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    copy_ = new NamedPostEffectJob("CopyToBackBufferJob", 0, true);
    taa_ = new NamedPostEffectJob("TAAJob", 60, true);
    if (copy_ != nullptr) {
        copy_->AddRef();
        copy_->Setup(desc);
    }
    if (taa_ != nullptr) {
        taa_->AddRef();
        taa_->Setup(desc);
    }
}

void TemporalUpscalerJob::Finalize() {
    ReleaseAndClear(copy_);
    ReleaseAndClear(taa_);
    taaOutput_ = RenderTargetHandle();
}

void TemporalUpscalerJob::Execute(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = view.manager != nullptr ? view.manager->GetRenderingContext() : nullptr;
    if (context != nullptr) context->SetMarker("TemporalUpscaler");
    const bool upscaling = view.fx != nullptr && view.fx->GetSwitches().antiAliasingType == 1 &&
                           view.fx->GetSwitches().taaEnableUpscaling;
    if (upscaling && taa_ != nullptr) {
        taaOutput_ = RenderTargetHandle::FromObject(view.outputTarget);
        taa_->Execute(view);
    } else if (copy_ != nullptr) {
        copy_->Execute(view);
    }
}

}  // namespace rk::vadrel
