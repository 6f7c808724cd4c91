#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {

// Copies the G-buffer depth (depth 0) into the depth the lighting and the screen-space
// effects read (depth 1), resolving it when the G-buffer depth is multisampled, then draws
// it at half size into depth 2.
class ResolveDepthJob final : public RenderJobBase {
public:
    static constexpr const char* kName = "ResolveDepthJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ResolveDepthJob");
    static constexpr uint32_t kGBufferDepthTarget = 0;
    static constexpr uint32_t kResolvedDepthTarget = 1;
    static constexpr uint32_t kHalfSizeDepthTarget = 2;

    void ExecuteImpl(RenderView& view) override;
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ResolveDepthJob); }
};

}  // namespace rk::vadrel
