#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The constants the blur passes share.
struct ScreenBlurConstants {
    float blurFactor[2][4] = {};
    float screenInfo[2][4] = {};
    float viewParam[4] = {};
    float centerAndDirection[4] = {};
    float param[4] = {};
    float switches[4] = {};
};
static_assert(sizeof(ScreenBlurConstants) == 128);

// The radial blur's taps: its offset table holds ten; a count outside 0 to 10 is held to it.
[[nodiscard]] int32_t ClampRadialBlurTaps(int32_t sampleNum);
// The camera motion blur's scale, blurPower x (1/60) / frame time; false when the frame time
// gives no finite scale (a paused frame has none): no blur is drawn then.
[[nodiscard]] bool ComputeMotionBlurScale(float blurPower, float deltaTime, float* scale);
// The tile grid over the view (20-pixel tiles, at least one).
[[nodiscard]] TargetSize MotionBlurTiles(TargetSize view);

// Blurs the display image after the combine, by `blurType`: the previous frame's image
// blended over it, a radial zoom around the focus point, or the camera and object motion
// blur from the velocity buffer; blended onto the job's target.
class ScreenBlurJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "ScreenBlurJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ScreenBlurJob");
    static constexpr uint32_t kVelocityTarget = 52;
    static constexpr uint32_t kTileColumnsTarget = 66;
    static constexpr uint32_t kTileMaxTarget = 67;
    static constexpr uint32_t kTileNeighbourTarget = 68;
    static constexpr uint32_t kTileEdge = 20;

    ScreenBlurJob() = default;
    ~ScreenBlurJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    [[nodiscard]] bool IsHistoryValid() const { return historyValid_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ScreenBlurJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    enum Pass : uint32_t { kPrevSurface, kRadial, kCamera, kCopy, kTileHorizontal, kTileVertical, kTileNeighbour, kPassCount };
    [[nodiscard]] ScreenBlurConstants CommonConstants(const RenderView& view, const FxScreenBlurParameter& p) const;
    void CopyInto(IRenderResource* target, uint32_t source);
    void RunPrevSurface(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display);
    void RunRadial(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display);
    void RunCamera(const RenderView& view, const FxScreenBlurParameter& p, uint32_t display);

    bool historyValid_ = false;
    PostEffectDrawPass* passes_[kPassCount] = {};
    IRenderResource* history_ = nullptr;
    IRenderResource* historyView_ = nullptr;
    IRenderResource* half_ = nullptr;
    IRenderResource* halfView_ = nullptr;
};

}  // namespace rk::vadrel
