#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The constants the luminance passes share.
struct LuminanceConstants {
    float textureInfo[4] = {};
    float tonemapParam[4] = {};
    float paneParam[4] = {};
    float adaptedParam[4] = {};
};
static_assert(sizeof(LuminanceConstants) == 64);

// (lumMax, lumMin, middleGray, e): e is 2^-exposureValue with manual exposure and 0 with
// automatic exposure, which tells the shaders to derive the scale from the luminance.
void ComputeLuminanceTonemapParam(const FxCameraControlParameter& camera, float out[4]);
// The exposure scale the adaptation writes beside the adapted luminance: the manual scale,
// or 2 x adapted / (middleGray + 0.000001).
[[nodiscard]] float ComputeExposureScale(const float tonemapParam[4], float adapted);
// The adapted luminance after one frame: previous moved towards current by 1 - ratio.
[[nodiscard]] float AdaptLuminance(float previous, float current, float ratio);
// The log-luminance measure of one texel: a NaN or infinite luminance counts as lumMin,
// then the value is clamped to [lumMin, lumMax]; ln(L + 0.0001).
[[nodiscard]] float MeasureLogLuminance(float luminance, float lumMin, float lumMax);

// Measures the view's mean log luminance, reduces it to one texel (target 12), adapts it
// over time into the two texels of target 13 and keeps the adapted pair per view for the
// next frame.
class CalcLuminanceJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "CalcLuminanceJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CalcLuminanceJob");
    static constexpr uint32_t kQuarterTarget = 2;
    static constexpr uint32_t kReductionTargets[4] = {9, 10, 11, 12};
    static constexpr uint32_t kAdaptedTarget = 13;
    static constexpr uint32_t kMaxViews = 5;

    CalcLuminanceJob();
    ~CalcLuminanceJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    // The view's stored adapted pair (adapted luminance, exposure scale); null before the
    // view's first frame.
    [[nodiscard]] IRenderResource* GetAdaptedLuminance(uint32_t viewIndex) const;
    [[nodiscard]] bool IsFirstFrame() const { return firstFrame_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CalcLuminanceJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    enum Pass : uint32_t { kInit, kReduce, kFinal, kAdapt, kCopyLuminance, kCopyColor, kPassCount };
    bool EnsureStored(uint32_t viewIndex);

    PostEffectDrawPass* passes_[kPassCount] = {};
    IRenderResource* stored_[kMaxViews] = {};
    IRenderResource* storedViews_[kMaxViews] = {};
    bool firstFrame_ = true;
};

}  // namespace rk::vadrel
