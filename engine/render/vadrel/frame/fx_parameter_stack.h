#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"

namespace rk::vadrel {

class ViewRenderer;

// The values of a view's FX parameter records that size render targets.
struct FxTargetSizeParameters {
    int32_t bloomRenderTargetSize = 0;  // FxBloomParameter renderTargetSize
    int32_t dofRtScale = 0;             // FxDOFParameter rtScale
    int32_t ssaoRenderTargetSize = 0;   // FxSSAOParameter renderTargetSize
    uint32_t heightMapWidth = 0;        // FxHeightMapParameter renderTargetWidth
    uint32_t heightMapHeight = 0;       // FxHeightMapParameter renderTargetHeight
    uint32_t shadowMapWidth = 0;        // FxShadowMapParameter width
    uint32_t shadowMapHeight = 0;       // FxShadowMapParameter height
};

// The switches of a view's FX parameter records that the world pipeline's jobs read.
struct FxFrameSwitches {
    bool atmosphereEnable = false;                 // FxAtmosphereParameter enable
    uint32_t antiAliasingType = 0;                 // FxAntiAliasing aaType
    bool taaEnableUpscaling = false;               // FxTAAParameter enableUpscaling
    bool debugEnableOcclusionCullingView = false;  // FxRenderOption
    bool dofEnable = false;                        // FxDOFParameter enable
    bool enableEffectDeformation = false;          // FxRenderOption
    uint32_t ssaoBlurStep = 0;                     // FxSSAOParameter blurStep
};

// FxColorAccessibilityFilterParameter.
struct FxColorFilterParameters {
    bool enable = false;
    float protanopiaFactor = 0.0f;
    float deuteranopiaFactor = 0.0f;
    float tritanopiaFactor = 0.0f;
    float daltonizeFactor = 0.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float maskIntensity[5] = {};
    uint32_t simulationType = 0;
};

// The light field's up and down multiply colours and its switch (FxSHLightFieldParameter).
struct FxLightFieldColors {
    float up[3] = {};
    float down[3] = {};
    bool enable = true;
};

// The colour-grading tables FxColorContrastParameter selects.
struct FxColorGradingSelection {
    bool useLut = false;
    float blendRatio = 0.0f;
    int32_t lutIndex0 = 0;
    int32_t lutIndex1 = 0;
};

// What the shadow jobs read of a view's shadow records (FxShadowMapParameter and
// FxPlanarProjectionShadowParameter). Matrices are row-vector matrices, row by row.
struct FxShadowSettings {
    bool enabled = false;          // the shadow record's switch byte in the set
    int32_t renderingType = 0;     // 0 maps, 1 planar, 2 planar with a map, 3 several maps
    int32_t shadowFilter = 1;      // SHADOW_FILTER_POINT (0) to SHADOW_FILTER_VSM_ANISO_16 (9)
    float bias = 0.0f;
    float offset = 0.0f;
    float normalBias = 0.0f;
    int32_t width = 512;
    int32_t height = 512;
    float fadeoutDistance = 100.0f;
    float cascadeTransitionfadeDistance = 0.0f;
    bool enableShadowCamera = false;
    float shadowCameraViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The planar projection record (its defaults when the set has none).
    float projectionPlane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float lightPosition[4][3] = {{500, 500, 500}, {500, 500, -500}, {-500, 500, -500}, {-500, 500, 500}};
    float vanishStart = 0.0f;
    float vanishDistance = 10.0f;
    float projectionBias = 0.98f;
    float shadowMapBoxSize[3] = {100.0f, 100.0f, 100.0f};
    float shadowMapBoxOffset[3] = {0.0f, 0.0f, 0.0f};
};

// What the scene components and the off-screen pipelines read of FxRenderOption.
struct FxRenderOptionValues {
    bool enablePointLight = true;
    int32_t localLightCullingType = 0;
    float shadowIBLAttenuation = 0.7f;
    bool clearRenderTarget = true;
};

// What the frame reads of a view's FX parameter set. The set itself, its records and its
// change handlers belong to the post-effect layer, which implements this reader; the frame
// only reads the live values through it, so a change is seen by the next read.
class FxParameterReader {
public:
    static constexpr uint32_t kLodLayerCount = 32;

    virtual ~FxParameterReader() = default;

    [[nodiscard]] virtual FxTargetSizeParameters GetTargetSizes() const = 0;
    [[nodiscard]] virtual FxFrameSwitches GetSwitches() const = 0;
    [[nodiscard]] virtual FxColorFilterParameters GetColorFilter() const = 0;
    // FxLODParameter layerRange: the gather's detail thresholds (kLodLayerCount values).
    [[nodiscard]] virtual const float* GetLodLayerRanges() const = 0;
    // False when the set has no light-field record.
    virtual bool GetLightFieldColors(FxLightFieldColors* out) const = 0;
    // No tables selected unless the set has a colour-contrast record.
    [[nodiscard]] virtual FxColorGradingSelection GetColorGrading() const { return {}; }
    // False, leaving `out` alone, when the set has no atmosphere record.
    virtual bool GetSkyAtmosphere(SkyAtmosphereSettings* out) const {
        (void)out;
        return false;
    }
    // False, leaving `out` alone, when the set has no shadow map record.
    virtual bool GetShadowSettings(FxShadowSettings* out) const {
        (void)out;
        return false;
    }
    [[nodiscard]] virtual FxRenderOptionValues GetRenderOptionValues() const { return {}; }
};

// Makes a view renderer's FX parameter set, filled with the defaults of every record and,
// with `changeHandling`, with the change handlers attached. The post-effect layer fills this
// in; the render manager holds the one its views use.
class FxParameterSetFactory {
public:
    virtual ~FxParameterSetFactory() = default;
    [[nodiscard]] virtual std::unique_ptr<FxParameterReader> CreateSet(ViewRenderer* owner, bool changeHandling) = 0;
};

// The stack of FX parameter sets: each view pushes its set while it renders, and FX
// lookups read the top one. Below every pushed set lies the bottom entry, the main view's
// set, so lookups between frames (render targets made when the buffers are set up, value
// exchanges) read the main view's values. Not owned: the sets belong to their views.
class FxParameterStack {
public:
    static constexpr uint32_t kInitialCapacity = 8;

    FxParameterStack() { sets_.reserve(kInitialCapacity); }

    void Push(FxParameterReader* set) { sets_.push_back(set); }
    void Pop() {
        if (!sets_.empty()) sets_.pop_back();
    }
    // The set FX lookups read: the last pushed one, else the bottom entry (null without one).
    [[nodiscard]] FxParameterReader* GetTop() const { return sets_.empty() ? bottom_ : sets_.back(); }
    // Pushed sets only; the bottom entry is not counted and never popped.
    [[nodiscard]] uint32_t GetDepth() const { return static_cast<uint32_t>(sets_.size()); }
    void SetBottom(FxParameterReader* set) { bottom_ = set; }
    [[nodiscard]] FxParameterReader* GetBottom() const { return bottom_; }

    // Raised by the change handlers when a value that sizes render targets changed; the
    // owner re-creates its render buffers and clears it.
    void RaiseRebuild() { rebuild_ = true; }
    void ClearRebuild() { rebuild_ = false; }
    [[nodiscard]] bool IsRebuildRaised() const { return rebuild_; }

    // Set while the render manager's view jobs run.
    void SetRendering(bool rendering) { rendering_ = rendering; }
    [[nodiscard]] bool IsRendering() const { return rendering_; }
    // 0 when rendering normally; 5 makes float targets 16-bit, any other value 32-bit.
    void SetSuspendMode(uint32_t mode) { suspendMode_ = mode; }
    [[nodiscard]] uint32_t GetSuspendMode() const { return suspendMode_; }

private:
    std::vector<FxParameterReader*> sets_;
    FxParameterReader* bottom_ = nullptr;
    bool rendering_ = false;
    bool rebuild_ = false;
    uint32_t suspendMode_ = 0;
};

}  // namespace rk::vadrel
