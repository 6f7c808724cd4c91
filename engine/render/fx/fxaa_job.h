#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// Fast approximate anti-aliasing of the combined image (target 59) into the job's target,
// at the quality the view's FXAA record asks for, while the anti-aliasing type is FXAA.
class FXAAJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "FXAAJob";
    static constexpr uint32_t kTypeId = ClassNameHash("FXAAJob");
    static constexpr int32_t kNoQuality = 3;

    FXAAJob();
    ~FXAAJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    [[nodiscard]] int32_t GetQuality() const { return quality_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(FXAAJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* passes_[kNoQuality] = {};
    int32_t quality_ = kNoQuality;
};

}  // namespace rk::vadrel
