#pragma once
#include <cstdint>

namespace rk::ui {
class LayerController;
}

// Small helpers the menu screens share.
namespace app::ui {

// Each clears the layer's queue, queues an entry animation and the loop that follows it, and
// plays: "act_in" then "act_loop"; "act_out" then "loop"; "in_act" then "act_loop" when the
// layer is active, else "in" then "loop"; "on" then "loop_on"; "off" then "loop_off".
void PlayLayerActIn(rk::ui::LayerController* layer);
void PlayLayerActOut(rk::ui::LayerController* layer);
void PlayLayerIn(rk::ui::LayerController* layer, bool active);
void PlayLayerOn(rk::ui::LayerController* layer);
void PlayLayerOff(rk::ui::LayerController* layer);

// Two index calculations of list screens. Kinds below 2 answer the last index twice; other
// kinds answer (0, count - 2), or, clamped, (count - kind, count - 2) with the first at
// least 0.
struct ListRange {
    int32_t first;
    int32_t second;
};
[[nodiscard]] ListRange ComputeListRange(int32_t count, int32_t kind);
[[nodiscard]] ListRange ComputeListRangeClamped(int32_t count, int32_t kind);

}  // namespace app::ui
