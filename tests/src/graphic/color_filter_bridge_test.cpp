// The colour filter's values and mask reach the registered bridge as they were given; with
// no bridge nothing happens.
#include <gtest/gtest.h>

#include "src/graphic/tarvenol/color_filter_bridge.h"

namespace {

class RecordingFilterBridge final : public Tarvenol::ColorFilterBridge {
public:
    void SetColorAccessibilityFilter(const Tarvenol::ColorAccessibilityBlock& value, void* mask) override {
        block = value;
        texture = mask;
        ++calls;
    }
    Tarvenol::ColorAccessibilityBlock block;
    void* texture = nullptr;
    int calls = 0;
};

TEST(ColorFilterBridgeTest, TheBlockAndMaskReachTheRegisteredBridge) {
    SetColorAccessibilityFilter({}, nullptr);  // no bridge: nothing to reach
    RecordingFilterBridge bridge;
    Tarvenol::SetColorFilterBridge(&bridge);
    Tarvenol::ColorAccessibilityBlock block;
    block.enable = true;
    block.daltonizeFactor = 0.6f;
    block.simulationType = 2;
    int mask = 0;
    SetColorAccessibilityFilter(block, &mask);
    Tarvenol::SetColorFilterBridge(nullptr);
    EXPECT_EQ(bridge.calls, 1);
    EXPECT_TRUE(bridge.block.enable);
    EXPECT_FLOAT_EQ(bridge.block.daltonizeFactor, 0.6f);
    EXPECT_EQ(bridge.block.simulationType, 2);
    EXPECT_EQ(bridge.texture, &mask);
}

}  // namespace
