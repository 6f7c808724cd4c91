#include "engine/render/vadrel/frame/post_effect_chain.h"

#include <algorithm>

#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"
#include "engine/render/vadrel/frame/pass_presets.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kSourceAlpha = 2;
constexpr uint32_t kInverseSourceAlpha = 4;
constexpr uint32_t kAdd = 0;
constexpr uint32_t kOne = 1;
constexpr uint32_t kZero = 0;
constexpr uint32_t kAmbientOcclusionBlurOption = 0x1;
constexpr uint32_t kLastBlurVariant = 7;
constexpr uint32_t kCopyBlurStep = 1;
constexpr uint32_t kTranslucencyTarget = 0;
constexpr uint32_t kFilterBindColor = kEngineBindShaderResource | kEngineBindRenderTarget;
constexpr uint8_t kFilterMaskFormat = 1;  // 8-bit RGBA
constexpr SamplerDescription kFilterLinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};

template <class T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

template <class T>
void HoldObject(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

const ImplGpu::ViewObjectGpu* AsViewObject(const IRenderResource* object) {
    return dynamic_cast<const ImplGpu::ViewObjectGpu*>(object);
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
        } else if (auto* combine = new CombineSeparateTranslucencyJob()) {
            // Without the post-effect layer the frame's own translucency combine is all
            // the chain holds.
            combine->AddRef();
            combine->SetOutput(RenderTargetHandle(kTranslucencyTarget));
            inner_->AddJob(combine);
            combine->Release();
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
    if (builder == nullptr || !builder->AppendPreDeferredEffects(pipeline, desc, blurStep)) pipeline.AddJob(blurStep);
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

ColorAccessibilityFilterJob::~ColorAccessibilityFilterJob() {
    ColorAccessibilityFilterJob::Finalize();
    SetMaskTexture(nullptr);
}

void ColorAccessibilityFilterJob::SetMaskTexture(IRenderResource* texture) { HoldObject(mask_, texture); }

void ColorAccessibilityFilterJob::ReleasePass() {
    ReleaseAndClear(pass_);
    ReleaseAndClear(blankMask_);
    ReleaseAndClear(copyTexture_);
    ReleaseAndClear(copyTarget_);
}

void ColorAccessibilityFilterJob::Setup(const PipelineSetupDesc& desc) {
    ReleasePass();
    if (desc.manager == nullptr || desc.device == nullptr) return;
    const BuiltinContainer vertex = desc.manager->FindBuiltinContainer(kVertexShader);
    const BuiltinContainer pixel = desc.manager->FindBuiltinContainer(kPixelShader);
    if (vertex.data == nullptr || pixel.data == nullptr) return;
    ShaderCache& cache = desc.manager->GetShaderCache();
    pass_ = new PostEffectDrawPass();
    pass_->AddRef();
    if (!pass_->Setup(desc.device, cache.GetVertexShader(vertex.data, vertex.size),
                      cache.GetPixelShader(pixel.data, pixel.size))) {
        ReleaseAndClear(pass_);
        return;
    }
    // Without a mask texture the filter reads an empty mask: every pixel at full strength.
    const uint32_t emptyTexel = 0;
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(&emptyTexel), sizeof(emptyTexel), 0};
    TextureDesc mask;
    mask.surfaceFormat = kFilterMaskFormat;
    mask.width = 1;
    mask.height = 1;
    mask.bindFlags = kEngineBindShaderResource;
    mask.initialData = &initial;
    HoldObject(blankMask_, static_cast<IRenderResource*>(desc.device->CreateTexture(mask)));
    if (blankMask_ == nullptr) ReleaseAndClear(pass_);
}

void ColorAccessibilityFilterJob::Finalize() { ReleasePass(); }

bool ColorAccessibilityFilterJob::IsReady() const {
    return pass_ != nullptr && pass_->IsSetUp() && blankMask_ != nullptr;
}

IRenderResource* ColorAccessibilityFilterJob::OwnCopy(ImplGpu::RenderingDeviceGpu* device, const IRenderResource* bound) {
    const ImplGpu::ViewObjectGpu* target = AsViewObject(bound);
    if (target == nullptr || device == nullptr) return nullptr;
    const TextureInfo& info = target->Info();
    const ImplGpu::ViewObjectGpu* held = AsViewObject(copyTarget_);
    if (held != nullptr && held->Info().width == info.width && held->Info().height == info.height &&
        held->Info().surfaceFormat == info.surfaceFormat) {
        return copyTexture_;
    }
    ReleaseAndClear(copyTexture_);
    ReleaseAndClear(copyTarget_);
    TextureDesc desc;
    desc.surfaceFormat = info.surfaceFormat;
    desc.width = info.width;
    desc.height = info.height;
    desc.bindFlags = kFilterBindColor;
    HoldObject(copyTarget_, static_cast<IRenderResource*>(device->CreateRenderTarget(desc)));
    if (copyTarget_ == nullptr) return nullptr;
    ViewDesc view;
    view.surfaceFormat = info.surfaceFormat;
    view.kind = kDimensionTexture2D;
    view.mipCount = 1;
    HoldObject(copyTexture_, static_cast<IRenderResource*>(device->CreateTextureView(view, copyTarget_)));
    return copyTexture_;
}

IRenderResource* ColorAccessibilityFilterJob::CopySource(RenderView& view, IRenderResource* bound) {
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    const RenderTargetHandle finalTarget(kAntiAliasedColorTarget);
    IRenderResource* target60 = buffers != nullptr ? buffers->GetTable().Get(finalTarget) : nullptr;
    // Reading the target the filter draws into would feed the draw its own output: a filter
    // over target 60 itself reads a copy of its own.
    if (target60 != nullptr && target60 != bound && context->CopyResource(target60, 0, bound, 0)) {
        return buffers->GetTable().GetView(finalTarget);
    }
    IRenderResource* copy = OwnCopy(view.manager->GetRenderingDevice(), bound);
    if (copy == nullptr || !context->CopyResource(copyTarget_, 0, bound, 0)) return nullptr;
    return copy;
}

void ColorAccessibilityFilterJob::Execute(RenderView& view) {
    if (view.fx == nullptr || view.manager == nullptr) return;
    const FxColorFilterParameters parameters = view.fx->GetColorFilter();
    if (!parameters.enable) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    if (context == nullptr || !IsReady()) return;
    RenderTargetSetDesc bound;
    context->GetRenderTargets(&bound);
    IRenderResource* target = bound.colorTargetCount > 0 ? bound.colorTargets[0] : nullptr;
    const ImplGpu::ViewObjectGpu* targetObject = AsViewObject(target);
    if (targetObject == nullptr) return;
    IRenderResource* source = CopySource(view, target);
    if (source == nullptr) return;
    context->SetBlendSeparate(false, kOne, kZero, kAdd, kOne, kZero, kAdd);
    float constants[16];
    PackColorFilterParameters(parameters, constants);
    PostEffectBindings bindings;
    bindings.constants = constants;
    bindings.constantBytes = sizeof(constants);
    bindings.textures[0] = source;
    bindings.textures[1] = mask_ != nullptr ? mask_ : blankMask_;
    bindings.samplers[0] = &kFilterLinearClamp;
    bindings.samplers[1] = &kFilterLinearClamp;
    bindings.textureCount = 2;
    RenderTargetSetDesc filtered;
    filtered.Set(target, nullptr);
    filtered.colorTargetCount = 1;
    context->SetRenderTargets(filtered);
    const Viewport viewport(targetObject->Info().width, targetObject->Info().height);
    context->SetViewports(&viewport, 1);
    (void)pass_->Draw(context, bindings, false);
    // The jobs after the filter find the binding they would have found without it.
    context->SetRenderTargets(bound);
}

TemporalUpscalerJob::~TemporalUpscalerJob() { TemporalUpscalerJob::Finalize(); }

void TemporalUpscalerJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    builder_ = desc.manager != nullptr ? desc.manager->GetPostEffectChainBuilder() : nullptr;
    if (builder_ == nullptr) return;
    HoldObject(copy_, builder_->MakeUpscalerCopy());
    HoldObject(taa_, builder_->MakeUpscalerTaa(desc));
    if (copy_ != nullptr) copy_->Setup(desc);
    if (taa_ != nullptr) taa_->Setup(desc);
}

void TemporalUpscalerJob::Finalize() {
    if (copy_ != nullptr) copy_->Finalize();
    if (taa_ != nullptr) taa_->Finalize();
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
        builder_->SetUpscalerTaaOutput(*taa_, taaOutput_);
        taa_->Execute(view);
    } else if (copy_ != nullptr) {
        copy_->Execute(view);
    }
}

}  // namespace rk::vadrel
