#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

class SCOcclusionCapsule;

// The capsules one frame draws with: up to two batches of 52, each capsule as its position
// with its flags word, then its world-to-capsule transform's three rows.
struct OcclusionCapsuleRecords {
    static constexpr uint32_t kBatch = 52;
    static constexpr uint32_t kMost = 2 * kBatch;
    static constexpr uint32_t kScanned = 512;

    float records[kMost][4][4] = {};
    uint32_t count = 0;
};

// Takes the capsules of the sub-view's bit with three positive sizes whose sphere of
// `cullingDistance` around their view-space position meets the camera's view volume, in
// entry order, until 104 are taken; a capsule whose placement cannot be inverted is
// dropped. `view` is the camera's view matrix (row vectors); false with no records when the
// projection gives no view volume.
bool CollectOcclusionCapsules(SCOcclusionCapsule& capsules, uint32_t subViewIndex, const float view[16],
                              const float projection[16], float nearZ, float farZ, float cullingDistance,
                              OcclusionCapsuleRecords* out);

// What the capsule pass reads: the settings, the culling values, the manual lights, one
// batch of capsules and the camera.
struct OcclusionCapsuleConstants {
    float capsuleParam[2][4] = {};
    float cullingParam[4] = {};
    float manualLightPos[4][4] = {};
    float capsuleData[OcclusionCapsuleRecords::kBatch][4][4] = {};
    float invViewProjection[4][4] = {};
    float viewportInfo[4] = {};  // view size, render size over view size
    float lightDirection[4] = {};  // towards the light
    float switches[4] = {};      // occlusion, shadow, specular occlusion, manual light
    float gatherDepth[4] = {};   // x: the occlusion target is smaller than the render size
};
static_assert(offsetof(OcclusionCapsuleConstants, capsuleData) == 112);
static_assert(sizeof(OcclusionCapsuleConstants) <= PostEffectBindings::kMaxConstantBytes);

// Darkens the occlusion target (colour 31) with the scene's capsule occluders: ambient and
// specular occlusion and a soft shadow towards the light, taking its turn among the
// occlusion producers. Culling type 0 draws a full-screen pass, type 1 runs the tiled
// compute program over 16 x 16 pixel tiles, writing the target through an unordered-access
// view; any other type draws nothing. The cones' shares come from the scene's look-up
// volume, or, while the scene has none, from the one the job computes at set-up.
class OcclusionCapsuleJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "OcclusionCapsuleJob";
    static constexpr uint32_t kTypeId = ClassNameHash("OcclusionCapsuleJob");
    static constexpr uint32_t kOcclusionTarget = 31;
    static constexpr float kConeScale = 0.008333334f;

    OcclusionCapsuleJob() { SetTarget(RenderTargetHandle(kOcclusionTarget)); }
    ~OcclusionCapsuleJob() override;
    void BeginFrame(RenderView& view) override;
    void ExecuteImpl(RenderView& view) override;
    static constexpr uint32_t kTileSize = 16;

    [[nodiscard]] bool IsMultiplying() const { return multiply_; }
    // The draws or dispatches of the last frame (0 to 2).
    [[nodiscard]] uint32_t GetDrawCount() const { return draws_; }
    // The look-up volume computed at set-up; null before it or when refused.
    [[nodiscard]] IRenderResource* GetLookupVolume() const { return lookup_; }
    // The unordered-access view of the occlusion target the tiled variant writes.
    [[nodiscard]] IRenderResource* GetOcclusionView() const { return occlusionView_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(OcclusionCapsuleJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    void FillConstants(const RenderView& view, OcclusionCapsuleConstants& constants) const;
    void MakeLookupVolume();
    void MakeOcclusionView();
    void EnsureOcclusionView();
    void DrawBatches(const OcclusionCapsuleRecords& records, OcclusionCapsuleConstants& constants,
                     const PostEffectBindings& bindings, const RenderView& view);
    void DispatchBatches(const OcclusionCapsuleRecords& records, OcclusionCapsuleConstants& constants,
                         const PostEffectBindings& bindings);

    PostEffectDrawPass* pass_ = nullptr;
    ImplGpu::ShaderObjectGpu* computeProgram_ = nullptr;
    IRenderResource* occlusionView_ = nullptr;
    IRenderResource* occlusionViewSource_ = nullptr;  // the target the view was made of (not held)
    ImplGpu::BufferObjectGpu* computeConstants_ = nullptr;
    IRenderResource* lookup_ = nullptr;
    float lightDirection_[3] = {0.0f, 1.0f, 0.0f};
    uint32_t draws_ = 0;
    bool multiply_ = false;
};

}  // namespace rk::vadrel
