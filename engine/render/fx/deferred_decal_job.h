#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace platform::gpu {
class InputLayout;
}

namespace rk::vadrel {

namespace ImplGpu {
class ShaderObjectGpu;
class BufferObjectGpu;
}  // namespace ImplGpu
class SCDecal;

// The constants of one decal's draw.
struct DeferredDecalConstants {
    float decalInfo[4] = {};
    float obbMatrix[4][4] = {};
    float invObbMatrix[4][4] = {};
    float maps[4] = {};      // albedo, normal, parameter, emission maps present
    float switches[4] = {};  // x: the alpha-only pass, y: luminance correction
    float viewProjection[4][4] = {};
    float invViewProjection[4][4] = {};
};

// The box's inverse placement, or the placement itself when it cannot be inverted.
void ComputeDecalInverse(const float placement[4][4], float out[4][4]);

// The unit cube the decals are drawn as: six faces of two triangles, each vertex its
// position and its face's normal.
struct DecalCubeVertex {
    float position[3];
    float normal[3];
};
static_assert(sizeof(DecalCubeVertex) == 24);
inline constexpr uint32_t kDecalCubeVertexCount = 36;
[[nodiscard]] const DecalCubeVertex* DecalCubeVertices();

// Projects the scene's box decals onto the G-buffer (colours 51 to 54) before lighting reads
// it: the kind-0 decals, then the kind-1 ones, each list in three passes (the parameters'
// fourth channel, the replacing decals, the blended decals).
class DeferredDecalJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "DeferredDecalJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DeferredDecalJob");
    static constexpr uint32_t kDepthTarget = 1;
    static constexpr uint32_t kGBufferFirst = 51;

    DeferredDecalJob();
    ~DeferredDecalJob() override;
    void ExecuteImpl(RenderView& view) override;
    // The decal draws of the last frame.
    [[nodiscard]] uint32_t GetDrawCount() const { return draws_; }

    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DeferredDecalJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    enum class DecalPass { kAlphaOnly, kReplace, kBlend };
    void DrawList(SCDecal& decals, uint32_t kind, DeferredDecalConstants& constants);
    void SetPassState(DecalPass pass, bool parameterMap, bool albedoMap, bool normalMap, bool emissionMap) const;
    void DrawDecal(const float placement[4][4], IRenderResource* const* textures, uint32_t textureCount, bool luminance,
                   DeferredDecalConstants& constants);

    ImplGpu::ShaderObjectGpu* vertexShader_ = nullptr;
    ImplGpu::ShaderObjectGpu* pixelShader_ = nullptr;
    platform::gpu::InputLayout* layout_ = nullptr;
    ImplGpu::BufferObjectGpu* constantBuffer_ = nullptr;
    uint32_t draws_ = 0;
};

}  // namespace rk::vadrel
