#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/contrast_curve.h"
#include "engine/render/fx/fx_camera_parameters.h"
#include "engine/render/fx/render_job.h"

namespace rk::vadrel {

// The colour-contrast record's members the colour correction reads.
struct ColorContrastSettings {
    bool enable = false;
    ContrastCurveControls curve;
    bool useLut = false;
    uint32_t lutIndex0 = 0;
    uint32_t lutIndex1 = 0;
    float blendRatio = 0.0f;
    bool useHlsCorrection = false;
    float hlsHueOffset = 0.0f;
    float hlsLightnessOffset = 0.0f;
    float hlsSaturationOffset = 0.0f;
    int32_t hlsColorOffset[3] = {};
};

// The settings a colour-contrast record gives.
[[nodiscard]] ColorContrastSettings MakeColorContrastSettings(const FxColorContrastParameter& record);

// The constant block "cbColorCorrect".
struct ColorCorrectConstants {
    float contrastFactor[12];   // u_contrast_factor
    float hlsOffset[4];         // u_hls_offset
    float hlsRgb[4];            // u_hls_rgb
    float colorGradingFactor[4];  // u_color_grading_factor
};
static_assert(sizeof(ColorCorrectConstants) == 96);
static_assert(offsetof(ColorCorrectConstants, hlsOffset) == 48);
static_assert(offsetof(ColorCorrectConstants, hlsRgb) == 64);
static_assert(offsetof(ColorCorrectConstants, colorGradingFactor) == 80);

// What one colour correction draws with: its constants, its three switches and the
// colour-grading slots bound to its two look-up textures (kNoLut: none).
struct ColorCorrectPlan {
    static constexpr uint32_t kNoLut = 0xFFFFFFFFu;
    enum Switch : uint32_t { kUseLut, kLutBlend, kHlsCorrection, kSwitchCount };

    ColorCorrectConstants constants{};
    bool switches[kSwitchCount] = {};
    uint32_t lutSlots[2] = {kNoLut, kNoLut};
};

// Writes input 0 back into output 0 through the contrast curve, the colour-grading look-up
// tables and a hue, lightness and saturation shift.
class ColorContrastJob final : public RenderJob {
public:
    static constexpr const char* kName = "ColorContrastJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ColorContrastJob");
    static constexpr const char* kVertexShader = "simple_vs";
    static constexpr const char* kPixelShader = "color_correct";
    static constexpr uint32_t kLutSlots = 8;

    [[nodiscard]] static ColorCorrectPlan Plan(const ColorContrastSettings& settings);

    ColorContrastJob() = default;
    ~ColorContrastJob() override;

    // The job's own settings, used instead of the frame's when `useOwn` is set.
    void SetOwnSettings(const ColorContrastSettings& settings, bool useOwn) {
        own_ = settings;
        useOwn_ = useOwn;
    }
    // The frame's settings (the view's colour-contrast record).
    void SetFrameSettings(const ColorContrastSettings& settings) { frame_ = settings; }
    [[nodiscard]] const ColorContrastSettings& GetActiveSettings() const { return useOwn_ ? own_ : frame_; }

    // Unless the job's own settings are in use, takes the frame's colour-contrast record
    // (from the view's FX parameter set) first; then draws with the scene's grading tables.
    void ExecuteImpl(RenderView& view) override;
    // Draws with the look-up tables of `luts` (eight slots, or null); false without a pass,
    // input or output.
    bool Draw(ImplGpu::RenderingContextGpu* context, IRenderResource* const* luts);
    [[nodiscard]] bool IsReady() const;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ColorContrastJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;

private:
    PostEffectDrawPass* pass_ = nullptr;
    bool useOwn_ = false;
    ColorContrastSettings own_;
    ColorContrastSettings frame_;
};

}  // namespace rk::vadrel
