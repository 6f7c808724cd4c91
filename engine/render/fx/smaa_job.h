#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The morphological anti-aliasing's place in the chain while its type is chosen. Its edge
// weights need lookup tables this program does not hold, so the combined image (target 59)
// is passed on to the job's target unfiltered rather than left behind.
class SMAAJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "SMAAJob";
    static constexpr uint32_t kTypeId = ClassNameHash("SMAAJob");

    SMAAJob() { SetTarget(RenderTargetHandle(kPostFinalTarget)); }
    ~SMAAJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(SMAAJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* copy_ = nullptr;
};

}  // namespace rk::vadrel
