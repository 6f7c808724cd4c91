#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// Reduces the scene colour to a quarter of the render size (target 2).
class DownSampleJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "DownSampleJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DownSampleJob");
    static constexpr uint32_t kOutputTarget = 2;

    DownSampleJob();
    ~DownSampleJob() override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DownSampleJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* pass_ = nullptr;
};

}  // namespace rk::vadrel
