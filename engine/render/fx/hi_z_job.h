#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The depth pyramid's shape for an output size: a power-of-two texture over half the
// output, one level per halving down to two texels along the longer side.
struct HiZLayout {
    int32_t levels = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float usedX = 0.0f;  // the half output size over the texture size
    float usedY = 0.0f;
};
[[nodiscard]] HiZLayout PlanHiZLayout(uint32_t outputWidth, uint32_t outputHeight);

// The pyramid pass's constants.
struct HiZConstants {
    float textureInfo[4] = {};
    float offset[4] = {};
    float firstLevel[4] = {};  // x: 1 while the depth target is read
};

// Builds the depth pyramid of depth 1 (minimum in red, maximum in green per texel) when the
// screen-space reflections or the clouds need it, and hands it to the main scene's
// post-effect resource.
class HiZJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "HiZJob";
    static constexpr uint32_t kTypeId = ClassNameHash("HiZJob");
    static constexpr uint32_t kMaxLevels = 24;
    static constexpr uint8_t kPyramidFormat = 11;  // R32G32_FLOAT

    HiZJob() = default;
    ~HiZJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] const HiZLayout& GetLayout() const { return layout_; }
    [[nodiscard]] IRenderResource* GetTexture() const { return texture_; }
    [[nodiscard]] IRenderResource* GetLevelView(uint32_t level) const {
        return level < kMaxLevels ? shaderViews_[level] : nullptr;
    }
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(HiZJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void MakePyramid();
    void ReleasePyramid();

    PostEffectDrawPass* pass_ = nullptr;
    HiZLayout layout_;
    IRenderResource* texture_ = nullptr;
    IRenderResource* targetViews_[kMaxLevels] = {};
    IRenderResource* shaderViews_[kMaxLevels] = {};
};

}  // namespace rk::vadrel
