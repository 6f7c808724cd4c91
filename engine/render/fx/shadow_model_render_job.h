#pragma once
#include <cstdint>

#include "engine/render/fx/model_render_job.h"

namespace rk::vadrel {

// The cascades a job of `cascadeMask` draws when the frame has `cascadeCount` of them.
[[nodiscard]] uint64_t ShadowCascadesToDraw(uint32_t cascadeCount, uint64_t cascadeMask);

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

    void SetEntryDrawer(EntryDrawer drawer, void* user) {
        drawer_ = drawer;
        drawerUser_ = user;
    }
    [[nodiscard]] EntryDrawer GetEntryDrawer() const { return drawer_; }
    [[nodiscard]] uint64_t GetCascadeMask() const { return cascadeMask_; }
    [[nodiscard]] bool DrawsPunchThrough() const { return punchThrough_; }

    void ExecuteImpl(RenderView& view) override;
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ShadowModelRenderJob); }

private:
    uint64_t cascadeMask_;
    bool punchThrough_;
    EntryDrawer drawer_ = nullptr;
    void* drawerUser_ = nullptr;
};

}  // namespace rk::vadrel
