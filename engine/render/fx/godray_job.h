#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

struct DeferredLightingConstants;

// The constants every pass of the volumetric rays reads (the small passes only the first).
struct GodrayConstants {
    float textureInfo[4] = {};
    float godrayParameter[4][4] = {};
    float eyePosition[4] = {};
    float cloudShadowParam[4] = {};
    float invProjection[4][4] = {};
    float invView[4][4] = {};
    float lightDirection[4] = {0.0f, 1.0f, 0.0f, 0.0f};  // towards the light
    float lightColor[4] = {};
    float shadowView[4][4] = {};
    float shadowCameraViewThirdRow[4] = {};
    float shadowMapParameter[4] = {};  // y: the cascade count
    float shadowCascadeOffset[4][4] = {};
    float shadowCascadeScale[4][4] = {};
    float shadowCascadeFarEyeDepth[4] = {};
    float localLightsBound[4] = {};  // x: 1 when the local lights' buffer is bound
};
static_assert(sizeof(GodrayConstants) == 528);
static_assert(sizeof(GodrayConstants) <= PostEffectBindings::kMaxConstantBytes);

// The march's most steps: more would hold the GPU for nothing the eye can see.
inline constexpr float kGodrayMostSteps = 256.0f;

// The march's four vectors from the record and the size of the rays' target.
void ComputeGodrayParameters(const FxGodrayParameter& godray, TargetSize target, float out[4][4]);
// The cloud shadow's (coverage half width, least value, on, 0); it is off without its
// texture or with a coverage too small to divide by.
void ComputeGodrayCloudShadow(const FxCloudParameter& cloud, bool textureAvailable, float out[4]);
// Half of the depth's size on each side, truncated.
[[nodiscard]] TargetSize GodrayHalfDepthSize(TargetSize depth);

// Volumetric light shafts of the sun: the scene depth reduced to half size, the view rays
// marched through it (target 4), blurred by depth (through 5) and added to the job's target.
class GodrayJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "GodrayJob";
    static constexpr uint32_t kTypeId = ClassNameHash("GodrayJob");
    static constexpr uint32_t kDepthTarget = 1;
    static constexpr uint32_t kShadowMapTarget = 5;
    static constexpr uint32_t kRayTarget = 4;
    static constexpr uint32_t kBlurTempTarget = 5;

    GodrayJob() { SetTarget(RenderTargetHandle(0u)); }
    ~GodrayJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;

    // The shadow cascades of the next frames (the shadow map job fills them).
    void SetLightingConstants(const DeferredLightingConstants& lighting);
    [[nodiscard]] const GodrayConstants& GetConstants() const { return constants_; }
    [[nodiscard]] bool UsesShadowMap() const { return useShadowMap_; }
    [[nodiscard]] IRenderResource* GetHalfDepth() const { return halfDepth_; }
    // The local lights of the march of a view without scene constants (not held); a view
    // with them marches through the lights its first copy holds.
    void SetLocalLightBuffer(IRenderResource* buffer) { localLights_ = buffer; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(GodrayJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void ReadSceneLight(const RenderView& view);
    // The local lights' buffer the march reads, or null.
    [[nodiscard]] IRenderResource* SceneLocalLights(const RenderView& view) const;
    // The shadow the clouds drew into the main scene's atmosphere, or null.
    [[nodiscard]] static IRenderResource* MainSceneCloudShadow(const RenderView& view);
    [[nodiscard]] bool FillCamera(const RenderView& view);

    IRenderResource* halfDepth_ = nullptr;
    IRenderResource* halfDepthView_ = nullptr;
    PostEffectDrawPass* weight_ = nullptr;
    PostEffectDrawPass* march_ = nullptr;
    PostEffectDrawPass* marchShadowed_ = nullptr;
    PostEffectDrawPass* upsampling_ = nullptr;
    PostEffectDrawPass* blur_ = nullptr;
    GodrayConstants constants_;
    TargetSize halfDepthSize_;
    bool useShadowMap_ = true;
    IRenderResource* localLights_ = nullptr;
};

}  // namespace rk::vadrel
