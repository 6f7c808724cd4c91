#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The combine pass's constants.
struct CombineConstants {
    float tonemapParam[3][4] = {};
    float combineScale[4] = {};
    float switchImages[4] = {};  // bloom, star, automatic exposure, screen-space god rays
    float switchCurves[4] = {};  // filmic, ACES, GT, colour correction
    float switchLut[4] = {};     // use the table, blend two tables
    float contrastFactor[3][4] = {};
    float colorGradingFactor[4] = {};
};
static_assert(sizeof(CombineConstants) == 176);

// What the combine reads of the view's records, as its pass receives it.
struct CombineInputs {
    FxCameraControlParameter camera;
    FxBloomParameter bloom;
    FxToneMapParameter toneMap;
    FxColorContrastParameter contrast;
    bool screenSpaceGodray = false;
    bool colorGradingTables = false;  // both tables bound
};
[[nodiscard]] CombineConstants ComputeCombineConstants(const CombineInputs& inputs);
// 1 / (bloomMax - bloomThreshold), or 0 when that is not a finite number: the bright pass
// has no range then and bloom is off.
[[nodiscard]] float ComputeBloomRangeFactor(const FxBloomParameter& bloom);
[[nodiscard]] bool IsBloomDrawn(const FxBloomParameter& bloom);
// The filmic curve's value at the white point; the curve divides by it.
[[nodiscard]] float FilmicCurveAt(const FxToneMapParameterFilmic& filmic, float x);

// Turns the HDR scene colour into the display image: exposure, bloom, star and god rays,
// the tone curve, the contrast and the colour grading, into target 59 when an anti-aliasing
// mode follows, else target 60.
class CombineJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "CombineJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CombineJob");
    static constexpr uint32_t kLuminanceTarget = 13;
    static constexpr uint32_t kBloomTarget = 16;
    static constexpr uint32_t kBloomWithGhostsTarget = 17;
    static constexpr uint32_t kStarTarget = 19;
    static constexpr uint32_t kGodrayTarget = 50;

    CombineJob();
    ~CombineJob() override;
    void ExecuteImpl(RenderView& view) override;
    // The two colour-grading tables (256 x 16, 16 slices along blue); held.
    void SetColorGradingTables(IRenderResource* first, IRenderResource* second);

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CombineJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* pass_ = nullptr;
    IRenderResource* tables_[2] = {};
};

}  // namespace rk::vadrel
