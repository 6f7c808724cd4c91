#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

// The lens pass's constants as the vignette fills them (the chromatic aberration's first
// three vectors stay unused).
struct VignetteConstants {
    float unused[3][4] = {};
    float vfParam[9][4] = {};
    float vfDofParam[2][4] = {};
    float switches[4] = {};  // x: depth fades, y: the tilt-shift focus
    float viewParam[4] = {};  // n f, f, n, n - f of the camera
};
static_assert(sizeof(VignetteConstants) == 256);

// What the vignette's pass receives from the records, the display target's size, the view's
// size, and the camera's focus depth and distance to its target.
[[nodiscard]] VignetteConstants ComputeVignetteConstants(const FxVignetteParameter& vignette,
                                                         const FxDOFParameter& dof, TargetSize display,
                                                         TargetSize view, float focusDepth, float lookAtDistance);
// The pass of a blend mode: modes 0 and 1 share the alpha-blend pass; a mode outside 0 to 4
// has none (-1) and is not drawn.
[[nodiscard]] int32_t VignettePassOfBlendMode(int32_t blendMode);

// Darkens or tints the display image towards its edges, around an image circle or along a
// line, composited by one of five blend modes.
class VignetteJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "VignetteJob";
    static constexpr uint32_t kTypeId = ClassNameHash("VignetteJob");
    static constexpr uint32_t kPassCount = 4;

    VignetteJob() = default;
    ~VignetteJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(VignetteJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* passes_[kPassCount] = {};
};

}  // namespace rk::vadrel
