#pragma once
#include <cstdint>
#include <vector>

namespace rk::vadrel {

// The values of a view's FX parameter records that size render targets. The post-effect
// layer's full records carry these fields among many others; the frame reads only these.
struct FxTargetSizeParameters {
    int32_t bloomRenderTargetSize = 0;  // FxBloomParameter renderTargetSize
    int32_t dofRtScale = 0;             // FxDOFParameter rtScale
    int32_t ssaoRenderTargetSize = 0;   // FxSSAOParameter renderTargetSize
    uint32_t heightMapWidth = 0;        // FxHeightMapParameter renderTargetWidth
    uint32_t heightMapHeight = 0;       // FxHeightMapParameter renderTargetHeight
    uint32_t shadowMapWidth = 0;        // FxShadowMapParameter width
    uint32_t shadowMapHeight = 0;       // FxShadowMapParameter height
};

// The light-field block (its 16-byte header, then the record) as the scene's light field
// reads it: the up and down colours it hands to the shaders.
struct FxSHLightFieldBlock {
    uint8_t leading[32];
    float firstColor[3];
    float unused0;
    float secondColor[3];
    float unused1;
};
static_assert(sizeof(FxSHLightFieldBlock) == 64);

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

// A view's FX parameter records.
struct FxParameterSet {
    FxTargetSizeParameters targetSizes;
    FxFrameSwitches switches;
    FxColorFilterParameters colorFilter;
    float lodLayerRange[32] = {};  // FxLODParameter layerRange: the gather's detail thresholds
    const FxSHLightFieldBlock* shLightField = nullptr;  // the light-field block, when the view has one
};

// The stack of FX parameter sets: each view pushes its set while it renders, and FX
// lookups read the top one. Not owned: the sets belong to their views.
class FxParameterStack {
public:
    static constexpr uint32_t kInitialCapacity = 8;

    FxParameterStack() { sets_.reserve(kInitialCapacity); }

    void Push(const FxParameterSet* set) { sets_.push_back(set); }
    void Pop() {
        if (!sets_.empty()) sets_.pop_back();
    }
    // The set FX lookups read, or null with an empty stack.
    [[nodiscard]] const FxParameterSet* GetTop() const { return sets_.empty() ? nullptr : sets_.back(); }
    [[nodiscard]] uint32_t GetDepth() const { return static_cast<uint32_t>(sets_.size()); }

    // Set while the render manager's view jobs run.
    void SetRendering(bool rendering) { rendering_ = rendering; }
    [[nodiscard]] bool IsRendering() const { return rendering_; }
    // 0 when rendering normally; 5 makes float targets 16-bit, any other value 32-bit.
    void SetSuspendMode(uint32_t mode) { suspendMode_ = mode; }
    [[nodiscard]] uint32_t GetSuspendMode() const { return suspendMode_; }

private:
    std::vector<const FxParameterSet*> sets_;
    bool rendering_ = false;
    uint32_t suspendMode_ = 0;
};

}  // namespace rk::vadrel
