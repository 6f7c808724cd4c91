#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

namespace rk::vadrel {

// One cell a model render job draws: eight words, all ones meaning unset.
struct ModelRenderEntry {
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    static constexpr uint32_t kOpaque = 0;
    static constexpr uint32_t kPunchThrough = 1;
    static constexpr uint32_t kTransparent = 2;

    uint32_t firstKey = kUnset;
    uint32_t sortList = kUnset;
    uint32_t passKey = kUnset;
    uint32_t id = kUnset;
    uint64_t passName = 0;  // an interned pass name ("opaque", ...), carried for the pipelines
    uint32_t alphaMode = kOpaque;
    uint32_t drawListSlot = kUnset;

    [[nodiscard]] bool HasCell() const { return firstKey != kUnset && sortList != kUnset; }
};
static_assert(sizeof(ModelRenderEntry) == 32);

// One share of a cell's sorted entries, as a piece of a model render job draws it.
struct ModelDrawShare {
    uint32_t entry;       // which of the job's entries
    uint32_t share;       // this share's number within the entry
    uint32_t shareCount;  // the entry's number of shares
    const char* marker;
    uint64_t passName = 0;  // the entry's interned pass name: the meshes it draws
    // The pass's view-projection (16 floats, row-vector form) when it is not the view's
    // camera's, as a shadow cascade's; null: the camera's.
    const float* viewProjection = nullptr;
};

// Draws the shares of gathered cells (the model draw context).
class ModelCellDrawer {
public:
    virtual ~ModelCellDrawer() = default;
    virtual void DrawShare(RenderView& view, const RenderingPassGatherer& gatherer, uint32_t drawList,
                           uint32_t sortList, const ModelDrawShare& share) = 0;
};

class ModelInstanceRenderer;

// Draws a share of a cell's sorted entries through a model instance renderer on the
// manager's rendering context: the meshes of the share's pass.
class ModelInstanceCellDrawer final : public ModelCellDrawer {
public:
    explicit ModelInstanceCellDrawer(const ModelInstanceRenderer* renderer) : renderer_(renderer) {}
    void DrawShare(RenderView& view, const RenderingPassGatherer& gatherer, uint32_t drawList, uint32_t sortList,
                   const ModelDrawShare& share) override;

private:
    const ModelInstanceRenderer* renderer_;
};

// The shares of up to four cells of `drawCounts` entries each (0: nothing to draw) that piece
// `piece` of `pieces` draws, written to `out` (room for 64). Every cell is cut in shares of
// about total / pieces entries, at least two each, and more while there are fewer shares
// than pieces; the pieces then take equal runs of the share list, the last one the rest.
uint32_t PlanModelDrawShares(const uint32_t drawCounts[4], const uint32_t alphaModes[4], uint32_t piece,
                             uint32_t pieces, ModelDrawShare* out);

// The per-pass values the job's draw hook writes into a pass's constant block.
struct ModelPassConstants {
    bool enableAlphaThreshold = false;
    bool enableDeferredRendering = false;
    const float* alphaThreshold = nullptr;  // points at the view's scratch memory
    float* alphaOverride = nullptr;         // the block's own storage, when it has one
    uint32_t alphaRegisterCount = 0;
};

class DefaultModelRenderJob;

// Fills the alpha values of the passes its job draws.
class ModelDrawHook final : public WorldParameterProvider {
public:
    explicit ModelDrawHook(DefaultModelRenderJob* job) : job_(job) {}
    void UpdateViewConstants(RenderView& view, RenderingPassGatherer& gatherer) override {
        (void)view;
        (void)gatherer;
    }
    // Pass `pass` of camera `camera`: the values of the job's entry whose id is `pass`.
    void UpdatePass(ModelPassConstants& block, RenderView& view, uint32_t camera, uint32_t pass) const;
    // The job is going: the hook fills nothing from now on.
    void Detach() { job_ = nullptr; }

private:
    DefaultModelRenderJob* job_;
};

// Marks the draw lists of a model render job's entries while its camera exists.
class ModelRenderPassRequest final : public WorldViewProvider {
public:
    explicit ModelRenderPassRequest(uint32_t passSlot) : passSlot_(passSlot) {}
    void Add(uint32_t drawListSlot, uint32_t passKey);
    void MarkViews(uint8_t* marks, const RenderView& view) override;
    [[nodiscard]] uint32_t GetCount() const { return count_; }

private:
    static constexpr uint32_t kMaxLists = 4;
    uint32_t passSlot_;
    uint32_t slots_[kMaxLists] = {};
    uint32_t passKeys_[kMaxLists] = {};
    uint32_t count_ = 0;
};

// Draws the gathered model instances of up to four cells, split over pieces.
class DefaultModelRenderJob final : public WorldRenderJob {
public:
    static constexpr uint32_t kEntryCount = 4;
    static constexpr uint32_t kColorTarget = 60;
    static constexpr uint32_t kDepthTarget = 0;
    using StateCallback = void (*)(RenderView& view, uint32_t passSlot, void* argument, uint32_t zero);
    using CompletionCallback = void (*)(RenderView& view, void* argument);

    DefaultModelRenderJob(uint32_t passSlot, const char* marker);
    ~DefaultModelRenderJob() override;

    void Setup(const PipelineSetupDesc& desc) override;
    void Finalize() override;
    void Execute(RenderView& view) override;
    uint32_t CollectWaitJoints(RenderView& view, wolm::MTSimpleJobJoint** out) override;
    [[nodiscard]] uint32_t GetSplitCount() const override;

    // False, keeping the old entry, for an index past the last or an alpha mode above 2.
    bool SetEntry(uint32_t index, const ModelRenderEntry& entry);
    [[nodiscard]] const ModelRenderEntry& GetEntry(uint32_t index) const { return entries_[index % kEntryCount]; }
    void SetNegatedFlag(uint8_t value) { negated_ = value; }
    [[nodiscard]] uint8_t GetNegatedFlag() const { return negated_; }
    void SetStateCallback(StateCallback callback, void* argument) {
        state_ = callback;
        stateArgument_ = argument;
    }
    void SetAlternativeStateCallback(StateCallback callback, void* argument) {
        alternativeState_ = callback;
        alternativeArgument_ = argument;
    }
    void SetCompletionCallback(CompletionCallback callback, void* argument) {
        completion_ = callback;
        completionArgument_ = argument;
    }
    void SetSplitCount(uint32_t count) { splitCount_ = count; }
    // Null draws through the render manager's model instance renderer.
    void SetDrawer(ModelCellDrawer* drawer) { drawer_ = drawer; }
    [[nodiscard]] uint32_t GetPassSlot() const { return passSlot_; }
    [[nodiscard]] const char* GetMarker() const { return marker_; }

private:
    void ApplyDefaultState(RenderView& view) const;
    void DrawSplit(RenderView& view) const;
    void DrawWholeCells(RenderView& view) const;
    [[nodiscard]] uint32_t DrawListOf(const RenderView& view, const ModelRenderEntry& entry) const;

    uint32_t passSlot_;
    ModelRenderEntry entries_[kEntryCount];
    const char* marker_;
    uint8_t negated_ = 1;
    StateCallback state_ = nullptr;
    void* stateArgument_ = nullptr;
    StateCallback alternativeState_ = nullptr;
    void* alternativeArgument_ = nullptr;
    CompletionCallback completion_ = nullptr;
    void* completionArgument_ = nullptr;
    uint32_t splitCount_ = 0;
    ModelCellDrawer* drawer_ = nullptr;
    WorldRenderingPipeline* pipeline_ = nullptr;
    ModelRenderPassRequest* request_ = nullptr;
    ModelDrawHook* hook_ = nullptr;
};

}  // namespace rk::vadrel
