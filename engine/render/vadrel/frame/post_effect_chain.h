#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_target_handle.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

class GaussianBlur;
class PostEffectDrawPass;
class RenderBufferSet;
struct FxColorFilterParameters;

// The ordered list of a post-effect chain. Every job begins every frame, so a job switched
// off for the view can switch itself on again; only the jobs whose view mask holds the
// view's bit execute.
class PostEffectPipeline final : public RenderingPipeline {
public:
    PostEffectPipeline() : RenderingPipeline("PostEffectPipeline") {}
    void ExecuteJobs(RenderView& view) override;
};

// What a render texture's colour post-processing reads and writes: its colour (as a
// texture) copied into the work target, then the work target (as a texture) corrected back
// into the colour target.
struct ColorCorrectionTargets {
    IRenderResource* source = nullptr;
    IRenderResource* work = nullptr;
    IRenderResource* workTexture = nullptr;
    IRenderResource* target = nullptr;
};

// Makes the post-effect layer's jobs where the frame's pipelines hold them: the chain from
// depth of field to anti-aliasing, the chain before deferred lighting, the upscaler's two
// jobs and a render texture's colour correction. The post-effect layer implements it; the
// render manager holds the one its pipelines use. Without one those places stay empty.
class PostEffectChainBuilder {
public:
    virtual ~PostEffectChainBuilder() = default;
    virtual void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) = 0;
    // Fills the chain before deferred lighting: the G-buffer and occlusion producers, then
    // `occlusionBlur` (the frame's step that blurs the occlusion), then the jobs after it.
    // False leaves the chain to the frame's own blur step alone.
    virtual bool AppendPreDeferredEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc,
                                          RenderJobBase* occlusionBlur) {
        (void)pipeline;
        (void)desc;
        (void)occlusionBlur;
        return false;
    }
    // The copy of the final picture and the upscaling temporal anti-aliasing, not set up;
    // null where the layer has none.
    virtual RenderJobBase* MakeUpscalerCopy() { return nullptr; }
    virtual RenderJobBase* MakeUpscalerTaa(const PipelineSetupDesc& desc) {
        (void)desc;
        return nullptr;
    }
    // Points the upscaling anti-aliasing made above at `output`.
    virtual void SetUpscalerTaaOutput(RenderJobBase& taa, const RenderTargetHandle& output) {
        (void)taa;
        (void)output;
    }
    // Appends the colour copy, then the colour correction.
    virtual void AppendColorCorrection(RenderingPipeline& pipeline, const ColorCorrectionTargets& targets) {
        (void)pipeline;
        (void)targets;
    }
    // Told each time the manager has made its render buffers: the layer's renderers that work
    // with them are made, or set up again with the new buffers.
    virtual void OnRenderBuffersCreated(RenderManagerBase& manager, RenderBufferSet& buffers) {
        (void)manager;
        (void)buffers;
    }
};

// Builds and runs the chain from depth of field to anti-aliasing, leaving the anti-aliased
// colour bound for the jobs that follow.
class PostEffectPipelineJob : public WorldRenderJob {
public:
    static constexpr uint32_t kTypeId = ClassNameHash("PostEffectPipelineJob");

    ~PostEffectPipelineJob() override;
    [[nodiscard]] uint32_t GetTypeId() const override { return kTypeId; }
    [[nodiscard]] const char* GetName() const override { return "PostEffectPipelineJob"; }

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    virtual void BuildPipeline(const PipelineSetupDesc& desc);

    [[nodiscard]] PostEffectPipeline* GetInnerPipeline() const { return inner_; }

private:
    PostEffectPipeline* inner_ = nullptr;
};

class DefaultDeferredRenderJob;

// Runs an inner post-effect pipeline that its owner fills at the first set-up.
class DeferredWrapperJob final : public WorldRenderJob {
public:
    enum class Kind { kAfterModel, kPreDeferredPostEffect };

    DeferredWrapperJob(Kind kind, DefaultDeferredRenderJob* owner) : kind_(kind), owner_(owner) {}
    ~DeferredWrapperJob() override;

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    [[nodiscard]] PostEffectPipeline* GetInnerPipeline() const { return inner_; }
    [[nodiscard]] const char* GetName() const {
        return kind_ == Kind::kAfterModel ? "DefaultAfterModelRenderJob" : "DefaultPreDeferredPostEffectJob";
    }

private:
    Kind kind_;
    DefaultDeferredRenderJob* owner_;
    PostEffectPipeline* inner_ = nullptr;
    uint32_t cameraIndex_ = 0;
};

// What the ambient-occlusion blur step does for a blur step value.
struct AmbientOcclusionBlurPlan {
    bool copyOnly;     // step 1: the source is copied, not blurred
    uint32_t variant;  // the kernel variant otherwise
};
[[nodiscard]] AmbientOcclusionBlurPlan PlanAmbientOcclusionBlur(uint32_t blurStep);

// The engine's deferred lighting job: a deferred pipeline with the after-model and
// pre-deferred post-effect wrappers, the latter holding the chain before lighting.
class DefaultDeferredRenderJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kSplitCount = 5;
    static constexpr uint32_t kBlurSource = 31;
    static constexpr uint32_t kBlurOutput = 33;
    static constexpr uint32_t kBlurIntermediate = 32;

    static constexpr const char* kName = "DefaultDeferredRenderJob";

    explicit DefaultDeferredRenderJob(uint32_t cameraIndex) : cameraIndex_(cameraIndex) {}
    ~DefaultDeferredRenderJob() override;
    [[nodiscard]] uint32_t GetTypeId() const override { return ClassNameHash(kName); }
    [[nodiscard]] const char* GetName() const override { return kName; }

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void BeginFrame(RenderView& view) override;
    void Execute(RenderView& view) override;
    [[nodiscard]] uint32_t GetSplitCount() const override { return kSplitCount; }

    void BuildAfterModel(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) {
        (void)pipeline;
        (void)desc;
    }
    void BuildPreDeferredPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc);
    // The step between the occlusion passes and the hierarchical depth.
    void RunAmbientOcclusionBlur(RenderView& view);

    [[nodiscard]] RenderingPipeline* GetDeferredPipeline() const { return deferred_; }
    [[nodiscard]] RenderBufferSet* GetBuffers() const { return buffers_; }

private:
    uint32_t cameraIndex_;
    RenderingPipeline* deferred_ = nullptr;
    GaussianBlur* blur_ = nullptr;
    RenderBufferSet* buffers_ = nullptr;
};

// The filter's "u_filter_param": four float4 of factors, tone, mask intensities and type.
void PackColorFilterParameters(const FxColorFilterParameters& parameters, float out[16]);

// The colour-vision filter over the final colour: the bound colour target is copied and
// drawn back through the filter, weighted by the mask texture.
class ColorAccessibilityFilterJob final : public WorldRenderJob {
public:
    static constexpr const char* kName = "ColorAccessibilityFiltereJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ColorAccessibilityFiltereJob");
    static constexpr const char* kVertexShader = "simple_vs";
    static constexpr const char* kPixelShader = "color_accessibility_filter";

    ~ColorAccessibilityFilterJob() override;
    // Holds the texture.
    void SetMaskTexture(IRenderResource* texture);
    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] uint32_t GetTypeId() const override { return kTypeId; }
    [[nodiscard]] const char* GetName() const override { return kName; }

private:
    // The texture the filter reads: the copy of `bound` in target 60, or in a target of the
    // job's own when `bound` is target 60 itself. Null when there is none to copy into.
    IRenderResource* CopySource(RenderView& view, IRenderResource* bound);
    IRenderResource* OwnCopy(ImplGpu::RenderingDeviceGpu* device, const IRenderResource* bound);
    void ReleasePass();

    IRenderResource* mask_ = nullptr;
    IRenderResource* blankMask_ = nullptr;
    PostEffectDrawPass* pass_ = nullptr;
    IRenderResource* copyTarget_ = nullptr;
    IRenderResource* copyTexture_ = nullptr;
};

// The developer debug-screen pass: looks its options up and draws nothing.
class RenderDebugScreenJob final : public WorldRenderJob {};

// Writes the final image into the view's output target: through the upscaling temporal
// anti-aliasing when it is on, else through a plain copy. Both jobs come from the render
// manager's post-effect builder; without one it does nothing.
class TemporalUpscalerJob final : public WorldRenderJob {
public:
    ~TemporalUpscalerJob() override;
    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;
    [[nodiscard]] uint32_t GetTypeId() const override { return ClassNameHash("TemporalUpscalerJob"); }
    [[nodiscard]] const char* GetName() const override { return "TemporalUpscalerJob"; }
    [[nodiscard]] RenderJobBase* GetCopyJob() const { return copy_; }
    [[nodiscard]] RenderJobBase* GetTaaJob() const { return taa_; }
    [[nodiscard]] const RenderTargetHandle& GetTaaOutput() const { return taaOutput_; }

private:
    PostEffectChainBuilder* builder_ = nullptr;
    RenderJobBase* copy_ = nullptr;
    RenderJobBase* taa_ = nullptr;
    RenderTargetHandle taaOutput_;
};

}  // namespace rk::vadrel
