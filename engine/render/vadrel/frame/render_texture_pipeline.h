#pragma once
#include <cstdint>

#include "engine/render/resource/rendering_pass_gatherer.h"
#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

class CustomViewRenderer;
class NameSymbolEntry;

// Resolves a multisampled custom view's colour targets into their single-sample ones.
class ResolveJob final : public WorldRenderJob {
public:
    static constexpr const char* kName = "ResolveJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ResolveJob");

    explicit ResolveJob(CustomViewRenderer* view) : view_(view) {}
    void Execute(RenderView& view) override;
    [[nodiscard]] uint32_t GetTypeId() const override { return kTypeId; }
    [[nodiscard]] const char* GetName() const override { return kName; }
    [[nodiscard]] uint32_t GetSize() const override { return sizeof(ResolveJob); }

private:
    CustomViewRenderer* view_;
};

// The world pipeline of a view that renders into its own targets: shadows, opaque and
// punch-through models into the view's targets, transparent models, the view's renderables,
// then, by the view's flags, the multisample resolve and the colour copy with correction.
class RenderTexturePipeline final : public WorldRenderingPipeline {
public:
    static constexpr const char* kName = "RenderTexturePipeline";
    static constexpr uint32_t kDrawListCount = 5;
    static constexpr uint32_t kRenderableGroup = 4;

    // The view renderer is not held: it holds the pipeline.
    RenderTexturePipeline(qel::fnd::IAllocator* allocator, uint64_t creator, CustomViewRenderer* view);
    ~RenderTexturePipeline() override;

    [[nodiscard]] CustomViewRenderer* GetViewRenderer() const { return view_; }

    // Before the opaque and punch-through draws: the view's own targets and opaque state.
    static void BeginOpaqueDraws(RenderView& view, uint32_t passSlot, void* argument, uint32_t zero);
    // Before the transparent draws: blended state with the alpha blend fields forced.
    static void BeginTransparentDraws(RenderView& view, uint32_t passSlot, void* argument, uint32_t zero);

protected:
    void OnInitialize() override;
    void AddColorCorrection();

private:
    qel::fnd::IAllocator* allocator_;
    CustomViewRenderer* view_;
    NameSymbolEntry* names_[kDrawListCount] = {};
    uint64_t categories_[kDrawListCount] = {};
    DrawListDescriptor lists_[kDrawListCount];
    CullViewRecord cullView_;
    uint32_t sortLists_[1] = {0};
};

}  // namespace rk::vadrel
