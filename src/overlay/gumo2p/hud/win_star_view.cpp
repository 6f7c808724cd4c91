#include "src/overlay/gumo2p/hud/win_star_view.h"

#include <cstdio>

namespace Gumo::P2P {

CountText TwoDigitCount(uint32_t value) {
    CountText text{};
    std::snprintf(text.data(), text.size(), "%02u", value);
    return text;
}

CountText PlainCount(uint32_t value) {
    CountText text{};
    std::snprintf(text.data(), text.size(), "%u", value);
    return text;
}

void ShowInThenLoop(WinStarView& view, uint32_t layer) {
    view.SetVisible(layer, true);
    view.ClearQueue(layer);
    view.Queue(layer, "in");
    view.Queue(layer, "loop");
}

}  // namespace Gumo::P2P
