#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/fx/light_field_manager_color_parameter.h"
#include "engine/render/fx/vadrel_fx_parameter.h"
#include "engine/render/fx/vadrel_type.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"

namespace rk::vadrel {

class ViewRenderer;

// Records only the set holds (no reflection record).

// Read by the post-effect pipeline's scene constants.
struct SmoothnessParameter {
    float first = 40.0f;
    float second = 25.0f;
};

// Read by the post-effect pipeline.
struct DebugVisualizeParameter {
    bool enable = false;
    bool overlay = false;
    float minimum = -8.0f;
    float maximum = 16.0f;
    int32_t mode = 0;
};

// Nothing reads it.
struct PickColorParameter {
    bool enable = false;
    uint32_t words[5] = {};
};

// The light field's tint settings; its change handler copies them into the light-field
// manager's colour block.
struct LightFieldParameter {
    uint32_t mode = 3;
    float float1 = 1.0f;
    float float2 = 1.0f;
    uint8_t flagByte0 = 0;
    uint8_t flagByte1 = 1;
    float float3 = 1.0f;
    float float4 = 0.0f;
    float curveLow = 0.0f;
    float curveHigh = 1.0f;
    float curvePivot = 0.5f;
    float cornerA[3] = {0.25f, 0.25f, 0.25f};
    float cornerB[3] = {0.25f, 0.25f, 0.25f};
    float cornerC[3] = {};
    float cornerD[3] = {};
    float reserved[3] = {};
    uint32_t count = 100;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    uint8_t tail[3] = {};
};

}  // namespace rk::vadrel

RK_VADREL_TYPE_NAME(struct, FxBloomParameter);
RK_VADREL_TYPE_NAME(struct, FxDOFParameter);
RK_VADREL_TYPE_NAME(struct, FxColorContrastParameter);
RK_VADREL_TYPE_NAME(struct, FxCameraControlParameter);
RK_VADREL_TYPE_NAME(struct, FxToneMapParameter);
RK_VADREL_TYPE_NAME(struct, SmoothnessParameter);
RK_VADREL_TYPE_NAME(struct, FxLightScatteringParameter);
RK_VADREL_TYPE_NAME(struct, LightFieldManagerColorParameter);
RK_VADREL_TYPE_NAME(struct, LightFieldParameter);
RK_VADREL_TYPE_NAME(struct, FxSHLightFieldParameter);
RK_VADREL_TYPE_NAME(struct, FxSSAOParameter);
RK_VADREL_TYPE_NAME(struct, FxRLRParameter);
RK_VADREL_TYPE_NAME(struct, FxGodrayParameter);
RK_VADREL_TYPE_NAME(struct, FxScreenSpaceGodrayParameter);
RK_VADREL_TYPE_NAME(struct, FxShadowMapParameter);
RK_VADREL_TYPE_NAME(struct, FxPlanarProjectionShadowParameter);
RK_VADREL_TYPE_NAME(struct, FxScreenBlurParameter);
RK_VADREL_TYPE_NAME(struct, FxDirectionalRadialBlurParameter);
RK_VADREL_TYPE_NAME(struct, FxHeightMapParameter);
RK_VADREL_TYPE_NAME(struct, FxHeatHazeParameter);
RK_VADREL_TYPE_NAME(struct, PickColorParameter);
RK_VADREL_TYPE_NAME(struct, FxSceneEnvironmentParameter);
RK_VADREL_TYPE_NAME(struct, FxSGGIParameter);
RK_VADREL_TYPE_NAME(struct, FxOcclusionCapsuleParameter);
RK_VADREL_TYPE_NAME(struct, FxTAAParameter);
RK_VADREL_TYPE_NAME(struct, FxRenderOption);
RK_VADREL_TYPE_NAME(struct, DebugVisualizeParameter);
RK_VADREL_TYPE_NAME(struct, FxPlanarReflectionParameter);
RK_VADREL_TYPE_NAME(struct, FxLODParameter);
RK_VADREL_TYPE_NAME(struct, FxSMAAParameter);
RK_VADREL_TYPE_NAME(struct, FxAtmosphereParameter);
RK_VADREL_TYPE_NAME(struct, FxAntiAliasing);
RK_VADREL_TYPE_NAME(struct, FxFXAAParameter);
RK_VADREL_TYPE_NAME(struct, FxChromaticAberrationParameter);
RK_VADREL_TYPE_NAME(struct, FxVignetteParameter);
RK_VADREL_TYPE_NAME(struct, FxShadowHeightMapParameter);
RK_VADREL_TYPE_NAME(struct, FxDynamicResolutionParameter);
RK_VADREL_TYPE_NAME(struct, FxTerrainMaterialBlendingParameter);
RK_VADREL_TYPE_NAME(struct, FxDetailParameter);
RK_VADREL_TYPE_NAME(struct, FxWindComputeParameter);
RK_VADREL_TYPE_NAME(struct, FxDensityParameter);
RK_VADREL_TYPE_NAME(struct, FxGpuEnvironmentParameter);
RK_VADREL_TYPE_NAME(struct, FxColorAccessibilityFilterParameter);
RK_VADREL_TYPE_NAME(struct, FxCloudShadowParameter);
RK_VADREL_TYPE_NAME(struct, FxEffectParameter);

namespace rk::vadrel {

class SCAtmosphere;

// Reacts to a new value of one block before it replaces the old one.
class FxParameterChangeHandler {
public:
    virtual ~FxParameterChangeHandler() = default;
    virtual void OnChanged(const void* newValue, const void* oldValue) = 0;
};

// A listener of the atmosphere component: every object registered with
// SCAtmosphere::AddListener must be one of these.
class FxAtmosphereListener {
public:
    virtual ~FxAtmosphereListener() = default;
    virtual void OnParameterChanged(const FxAtmosphereParameter& newValue, const FxAtmosphereParameter& oldValue) = 0;
};

// One parameter type's block of a set: its handler (owned, may be null), its enabled flag,
// then the value (16 bytes in).
struct FxParameterBlock {
    std::unique_ptr<FxParameterChangeHandler> handler;
    bool enabled = false;
};

template <class T>
struct FxParameterBlockOf : FxParameterBlock {
    T value{};
};

// Writes a block: the handler first sees the new and the current value, then the new value
// replaces the current one. Nothing happens for a null block.
template <class T>
void WriteFxParameterBlock(FxParameterBlockOf<T>* block, const T& value) {
    if (block == nullptr) return;
    if (block->handler != nullptr) block->handler->OnChanged(&value, &block->value);
    block->value = value;
}

// A view's live FX settings: one block per parameter type, found by the type's id.
class FxParameterSet final : public FxParameterReader {
public:
    // 43 blocks.
    static constexpr uint32_t kDefaultBlockCount = 43;

    explicit FxParameterSet(ViewRenderer* owner = nullptr);
    ~FxParameterSet() override;
    FxParameterSet(const FxParameterSet&) = delete;
    FxParameterSet& operator=(const FxParameterSet&) = delete;

    // One block per type with its defaults, no handler and enabled false. A type that
    // already has a block keeps it.
    void SetupDefaults();
    // Does nothing without an owning view renderer.
    void CreateChangeHandlers();
    void DestroyChangeHandlers();

    template <class T>
    [[nodiscard]] FxParameterBlockOf<T>* Find() const {
        return static_cast<FxParameterBlockOf<T>*>(FindBlock(VadrelType<T>::ID()));
    }
    [[nodiscard]] FxParameterBlock* FindBlock(const NameSymbolEntry* typeId) const;

    [[nodiscard]] FxParameterBlockOf<FxAtmosphereParameter>* GetAtmosphere() const { return Find<FxAtmosphereParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxBloomParameter>* GetBloom() const { return Find<FxBloomParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxDOFParameter>* GetDOF() const { return Find<FxDOFParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxDensityParameter>* GetDensity() const { return Find<FxDensityParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxRenderOption>* GetRenderOption() const { return Find<FxRenderOption>(); }
    [[nodiscard]] FxParameterBlockOf<FxSSAOParameter>* GetSSAO() const { return Find<FxSSAOParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxWindComputeParameter>* GetWindCompute() const { return Find<FxWindComputeParameter>(); }
    [[nodiscard]] FxParameterBlockOf<LightFieldParameter>* GetLightField() const { return Find<LightFieldParameter>(); }
    [[nodiscard]] FxParameterBlockOf<FxHeightMapParameter>* GetHeightMap() const { return Find<FxHeightMapParameter>(); }

    // The blocks' type ids in the order they were made.
    [[nodiscard]] uint32_t GetBlockCount() const { return static_cast<uint32_t>(blocks_.size()); }
    [[nodiscard]] const NameSymbolEntry* GetBlockTypeId(uint32_t i) const {
        return i < blocks_.size() ? blocks_[i].typeId : nullptr;
    }
    [[nodiscard]] ViewRenderer* GetOwner() const { return owner_; }

    // What the frame reads; a missing block reads as the record's defaults.
    FxTargetSizeParameters GetTargetSizes() const override;
    FxFrameSwitches GetSwitches() const override;
    FxColorFilterParameters GetColorFilter() const override;
    // The atmosphere record's sky, sun and cloud values; a sun placed by date and time keeps
    // the settings' default directions.
    bool GetSkyAtmosphere(SkyAtmosphereSettings* out) const override;
    const float* GetLodLayerRanges() const override;
    bool GetLightFieldColors(FxLightFieldColors* out) const override;
    FxColorGradingSelection GetColorGrading() const override;
    bool GetShadowSettings(FxShadowSettings* out) const override;
    FxRenderOptionValues GetRenderOptionValues() const override;

private:
    struct Entry {
        const NameSymbolEntry* typeId;
        FxParameterBlock* block;
        void (*destroy)(FxParameterBlock*);
    };

    template <class T>
    void AddBlock();
    template <class T>
    void AttachHandler(std::unique_ptr<FxParameterChangeHandler> handler);

    ViewRenderer* owner_;
    // Looked up only, never walked: the blocks' order is kept in blocks_.
    std::unordered_map<const NameSymbolEntry*, FxParameterBlock*> map_;
    std::vector<Entry> blocks_;
};

// Makes view renderers' sets: defaults always, change handlers when asked.
class DefaultFxParameterSetFactory final : public FxParameterSetFactory {
public:
    std::unique_ptr<FxParameterReader> CreateSet(ViewRenderer* owner, bool changeHandling) override;
};

// Writers of the two blocks the environment capture replaces whole.
void WriteAtmosphereBlock(FxParameterBlockOf<FxAtmosphereParameter>* block, const FxAtmosphereParameter& value);
void WriteRenderOptionBlock(FxParameterBlockOf<FxRenderOption>* block, const FxRenderOption& value);

// The atmosphere change's effect on the component's flags and listeners, as the handler
// applies it (listeners first, then the flags).
void ApplyAtmosphereChange(SCAtmosphere* atmosphere, const FxAtmosphereParameter& newValue,
                           const FxAtmosphereParameter& oldValue);

}  // namespace rk::vadrel
