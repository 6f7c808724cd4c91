#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// Morphological anti-aliasing of the combined image (target 59) into the job's target while
// the anti-aliasing type is SMAA: the luma edges into target 57, the edges' blending weights
// (read through the area and search look-up textures) into target 58, and each pixel mixed
// with its neighbours by those weights into the job's target. The speed preset searches
// orthogonally only and not as far; the quality preset follows diagonals first.
class SMAAJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "SMAAJob";
    static constexpr uint32_t kTypeId = ClassNameHash("SMAAJob");
    static constexpr uint32_t kEdgeTarget = 57;
    static constexpr uint32_t kWeightTarget = 58;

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
    void MakeLookupTextures();
    [[nodiscard]] bool IsReady() const;

    PostEffectDrawPass* edge_ = nullptr;
    PostEffectDrawPass* weight_ = nullptr;
    PostEffectDrawPass* blend_ = nullptr;
    IRenderResource* area_ = nullptr;
    IRenderResource* search_ = nullptr;
};

}  // namespace rk::vadrel
