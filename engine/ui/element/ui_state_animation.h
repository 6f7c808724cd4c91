#pragma once
#include <cstdint>

namespace Orvanite {
class Layer;
}

namespace rk::ui {

// The visual states an element layer may animate, each found under one of several
// naming conventions of the layouts.
enum class UIVisualState : uint32_t {
    kAppear = 0,
    kIdleLoop = 1,
    kDisappear = 2,
    kHighlightIn = 3,
    kHighlightLoop = 4,
    kHighlightOut = 5,
    kPress = 6,
    kPressLoop = 7,
    kPressOut = 8,
    kMoveIn = 9,
    kMoveLoop = 10,
    kMoveOut = 11,
    kInactive = 12,
    kCount = 14,
};

// The first name of the state that the layer has, trying the naming conventions in order;
// null when the layer has none.
[[nodiscard]] const char* GetStateAnimationName(const Orvanite::Layer& layer, UIVisualState state);

}  // namespace rk::ui
