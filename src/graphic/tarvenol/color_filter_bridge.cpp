#include "src/graphic/tarvenol/color_filter_bridge.h"

namespace Tarvenol {

namespace {

ColorFilterBridge* gColorFilterBridge = nullptr;

}  // namespace

void SetColorFilterBridge(ColorFilterBridge* bridge) { gColorFilterBridge = bridge; }

ColorFilterBridge* GetColorFilterBridge() { return gColorFilterBridge; }

}  // namespace Tarvenol

void SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& block, void* texture) {
    if (Tarvenol::ColorFilterBridge* bridge = Tarvenol::GetColorFilterBridge()) {
        bridge->SetColorAccessibilityFilter(block, texture);
    }
}
