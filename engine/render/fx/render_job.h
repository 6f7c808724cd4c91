#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

class PostEffectDrawPass;
class RenderBufferSet;
class RenderTargetHandle;
struct PostEffectBindings;
namespace ImplGpu {
class RenderingContextGpu;
}

// The base of the jobs that read textures and write render targets: eight inputs, eight
// outputs and the render buffer set the job draws into, around set-up and finalise hooks.
class RenderJob : public RenderJobBase {
public:
    static constexpr uint32_t kBindingCount = 8;

    RenderJob() = default;
    // Starts disabled for the view being set up (or for every view outside view rendering).
    RenderJob(RenderBufferSet* buffers, uint32_t currentViewMask);
    ~RenderJob() override;
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    // Stores the set's buffers, then the job's own set-up.
    void Setup(const PipelineSetupDesc& desc) override;
    // The job's own finalising, then every input and output let go.
    void Finalize() override;

    // Takes a reference on the new object before letting go of the old one, so setting the
    // same object again keeps one. Returns the references the old object kept after the
    // release, or the index when the slot was empty; an index past the last changes nothing and returns kBindingCount.
    uint32_t SetInput(uint32_t index, IRenderResource* texture);
    uint32_t SetOutput(uint32_t index, IRenderResource* target);
    [[nodiscard]] IRenderResource* GetInput(uint32_t index) const {
        return index < kBindingCount ? inputs_[index] : nullptr;
    }
    [[nodiscard]] IRenderResource* GetOutput(uint32_t index) const {
        return index < kBindingCount ? outputs_[index] : nullptr;
    }
    [[nodiscard]] RenderBufferSet* GetRenderBuffers() const { return buffers_; }
    // An extra object the job keeps alive (released by the destructor) and a word beside it.
    void SetAttachment(uint64_t word, RefCountObject* object);

    // Lets the job add jobs to a nested pipeline it just made.
    virtual void OnCreatePipeline(RenderingPipeline& pipeline, RenderView& view) {
        (void)pipeline;
        (void)view;
    }

protected:
    virtual void OnSetup(const PipelineSetupDesc& desc) { (void)desc; }
    virtual void OnFinalize() {}

    // Binds the table target as the only colour target (its size as the viewport when
    // asked) and draws the full-screen pass on the buffers' context.
    bool DrawPass(const RenderTargetHandle& target, PostEffectDrawPass& pass, const PostEffectBindings& bindings,
                  bool setViewport) const;
    // Makes `target` the only colour target with no depth, one viewport over all of it, and
    // draws the pass with no parameters.
    static bool DrawPassToTarget(ImplGpu::RenderingContextGpu* context, IRenderResource* target,
                                 PostEffectDrawPass& pass);

private:
    void ReleaseBindings();

    IRenderResource* inputs_[kBindingCount] = {};
    IRenderResource* outputs_[kBindingCount] = {};
    RenderBufferSet* buffers_ = nullptr;
    uint64_t attachmentWord_ = 0;
    RefCountObject* attachment_ = nullptr;
};

}  // namespace rk::vadrel
