#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

class GaussianBlur;

// The ordered-dither pattern the march starts from, row by row.
inline constexpr uint32_t kGodrayDitherSize = 8;
extern const float kGodrayDitherPattern[kGodrayDitherSize * kGodrayDitherSize];

// The constants of the god-ray pass.
struct ScreenSpaceGodrayConstants {
    float factor[2][4] = {};  // (density, facing, decay, steps), (intensity, width, height, 0)
    float lightPos[4] = {};
    float viewMatrix[4][4] = {};
    float projectionMatrix[4][4] = {};
};
static_assert(sizeof(ScreenSpaceGodrayConstants) == 176);

// What a frame's god-ray pass draws: whether the rays are marched at all, and with what.
struct ScreenSpaceGodrayPlan {
    bool march = false;
    ScreenSpaceGodrayConstants constants;
};
// How far the light faces the camera (the light direction taken into view space against
// the view axis, 0 when it faces away) decides the march; a march of less than one step
// has none. `target` is the size of the rays' target.
[[nodiscard]] ScreenSpaceGodrayPlan PlanScreenSpaceGodray(const FxScreenSpaceGodrayParameter& godray,
                                                          const float lightDirection[3], const FrameCamera& camera,
                                                          TargetSize target);
// The bright pass's (threshold, 1 / (lumMax - threshold)); an empty or inverted range lets
// nothing through (0 scale) instead of an infinite one.
void ComputeGodrayBrightFactor(const FxScreenSpaceGodrayParameter& godray, float out[4]);

// Light shafts as a screen-space post-process over the quarter-size scene colour: a bright
// pass (target 48), the radial march towards the light (50) and a small blur (through 49);
// the combine adds target 50 to the picture.
class ScreenSpaceGodrayJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "ScreenSpaceGodrayJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ScreenSpaceGodrayJob");
    static constexpr uint32_t kSourceTarget = 2;
    static constexpr uint32_t kBrightTarget = 48;
    static constexpr uint32_t kBlurTempTarget = 49;
    static constexpr uint32_t kRayTarget = 50;
    static constexpr uint32_t kBlurKernel = 3;

    ScreenSpaceGodrayJob() { SetTarget(RenderTargetHandle(kRayTarget)); }
    ~ScreenSpaceGodrayJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    // The scene light's direction the last frame found (kept while the scene has none).
    [[nodiscard]] const float* GetLightDirection() const { return lightDirection_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ScreenSpaceGodrayJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* bright_ = nullptr;
    PostEffectDrawPass* march_ = nullptr;
    PostEffectDrawPass* marchDithered_ = nullptr;
    PostEffectDrawPass* noMarch_ = nullptr;
    GaussianBlur* blur_ = nullptr;
    IRenderResource* dither_ = nullptr;
    float lightDirection_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace rk::vadrel
