#pragma once

#include <cstddef>
#include <cstdint>

// The colour-accessibility filter's way to the renderer: like the render bridge, filled and
// registered at start-up by the layer that owns the renderer.
namespace Tarvenol {

// The filter's values as the renderer's post effect reads them, laid out as the renderer's
// own record of them.
struct ColorAccessibilityBlock {
    bool enable = false;
    float daltonizeFactor = 0.0f;
    float protanopiaFactor = 0.0f;
    float deuteranopiaFactor = 0.0f;
    float tritanopiaFactor = 0.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float maskIntensity[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int8_t simulationType = 0;
};
static_assert(sizeof(ColorAccessibilityBlock) == 52 && offsetof(ColorAccessibilityBlock, daltonizeFactor) == 4 &&
              offsetof(ColorAccessibilityBlock, maskIntensity) == 28 &&
              offsetof(ColorAccessibilityBlock, simulationType) == 48);

class ColorFilterBridge {
public:
    virtual ~ColorFilterBridge() = default;
    // Makes the block the renderer's current filter values and `texture` (a native texture
    // of the render bridge, or null) the filter's mask.
    virtual void SetColorAccessibilityFilter(const ColorAccessibilityBlock& block, void* texture) = 0;
};

// The registered bridge, or null (the filter then changes nothing).
void SetColorFilterBridge(ColorFilterBridge* bridge);
[[nodiscard]] ColorFilterBridge* GetColorFilterBridge();

}  // namespace Tarvenol

// Hands the filter's block and mask texture (null allowed) to the renderer.
void SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& block, void* texture);
