#pragma once
#include <cstdint>

#include "engine/render/fx/fx_camera_parameters.h"
#include "engine/render/fx/post_effect_job.h"
#include "engine/render/fx/rlr_constants.h"
#include "engine/render/fx/vadrel_fx_parameter.h"

namespace rk::vadrel {

class GaussianBlur;

// The constants of the reflection's ray and resolve passes.
struct RlrPassConstants {
    float viewMatrix[4][4] = {};
    float projectionMatrix[4][4] = {};
    float invProjection[4][4] = {};
    float invView[4][4] = {};
    RlrConstants rlr;
    float jitterOffset[4] = {};
    float frameRatio[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    float pyramidLevels[4] = {};
};
static_assert(sizeof(RlrPassConstants) <= PostEffectBindings::kMaxConstantBytes);

// The sub-pixel offset the rays start from and weigh their hits by: the frame's temporal
// jitter while temporal anti-aliasing is on (the view's copy of the scene constants holds
// the same), else none.
void ComputeRlrJitterOffset(const FxAntiAliasing& antiAliasing, const FxTAAParameter& taa, uint32_t frameCount,
                            float out[4]);

// Screen-space reflections before deferred lighting: the reflected rays traced through the
// depth pyramid at half size (colour 4), the reflected colour resolved through their hits,
// and the result with five blurrier levels in colour 47 for rough surfaces.
class RLRJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "RLRJob";
    static constexpr uint32_t kTypeId = ClassNameHash("RLRJob");
    static constexpr uint32_t kRayTarget = 4;
    static constexpr uint32_t kReflectionTarget = 47;
    static constexpr uint32_t kDepthTarget = 1;
    static constexpr uint32_t kGBuffer1 = 52;
    static constexpr uint32_t kGBuffer3 = 54;
    static constexpr uint32_t kLevels = 6;
    static constexpr uint8_t kFormat = 15;  // R16G16B16A16_FLOAT
    static constexpr uint32_t kBlurVariant = 6;  // the 8 x 8 kernel

    RLRJob() { SetTarget(RenderTargetHandle(kReflectionTarget)); }
    ~RLRJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    [[nodiscard]] IRenderResource* GetWorkTexture() const { return work_; }
    // The blurred levels the last frame drew (0 to 5).
    [[nodiscard]] uint32_t GetDrawnLevels() const { return drawnLevels_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(RLRJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    struct Level {
        IRenderResource* workShader = nullptr;
        IRenderResource* workTarget = nullptr;
        IRenderResource* reflectionShader = nullptr;
        IRenderResource* reflectionTarget = nullptr;
    };

    void MakeWorkTexture();
    void ReleaseWorkTexture();
    // The depth pyramid's view over all its levels, remade when the pyramid changes.
    [[nodiscard]] IRenderResource* PyramidView(const RenderView& view);
    [[nodiscard]] bool FillCamera(const RenderView& view, RlrPassConstants& constants) const;
    void Copy(IRenderResource* source, IRenderResource* target, TargetSize size) const;
    void BuildBlurredLevels(TargetSize size);

    Level levels_[kLevels] = {};  // level 0 holds the work texture's first level only
    IRenderResource* work_ = nullptr;
    PostEffectDrawPass* ray_ = nullptr;
    PostEffectDrawPass* resolve_ = nullptr;
    PostEffectDrawPass* copy_ = nullptr;
    GaussianBlur* blur_ = nullptr;
    IRenderResource* pyramid_ = nullptr;      // not held: the scene's
    IRenderResource* pyramidView_ = nullptr;  // held
    uint32_t pyramidLevels_ = 0;
    uint32_t drawnLevels_ = 0;
};

}  // namespace rk::vadrel
