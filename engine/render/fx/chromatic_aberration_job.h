#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// u_param of the pass: offsets and curve, scales and centre, and the view's share of the
// display target (fx, fy, 1 / fx, 1 / fy). False when the view's share is empty: the pass
// would divide by zero, so nothing is drawn.
[[nodiscard]] bool ComputeChromaticAberrationParam(const FxChromaticAberrationParameter& p, float fx, float fy,
                                                   float out[3][4]);

// Shifts the display image's red, green and blue apart towards the edges: the image is
// copied into the other of targets 59 and 60 and drawn back shifted.
class ChromaticAberrationJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "ChromaticAberrationJob";
    static constexpr uint32_t kTypeId = ClassNameHash("ChromaticAberrationJob");

    ChromaticAberrationJob() = default;
    ~ChromaticAberrationJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(ChromaticAberrationJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* pass_ = nullptr;
};

// Copies the view's rectangle of one table target into the other (the display image into
// its scratch twin); false when either is missing.
bool CopyDisplayRect(const PipelineSetupDesc& setup, RenderTargetTable& table, uint32_t from, uint32_t to,
                     TargetSize viewSize);

}  // namespace rk::vadrel
