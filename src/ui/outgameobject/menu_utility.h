#pragma once
#include <cstdint>

#include "engine/framework/game/goc_input.h"

namespace rk::game {
class GameManager;
}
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

struct MenuSoundCounts;
// The cue a menu event sounds: event flag 1 decide, 2 cancel, 4 none; without one of them the
// first action pressed this frame decides (bit n of `pressedSlots` for action n): action 0
// decide, 1 cancel, 3 to 6 the cursor; null for silence.
inline constexpr uint32_t kMenuEventDecide = 0x1;
inline constexpr uint32_t kMenuEventCancel = 0x2;
inline constexpr uint32_t kMenuEventSilent = 0x4;
[[nodiscard]] const char* MenuInputCue(uint32_t eventFlags, uint32_t pressedSlots);
// Plays that cue for the input component's actions of this frame; the play id, 0 for none.
uint32_t PlayMenuInputSound(uint32_t eventFlags, const rk::game::GOCInput* input, MenuSoundCounts& counts);

class ObjFooterTouchListener;
// Makes the listener the footer's receiver of tapped buttons, or stops it being that; the
// footer hears it on the menus' object layer.
void RegisterFooterTouchListener(rk::game::GameManager* manager, ObjFooterTouchListener* listener);
void UnregisterFooterTouchListener(rk::game::GameManager* manager, ObjFooterTouchListener* listener);

// The input component's set-up of a menu: enabled, for the player, at the priority, with the
// menus' eleven action slots.
[[nodiscard]] rk::game::GOCInputSetup InitInputComponentDesc(uint32_t playerIndex, uint32_t priority);

}  // namespace app::ui
