#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"
#include "engine/render/fx/ssao_constants.h"

namespace rk::vadrel {

// The view's occlusion-drawn flag: something drew into the occlusion target (colour 31) this
// frame, so the next producer multiplies into it instead of replacing it.
inline constexpr uint64_t kOcclusionDrawnFlag = 0x1;

// Whether a producer switched on for this frame multiplies into the occlusion target; it
// marks the target drawn. A producer switched off leaves the flag alone.
[[nodiscard]] bool TakeOcclusionTurn(RenderView& view, bool enabled);
// The occlusion target's blend: destination times source when multiplying, else off.
void SetOcclusionBlend(ImplGpu::RenderingContextGpu* context, bool multiply);

// What the occlusion passes read: the occlusion constants, then the camera's.
struct SsaoPassConstants {
    SsaoConstants occlusion;
    float viewMatrix[4][4] = {};
    float projectionMatrix[4][4] = {};
    float invViewProjection[4][4] = {};
    float viewParam[4] = {};     // n f, f, n, n - f; all 0 when the camera gives no depth
    float viewportInfo[4] = {};  // view size, render size over view size
    float lightDirection[4] = {};  // towards the light, in view space
    float switches[4] = {};      // x: horizon search, y: contact shadows
};
static_assert(sizeof(SsaoPassConstants) <= PostEffectBindings::kMaxConstantBytes);

// Screen-space ambient occlusion, horizon-based occlusion and contact shadows of the
// G-buffer (depth 1, colours 51 and 52) into the red channel of colour 31.
class SSAOJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "SSAOJob";
    static constexpr uint32_t kTypeId = ClassNameHash("SSAOJob");
    static constexpr uint32_t kOcclusionTarget = 31;
    static constexpr uint32_t kDepthTarget = 1;
    static constexpr uint32_t kGBuffer0 = 51;
    static constexpr uint32_t kGBuffer1 = 52;

    SSAOJob() { SetTarget(RenderTargetHandle(kOcclusionTarget)); }
    ~SSAOJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    [[nodiscard]] bool IsMultiplying() const { return multiply_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(SSAOJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void FillCamera(const RenderView& view, SsaoPassConstants& constants) const;

    PostEffectDrawPass* plain_ = nullptr;
    PostEffectDrawPass* horizon_ = nullptr;
    float lightDirection_[3] = {0.0f, 1.0f, 0.0f};
    bool multiply_ = false;
};

// The clouds' shadow into the alpha channel of colour 31, following the same drawing turns.
class CloudShadowJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "CloudShadowJob";
    static constexpr uint32_t kTypeId = ClassNameHash("CloudShadowJob");
    static constexpr uint32_t kOcclusionTarget = 31;
    static constexpr uint32_t kBlurredTarget = 33;

    CloudShadowJob() { SetTarget(RenderTargetHandle(kOcclusionTarget)); }
    ~CloudShadowJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    [[nodiscard]] bool IsMultiplying() const { return multiply_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(CloudShadowJob); }

protected:
    // Also clears the blurred occlusion (colour 33) to white: a frame that draws no
    // occlusion reads none.
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    PostEffectDrawPass* pass_ = nullptr;
    FxCloudParameter cloud_;
    bool multiply_ = false;
};

}  // namespace rk::vadrel
