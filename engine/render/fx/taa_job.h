#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// What the resolve keeps of a view between frames: its frame counter and the camera view
// matrices of the two frames before.
struct TaaHistory {
    uint32_t frameCounter = 0;
    qel::math::Matrix44 previous[2] = {};
    uint8_t olderIndex = 0;
    bool hasPrevious = false;
};

// The resolve's two parameter vectors; a cut takes the current frame alone (weight 1, no
// clipping). An empty velocity-variance range leaves its factor 0 (no velocity weighting)
// instead of an infinite one.
void ComputeTaaParameters(const FxTAAParameter& taa, bool cut, float out[2][4]);

// The upscaling resolve's 2 x 2 kernel: Gaussians of sigma 0.2 pixel around the jittered
// sample of each of the four texels, normalised to sum 1 (w(r, c) at index r * 2 + c).
void ComputeTaaGaussKernel(uint32_t frameCounter, float jitterScale, float out[4]);

// Temporal anti-aliasing: the jittered combined image (target 59) resolved against the
// history pair (targets 55 and 56, alternating by frame parity) with velocity reprojection
// and colour clipping, then sharpened (or copied) onto the job's target. It also supplies
// the jitter the chain applies to the camera.
class TAAJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "TAAJob";
    static constexpr uint32_t kTypeId = ClassNameHash("TAAJob");
    static constexpr uint32_t kJitterCount = 8;
    static constexpr uint32_t kHistoryTarget = 55;
    static constexpr uint32_t kVelocityTarget = 52;
    static constexpr uint32_t kMaxViews = 5;

    TAAJob();
    ~TAAJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    // (x_i - 0.5, y_i - 0.5, x_{i-1} - 0.5, y_{i-1} - 0.5) x scale, i = counter mod 8.
    static void GetJitterOffsets(uint32_t frameCounter, float scale, float out[4]);
    // Row 2 of the projection: x -= 2 jx / width, y += 2 jy / height.
    static void ApplyJitterToProjection(uint32_t frameCounter, uint32_t width, uint32_t height,
                                        qel::math::Matrix44* projection, float scale);
    // A position acceleration above 10 units or a turn with a forward dot below 0.98.
    [[nodiscard]] static bool IsCameraCut(const qel::math::Matrix44& current, const TaaHistory& history);
    void SetUpscaling(uint8_t upscaling) { upscaling_ = upscaling; }
    [[nodiscard]] const TaaHistory* GetHistory(uint32_t viewIndex) const {
        return viewIndex < kMaxViews ? &history_[viewIndex] : nullptr;
    }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(TAAJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    uint8_t upscaling_ = 0;
    PostEffectDrawPass* resolve_ = nullptr;
    PostEffectDrawPass* copy_ = nullptr;
    PostEffectDrawPass* sharpen_ = nullptr;
    TaaHistory history_[kMaxViews];
};

}  // namespace rk::vadrel
