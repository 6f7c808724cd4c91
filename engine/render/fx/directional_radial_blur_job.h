#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

struct ScreenBlurConstants;
// The blur pass's constants; false when `sampleNum` gives no taps (the average would divide
// by zero): nothing is drawn then.
[[nodiscard]] bool ComputeDirectionalRadialBlurConstants(const FxDirectionalRadialBlurParameter& p,
                                                         ScreenBlurConstants* out);

// Blurs the display image radially around a centre, stretched along a direction, from a
// half-size copy of the combined image, blended onto the job's target.
class DirectionalRadialBlurJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "DirectionalRadialBlurJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DirectionalRadialBlurJob");

    DirectionalRadialBlurJob();
    ~DirectionalRadialBlurJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DirectionalRadialBlurJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* blur_ = nullptr;
    PostEffectDrawPass* copy_ = nullptr;
    IRenderResource* half_ = nullptr;
    IRenderResource* halfView_ = nullptr;
};

}  // namespace rk::vadrel
