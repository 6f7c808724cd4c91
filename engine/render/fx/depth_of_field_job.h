#pragma once
#include <cstdint>

#include "engine/render/fx/dof_constants.h"
#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

class GaussianBlur;

// The constants every pass of the depth of field reads.
struct DofPassConstants {
    float dofParam[2][4] = {};
    float viewParam[4] = {};
    float invViewProjection[4][4] = {};
    float textureInfo[4] = {};
    float blurParam[2][4] = {};
    float poissonFilterParam[2][4] = {};
    float switches[4] = {};  // x: enhanced fore bokeh, y: weighted downsample
};
static_assert(sizeof(DofPassConstants) == 208);

// Blurs the scene colour by distance from the focus range: the blur amount beside the colour
// (target 34), that image reduced (35) and blurred into a bokeh image (37, through 36), and
// both mixed into the job's target.
class DepthOfFieldJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "DepthOfFieldJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DepthOfFieldJob");
    static constexpr uint32_t kBlurAmountTarget = 34;
    static constexpr uint32_t kReducedTarget = 35;
    static constexpr uint32_t kBlurTempTarget = 36;
    static constexpr uint32_t kBokehTarget = 37;
    static constexpr uint32_t kDepthTarget = 1;

    DepthOfFieldJob() { SetTarget(RenderTargetHandle(0u)); }
    ~DepthOfFieldJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DepthOfFieldJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void DrawBokeh(const RenderView& view, const FxDOFParameter& dof, DofPassConstants& constants);

    PostEffectDrawPass* depthBlur_ = nullptr;
    PostEffectDrawPass* downsample_ = nullptr;
    PostEffectDrawPass* circleBlur_ = nullptr;
    PostEffectDrawPass* combine_ = nullptr;
    GaussianBlur* blur_ = nullptr;
};

}  // namespace rk::vadrel
