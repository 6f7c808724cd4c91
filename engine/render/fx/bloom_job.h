#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

class GaussianBlur;

// One streak of a star: its passes of the 8-tap filter, the reach of a tap, the fall-off
// between taps and its angle (radians).
struct StarLine {
    int32_t passCount = 0;
    float sampleLength = 0.0f;
    float attenuation = 0.0f;
    float inclination = 0.0f;
};

struct StarDef {
    static constexpr uint32_t kMaxLines = 8;
    int32_t lineCount = 0;
    StarLine lines[kMaxLines];
    float inclination = 0.0f;
};

// A glare type's strengths and the star it draws.
struct GlareDef {
    float glareLuminance = 0.0f;
    float ghostLuminance = 0.0f;
    float starLuminance = 0.0f;
    float starInclination = 0.0f;
    float chromaticAberration = 0.0f;
    StarDef star;
};

inline constexpr uint32_t kStarDefCount = 7;
[[nodiscard]] StarDef GetStarDef(uint32_t index);
// The glare of a type; a type outside the table is the disabled glare.
[[nodiscard]] GlareDef GetGlareDef(int32_t glareType);
[[nodiscard]] int32_t SanitizeGlareType(int32_t glareType);

// The taps of one pass of a star line.
struct StarPassTaps {
    float offsets[8][4] = {};
    float weights[8][4] = {};
};
// The tap colours of the three pass rows: the aberration colours pulled towards white by
// the pass, then blended from white by the glare's chromatic aberration.
void ComputeStarTapColors(float chromaticAberration, float out[3][8][4]);
// Pass p of a line with `passes` passes: weights fall off by attenuation^(scale x i) and taps
// that reach 0.9 of the texture in either axis are dropped.
[[nodiscard]] StarPassTaps ComputeStarPassTaps(const float colors[3][8][4], int32_t passes, int32_t p,
                                               const float step[2], float attenuation, float attnPowScale,
                                               float sampleRadiusScale);

// The bright pass, its blur into the bloom (target 16), the lens ghosts and halo (target
// 17) and the star streaks merged into target 19, all from the quarter-size colour.
class BloomJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "BloomJob";
    static constexpr uint32_t kTypeId = ClassNameHash("BloomJob");
    static constexpr uint32_t kSourceTarget = 2;
    static constexpr uint32_t kBrightTarget = 14;
    static constexpr uint32_t kBlurTempTarget = 15;
    static constexpr uint32_t kBloomTarget = 16;
    static constexpr uint32_t kGhostTarget = 17;
    static constexpr uint32_t kStarSourceTarget = 18;
    static constexpr uint32_t kStarTarget = 19;
    static constexpr uint32_t kStarPingTarget = 20;
    static constexpr uint32_t kStarLineTarget = 23;

    BloomJob();
    ~BloomJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] int32_t GetGlareType() const { return glareType_; }
    [[nodiscard]] bool IsGlareChanged() const { return glareChanged_; }
    // The blur's kernel for a quality: 2 x 2 below 2, 9 x 9 above 9.
    [[nodiscard]] static uint32_t KernelOfQuality(int32_t blurQuality);

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(BloomJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void RenderStar(const FxBloomParameter& bloom);

    PostEffectDrawPass* bright_ = nullptr;
    PostEffectDrawPass* ghost_ = nullptr;
    PostEffectDrawPass* starFilter_ = nullptr;
    PostEffectDrawPass* starMerge_ = nullptr;
    int32_t glareType_ = 0;
    GlareDef glare_;
    GaussianBlur* blur_ = nullptr;
    bool glareChanged_ = true;
};

}  // namespace rk::vadrel
