#pragma once
#include <cstdint>

#include "engine/render/fx/model_render_job.h"
#include "engine/render/vadrel/frame/render_frame_listener.h"

namespace rk::vadrel {

// The cascades a job of `cascadeMask` draws when the frame has `cascadeCount` of them.
[[nodiscard]] uint64_t ShadowCascadesToDraw(uint32_t cascadeCount, uint64_t cascadeMask);

class ShadowModelRenderJob;

// The shadow model job's listener with the render buffer set it draws with: answers the
// set's pass queries for the job, which it points at without holding.
class ShadowModelFrameListener final : public RenderFrameListener {
public:
    explicit ShadowModelFrameListener(const ShadowModelRenderJob* owner) : owner_(owner) {}
    void OnPassQuery(RenderPassQuery& query, uint32_t pass) override;
    void Detach() { owner_ = nullptr; }

private:
    const ShadowModelRenderJob* owner_;
};

// Draws one cascade's shadow casters into its slice of the shadow map array: entry k holds
// cascade k's opaque casters, entry k + 4 its punch-through ones.
class ShadowModelRenderJob final : public ModelRenderJob {
public:
    static constexpr const char* kName = "ShadowModelRenderJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ShadowModelRenderJob");
    static constexpr uint32_t kFirstCascadeTarget = 6;
    static constexpr uint32_t kPunchThroughEntries = 4;

    // Draws an entry's list (the frame's model drawing).
    using EntryDrawer = void (*)(RenderView& view, const ShadowModelRenderJob& job, const ModelDrawEntry& entry,
                                 void* user);

    ShadowModelRenderJob(uint32_t viewMask, bool punchThrough, uint64_t cascadeMask)
        : ModelRenderJob(viewMask), cascadeMask_(cascadeMask), punchThrough_(punchThrough) {}
    ~ShadowModelRenderJob() override;
    ShadowModelRenderJob(const ShadowModelRenderJob&) = delete;
    ShadowModelRenderJob& operator=(const ShadowModelRenderJob&) = delete;

    void SetEntryDrawer(EntryDrawer drawer, void* user) {
        drawer_ = drawer;
        drawerUser_ = user;
    }
    [[nodiscard]] EntryDrawer GetEntryDrawer() const { return drawer_; }
    [[nodiscard]] uint64_t GetCascadeMask() const { return cascadeMask_; }
    [[nodiscard]] bool DrawsPunchThrough() const { return punchThrough_; }

    // Makes the job's frame listener once and registers it with the description's render
    // buffer set (the manager's when the description names none), leaving a set it was
    // registered with before.
    void Setup(const PipelineSetupDesc& desc) override;
    // Marks the pass used when one of the job's set draw entries draws it (its fourth id).
    void OnPassQuery(RenderPassQuery& query, uint32_t pass) const;
    [[nodiscard]] ShadowModelFrameListener* GetFrameListener() const { return listener_; }
    void ExecuteImpl(RenderView& view) override;
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ShadowModelRenderJob); }

private:
    uint64_t cascadeMask_;
    bool punchThrough_;
    EntryDrawer drawer_ = nullptr;
    void* drawerUser_ = nullptr;
    ShadowModelFrameListener* listener_ = nullptr;  // held
};

}  // namespace rk::vadrel
