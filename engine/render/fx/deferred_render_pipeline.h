#pragma once
#include <cstdint>

#include "engine/render/base/render_state_key.h"
#include "engine/render/fx/model_render_job.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"

namespace rk::vadrel {

// Draws the opaque and punch-through model lists of a view (draw entries 0 and 1): into
// the G-buffer through the binding callback its owner installs, else into the final colour
// target with the scene depth, or into an explicit target set.
class ModelRenderOpPtJob final : public ModelRenderJob {
public:
    static constexpr const char* kName = "ModelRenderOpPtJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ModelRenderOpPtJob");
    static constexpr uint32_t kFinalColourTarget = 60;
    static constexpr uint32_t kSceneDepthTarget = 0;

    using Callback = void (*)(RenderView& view, uint32_t viewIndex, void* user);
    // Draws slice `slice` of `slices` of an entry's draw list (the frame's model drawing).
    using EntryDrawer = void (*)(RenderView& view, const ModelRenderOpPtJob& job, const ModelDrawEntry& entry,
                                 uint32_t slice, uint32_t slices, void* user);

    // One draw of a part: entry 0 or 1, slice `slice` of `slices`.
    struct PartDraw {
        uint32_t entry;
        uint32_t slice;
        uint32_t slices;
    };
    // What part `part` of `parts` draws: with one part both entries whole; with more, the
    // parts before the last split entry 0 and the last draws entry 1. Returns the count.
    static uint32_t PlanPart(uint32_t part, uint32_t parts, PartDraw (&out)[2]);

    explicit ModelRenderOpPtJob(uint32_t viewMask) : ModelRenderJob(viewMask) {}

    void SetBindCallback(Callback callback, void* user) {
        bind_ = callback;
        bindUser_ = user;
    }
    void SetAfterCallback(Callback callback, void* user) {
        after_ = callback;
        afterUser_ = user;
    }
    void SetEntryDrawer(EntryDrawer drawer, void* user) {
        drawer_ = drawer;
        drawerUser_ = user;
    }
    [[nodiscard]] EntryDrawer GetEntryDrawer() const { return drawer_; }
    void SetExplicitTargets(const RenderTargetSetDesc& targets, uint32_t width, uint32_t height);
    void SetMarker(const char* marker) { marker_ = marker; }
    // Draws this job's share of the frame's current recording part (the view's split index
    // of its split count; an unsplit frame is part 0 of 1).
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] Callback GetBindCallback() const { return bind_; }
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ModelRenderOpPtJob); }

private:
    void BindDefaultTargets(RenderView& view) const;

    Callback bind_ = nullptr;
    void* bindUser_ = nullptr;
    Callback after_ = nullptr;
    void* afterUser_ = nullptr;
    EntryDrawer drawer_ = nullptr;
    void* drawerUser_ = nullptr;
    bool explicitTargets_ = false;
    RenderTargetSetDesc targets_;
    uint32_t viewportWidth_ = 1;
    uint32_t viewportHeight_ = 1;
    const char* marker_ = "ModelOpPt";
};

// What the deferred stage's owner supplies: its view mask, its two G-buffer draw entries,
// whether it draws decals, and three hooks that may add jobs at their places.
struct DeferredPipelineOwner {
    using Hook = void (*)(RenderingPipeline& pipeline, void* user);

    uint32_t viewMask = 0xFFFFFFFFu;
    ModelDrawEntry entries[2];
    bool decals = false;
    ModelRenderOpPtJob::Callback decalBinding = nullptr;  // null: the default decal binding
    ModelRenderOpPtJob::Callback decalAfter = nullptr;
    Hook afterModel = nullptr;
    Hook preDeferred = nullptr;
    Hook postDeferred = nullptr;
    void* user = nullptr;
};

// The deferred stage of a view: the G-buffer fill, the depth resolve, decals, the
// pre-deferred effects, the deferred shading and the post-deferred effects, in that order.
class DeferredRenderPipeline final : public RenderingPipeline {
public:
    static constexpr const char* kName = "DeferredRenderPipeline";
    static constexpr uint64_t kGBufferFilterBits = 1;

    DeferredRenderPipeline() : RenderingPipeline(kName) {}

    // Fills the job list once; a later call adds nothing. False when it was filled before.
    bool Assemble(const DeferredPipelineOwner& owner);

    // The bindings of the G-buffer fill and of the decals (view context, view index, user).
    static void BindGBuffer(RenderView& view, uint32_t viewIndex, void* user);
    static void BindDecals(RenderView& view, uint32_t viewIndex, void* user);

private:
    bool assembled_ = false;
};

}  // namespace rk::vadrel
