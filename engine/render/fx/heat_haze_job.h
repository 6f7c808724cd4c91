#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The haze pass's u_param from the record, the accumulated time, the parallax offset and the
// display target's aspect.
void ComputeHeatHazeParam(const FxHeatHazeParameter& p, float time, const float parallax[2], float aspect,
                          float out[3][4]);
// The parallax offset after a camera move: the change of the camera's third row projected
// onto its first two rows.
void AdvanceHeatHazeParallax(const float cameraToWorld[16], float previousRow2[4], float parallax[2]);

// Distorts the display image with animated noise over a depth band and below a height, and
// keeps the noise on the world while the camera moves.
class HeatHazeJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "HeatHazeJob";
    static constexpr uint32_t kTypeId = ClassNameHash("HeatHazeJob");
    static constexpr uint32_t kNoiseSize = 256;
    static constexpr uint32_t kNoisePeriod = 64;
    static constexpr uint32_t kDepthTarget = 1;

    HeatHazeJob();
    ~HeatHazeJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    [[nodiscard]] float GetTime() const { return time_; }
    [[nodiscard]] const float* GetParallax() const { return parallax_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(HeatHazeJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    float time_ = 0.0f;
    float aspect_ = 1.0f;
    IRenderResource* copy_ = nullptr;
    IRenderResource* copyView_ = nullptr;
    IRenderResource* noise_ = nullptr;
    IRenderResource* noiseView_ = nullptr;
    PostEffectDrawPass* copyPass_ = nullptr;
    PostEffectDrawPass* hazePass_ = nullptr;
    float parallax_[2] = {};
    float param_[3][4] = {};
    float previousRow2_[4] = {};
};

}  // namespace rk::vadrel
