#include "src/ui/mainmenu/menu_utility.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

constexpr int32_t kFirstRangedKind = 2;

void PlayPair(rk::ui::LayerController* layer, std::string_view entry, std::string_view loop) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    layer->QueueAnimation(entry);
    layer->QueueAnimation(loop);
    layer->PlayQueue();
}

}  // namespace

void PlayLayerActIn(rk::ui::LayerController* layer) { PlayPair(layer, "act_in", "act_loop"); }
void PlayLayerActOut(rk::ui::LayerController* layer) { PlayPair(layer, "act_out", "loop"); }
void PlayLayerIn(rk::ui::LayerController* layer, bool active) {
    if (active) {
        PlayPair(layer, "in_act", "act_loop");
    } else {
        PlayPair(layer, "in", "loop");
    }
}
void PlayLayerOn(rk::ui::LayerController* layer) { PlayPair(layer, "on", "loop_on"); }
void PlayLayerOff(rk::ui::LayerController* layer) { PlayPair(layer, "off", "loop_off"); }

ListRange ComputeListRange(int32_t count, int32_t kind) {
    if (kind < kFirstRangedKind) return {count - 1, count - 1};
    return {0, count - 2};
}

ListRange ComputeListRangeClamped(int32_t count, int32_t kind) {
    if (kind < kFirstRangedKind) {
        const int32_t last = std::max(count - 1, 0);
        return {last, last};
    }
    return {std::max(count - kind, 0), count - 2};
}

}  // namespace app::ui
