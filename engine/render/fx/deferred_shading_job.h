#pragma once
#include <cstdint>

#include "engine/render/fx/post_effect_job.h"

namespace rk::vadrel {

class ParameterValueSet;

// The scene values the lighting pass reads (its constant block, in the shader's order).
struct DeferredLightingConstants {
    static constexpr uint32_t kLightFieldRows = 30;
    static constexpr uint32_t kLightFieldSlots = 3;

    float invViewProj[16] = {};
    float shadowView[16] = {};
    float shadowCameraViewThirdRow[4] = {};
    float shadowMapParameter[2][4] = {};  // [0].x depth bias, [0].y cascades; [1].x fade, [1].z blend
    float shadowMapSize[4] = {};          // width, height and their reciprocals
    float shadowCascadeOffset[4][4] = {};
    float shadowCascadeScale[4][4] = {};
    float shadowCascadeFarEyeDepth[4] = {};
    float shadowCascadeTransitionScale[4] = {};
    float lightDirection[4] = {0.0f, 1.0f, 0.0f, 0.0f};  // towards the light
    float lightColor[4] = {};
    float cameraPosition[4] = {};
    float viewportInfo[4] = {};  // view size, texture-coordinate scale
    float clearColor[4] = {};
    float debugOption[4] = {};   // x: the diagnostic view
    float ssaoParam[4] = {};
    // The view's light-field block as the light field builds it: (0, 0, 0, probe count), the
    // up and down tints, then the three probe slots (the third cut short).
    float lightField[kLightFieldRows][4] = {};
    // 1 in component k when probe slot k has a texture bound, else 0: a slot without one
    // adds no ambient light.
    float lightFieldSlots[4] = {};
    // 1 where bound, else 0 (nothing of it is read): x the local lights, y the processor's
    // cell lists (both of their buffers), z the light index buffer of the tiles.
    float localLightsBound[4] = {};
    // x: how far the directional light's shadow dims the environment's reflection (0 not
    // at all, 1 as much as the light).
    float iblParam[4] = {};
    // x: 1 when the environment's cube is bound, else 0 (no reflection is read).
    float iblBound[4] = {};
    // The camera and the output size: the tiled lighting culls its lights in view space.
    float viewMatrix[16] = {};
    float projMatrix[16] = {};
    float screenInfo[4] = {};
};
static_assert(sizeof(DeferredLightingConstants) == 464 + 16 * DeferredLightingConstants::kLightFieldRows + 64 + 144);
static_assert(sizeof(DeferredLightingConstants) <= PostEffectBindings::kMaxConstantBytes);

// The lighting pass's values as a set of the frame layout holds them by name (the view's
// scene constants); a value the set lacks keeps what `out` held.
void ReadDeferredLightingConstants(const ParameterValueSet& set, DeferredLightingConstants* out);
// The light-field probe textures the set holds ("s_SHLightField0" to "s_SHLightField2"),
// null where it holds none.
void ReadDeferredLightFieldTextures(const ParameterValueSet& set,
                                    IRenderResource* out[DeferredLightingConstants::kLightFieldSlots]);

// The environment's prefiltered cube the set holds ("s_IBL"), or null.
[[nodiscard]] IRenderResource* ReadDeferredEnvironmentCube(const ParameterValueSet& set);

// The local lights' buffers the set holds: the lights with their header, the screen cells'
// light indices and the cells' ranges of them, in that order (null where it holds none).
struct DeferredLocalLightBuffers {
    static constexpr uint32_t kCount = 3;
    IRenderResource* buffers[kCount] = {};
};
void ReadDeferredLocalLightBuffers(const ParameterValueSet& set, DeferredLocalLightBuffers* out);

// The tiles of 16 x 16 pixels the local lights are culled in, and the light index buffer
// sized for them: room for 1001 indices (the lights and the count) per tile.
struct LightTileGrid {
    static constexpr uint32_t kTileSize = 16;
    static constexpr uint32_t kSlotsPerTile = 1001;
    static constexpr uint32_t kSlotBytes = 4;

    uint32_t columns = 0;
    uint32_t rows = 0;

    [[nodiscard]] static LightTileGrid Of(uint32_t width, uint32_t height);
    [[nodiscard]] uint32_t TileCount() const { return columns * rows; }
    [[nodiscard]] uint32_t BufferBytes() const { return TileCount() * kSlotsPerTile * kSlotBytes; }
    // A raw view counts 4-byte elements, a quarter of the bytes.
    [[nodiscard]] uint32_t ViewElements() const { return BufferBytes() / kSlotBytes; }
    bool operator==(const LightTileGrid&) const = default;
};

// How a local-light culling type lights the frame.
enum class DeferredShadingPath : uint8_t { kNone, kPixelPass, kComputeTiles };
[[nodiscard]] DeferredShadingPath DeferredShadingPathOf(int8_t localLightCullingType);

// The lit area: wider than the output but not taller is clamped to the output; otherwise kept.
[[nodiscard]] TargetSize ClampDeferredLitArea(TargetSize lit, TargetSize output);

// Which pixel program the occlusion and reflection switches pick (0 plain, 1 occlusion,
// 2 reflections, 3 both).
[[nodiscard]] uint32_t DeferredLightingVariant(bool occlusion, bool reflections);

// Lights the G-buffer (inputs 0..3), the resolved depth (4), occlusion (5), shadow cascades (6)
// and reflections (7) into the scene colour (output 0).
class DeferredShadingJob final : public PostEffectJob {
public:
    static constexpr const char* kName = "DeferredShadingJob";
    static constexpr uint32_t kTypeId = ClassNameHash("DeferredShadingJob");
    static constexpr uint32_t kVariantCount = 4;

    using ViewportCallback = void (*)(RenderView& view, void* user, uint32_t* width, uint32_t* height);

    DeferredShadingJob(uint32_t viewIndex, uint32_t globalParameterIndex);
    ~DeferredShadingJob() override;

    // At set-up, bind the inputs and the output from the render target table: the G-buffer
    // (colour 51..54), the resolved depth (depth 1), the occlusion (colour 33), the shadow
    // cascades (depth 5), the reflections (colour 47) and the scene colour.
    void TakeBindingsFromTable() { bindingsFromTable_ = true; }
    void SetViewportCallback(ViewportCallback callback, void* user) {
        viewportCallback_ = callback;
        viewportUser_ = user;
    }
    // The per-tile light lists the model passes read; null until set up or when refused.
    [[nodiscard]] IRenderResource* GetLightIndexBuffer() const { return lightIndexBuffer_; }
    [[nodiscard]] IRenderResource* GetLightIndexView() const { return lightIndexView_; }
    [[nodiscard]] LightTileGrid GetLightTileGrid() const { return lightGrid_; }
    // The scene values of the draws of a view without scene constants; a view with them
    // lights with its copy at the global parameter index.
    void SetLightingConstants(const DeferredLightingConstants& constants) { constants_ = constants; }
    // The light-field probe textures of the draws of a view without scene constants (not
    // held: the caller keeps them alive while the job draws).
    void SetLightFieldTextures(IRenderResource* const textures[DeferredLightingConstants::kLightFieldSlots]) {
        for (uint32_t i = 0; i < DeferredLightingConstants::kLightFieldSlots; ++i) lightFieldTextures_[i] = textures[i];
    }
    // The environment's prefiltered cube of the draws of a view without scene constants
    // (not held).
    void SetEnvironmentCube(IRenderResource* cube) { environmentCube_ = cube; }
    // The local lights of the draws of a view without scene constants (not held).
    void SetLocalLightBuffers(const DeferredLocalLightBuffers& buffers) { localLights_ = buffers; }
    [[nodiscard]] uint32_t GetViewIndex() const { return viewIndex_; }
    [[nodiscard]] uint32_t GetGlobalParameterIndex() const { return globalParameterIndex_; }
    // The unordered-access view of output 0 the tiled lighting writes; null until it ran or
    // when the output allows no unordered access.
    [[nodiscard]] IRenderResource* GetOutputView() const { return outputView_; }

    void ExecuteImpl(RenderView& view) override;
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    uint32_t GetSize() const override { return sizeof(DeferredShadingJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override;
    void OnFinalize() override;

private:
    [[nodiscard]] TargetSize OutputSize() const;
    // Makes the light index buffer for the output's tiles; an output of another tile grid
    // (a resize) replaces it.
    void EnsureLightIndexBuffer();
    void ReleaseLightIndexBuffer();
    // The constants and textures both lighting programs read.
    struct LightingInputs {
        DeferredLightingConstants constants;
        PostEffectBindings bindings;
    };
    void GatherInputs(RenderView& view, TargetSize lit, LightingInputs* inputs) const;
    void DrawPixelPass(RenderView& view, TargetSize lit, uint32_t variant);
    void DispatchTiles(RenderView& view, TargetSize lit, uint32_t variant);
    // Makes the unordered-access view of output 0 when the output changed.
    void EnsureOutputView();
    void BindTableTargets();

    PostEffectDrawPass* passes_[kVariantCount] = {};
    ImplGpu::ShaderObjectGpu* computePrograms_[kVariantCount] = {};
    ImplGpu::BufferObjectGpu* computeConstants_ = nullptr;
    IRenderResource* outputView_ = nullptr;
    IRenderResource* outputViewSource_ = nullptr;  // the output the view was made of (not held)
    uint32_t viewIndex_;
    uint32_t globalParameterIndex_;
    ViewportCallback viewportCallback_ = nullptr;
    void* viewportUser_ = nullptr;
    IRenderResource* lightIndexBuffer_ = nullptr;
    IRenderResource* lightIndexView_ = nullptr;
    LightTileGrid lightGrid_;
    DeferredLightingConstants constants_;
    DeferredLocalLightBuffers localLights_;
    IRenderResource* environmentCube_ = nullptr;
    IRenderResource* lightFieldTextures_[DeferredLightingConstants::kLightFieldSlots] = {};
    bool bindingsFromTable_ = false;
};

}  // namespace rk::vadrel
