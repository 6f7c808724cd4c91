#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_target_handle.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

class GaussianBlur;
class RenderBufferSet;
struct FxColorFilterParameters;

// A post effect of the chain by name, with its output slot; the effects' drawing is not
// part of the frame (they draw nothing here).
class NamedPostEffectJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kNoOutput = 0xFFFFFFFFu;

    NamedPostEffectJob(const char* name, uint32_t outputSlot, bool enabled);
    [[nodiscard]] const char* GetName() const { return name_; }
    [[nodiscard]] uint32_t GetOutputSlot() const { return outputSlot_; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    void Execute(RenderView& view) override {
        (void)view;
        ++executions_;
    }
    [[nodiscard]] uint32_t GetExecutionCount() const { return executions_; }

private:
    const char* name_;
    uint32_t executions_ = 0;
    uint32_t outputSlot_;
    bool enabled_;
};

// The ordered list of a post-effect chain. Every job begins every frame, so a job switched
// off for the view can switch itself on again; only the jobs whose view mask holds the
// view's bit execute.
class PostEffectPipeline final : public RenderingPipeline {
public:
    PostEffectPipeline() : RenderingPipeline("PostEffectPipeline") {}
    void ExecuteJobs(RenderView& view) override;
};

// Fills the chain from depth of field to anti-aliasing with the post-effect layer's jobs, in
// the chain's order. The post-effect layer implements it; the render manager holds the one
// its pipelines use. Without one the chain holds named jobs that draw nothing.
class PostEffectChainBuilder {
public:
    virtual ~PostEffectChainBuilder() = default;
    virtual void AppendPostEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc) = 0;
    // Fills the chain before deferred lighting: the G-buffer and occlusion producers, then
    // `occlusionBlur` (the frame's step that blurs the occlusion), then the jobs after it.
    // False leaves the chain to the frame's own jobs that draw nothing.
    virtual bool AppendPreDeferredEffects(PostEffectPipeline& pipeline, const PipelineSetupDesc& desc,
                                          RenderJobBase* occlusionBlur) {
        (void)pipeline;
        (void)desc;
        (void)occlusionBlur;
        return false;
    }
};

// Builds and runs the chain from depth of field to anti-aliasing, leaving the anti-aliased
// colour bound for the jobs that follow.
class PostEffectPipelineJob : public WorldRenderJob {
public:
    ~PostEffectPipelineJob() override;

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

    explicit DefaultDeferredRenderJob(uint32_t cameraIndex) : cameraIndex_(cameraIndex) {}
    ~DefaultDeferredRenderJob() override;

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

// The colour-vision filter over the final colour.
class ColorAccessibilityFilterJob final : public WorldRenderJob {
public:
    ~ColorAccessibilityFilterJob() override;
    // Holds the texture.
    void SetMaskTexture(IRenderResource* texture);
    void Execute(RenderView& view) override;
    [[nodiscard]] const char* GetName() const override { return "ColorAccessibilityFiltereJob"; }

private:
    IRenderResource* mask_ = nullptr;
};

// The developer debug-screen pass: looks its options up and draws nothing.
class RenderDebugScreenJob final : public WorldRenderJob {};

// Writes the final image into the view's output target: through the upscaling temporal
// anti-aliasing when it is on, else through a plain copy.
class TemporalUpscalerJob final : public WorldRenderJob {
public:
    ~TemporalUpscalerJob() override;
    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;
    [[nodiscard]] NamedPostEffectJob* GetCopyJob() const { return copy_; }
    [[nodiscard]] NamedPostEffectJob* GetTaaJob() const { return taa_; }
    [[nodiscard]] const RenderTargetHandle& GetTaaOutput() const { return taaOutput_; }

private:
    NamedPostEffectJob* copy_ = nullptr;
    NamedPostEffectJob* taa_ = nullptr;
    RenderTargetHandle taaOutput_;
};

}  // namespace rk::vadrel
