#include "src/ui/outgameobject/menu_utility.h"

#include <algorithm>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui {
namespace {

constexpr int32_t kFirstRangedKind = 2;
constexpr uint32_t kMenuActionSlots = 11;

struct ActionCue {
    uint32_t action;
    const char* cue;
};
// Searched in order: the first pressed action sounds.
constexpr ActionCue kActionCues[] = {{0, kCueDecide}, {1, kCueCancel}, {3, kCueCursor},
                                     {4, kCueCursor}, {5, kCueCursor}, {6, kCueCursor}};

void PlayPair(rk::ui::LayerController* layer, std::string_view entry, std::string_view loop) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    layer->QueueAnimation(entry);
    layer->QueueAnimation(loop);
    layer->PlayQueue();
}

void SendFooterTouchListener(rk::game::GameManager* manager, ObjFooterTouchListener* listener, bool on) {
    if (manager == nullptr) return;
    MsgSetFooterTouchListener message(FooterTouchListenerChange{static_cast<uint8_t>(on ? 1 : 0), listener});
    manager->SendMessageToLayer(ObjFooter::kLayer, message);
}

}  // namespace

void RegisterFooterTouchListener(rk::game::GameManager* manager, ObjFooterTouchListener* listener) {
    SendFooterTouchListener(manager, listener, true);
}

void UnregisterFooterTouchListener(rk::game::GameManager* manager, ObjFooterTouchListener* listener) {
    SendFooterTouchListener(manager, listener, false);
}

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

const char* MenuInputCue(uint32_t eventFlags, uint32_t pressedSlots) {
    if ((eventFlags & kMenuEventDecide) != 0) return kCueDecide;
    if ((eventFlags & kMenuEventCancel) != 0) return kCueCancel;
    if ((eventFlags & kMenuEventSilent) != 0) return nullptr;
    for (const ActionCue& entry : kActionCues) {
        if ((pressedSlots & (1u << entry.action)) != 0) return entry.cue;
    }
    return nullptr;
}

uint32_t PlayMenuInputSound(uint32_t eventFlags, const rk::game::GOCInput* input, MenuSoundCounts& counts) {
    const char* cue = MenuInputCue(eventFlags, menu_layers::PressedSlots(input));
    return cue != nullptr ? PlayMenuCue(counts, cue) : 0;
}

rk::game::GOCInputSetup InitInputComponentDesc(uint32_t playerIndex, uint32_t priority) {
    rk::game::GOCInputSetup setup;
    setup.enabled = 1;
    setup.playerIndex = playerIndex;
    setup.priority = priority;
    setup.actionSlotCount = kMenuActionSlots;
    return setup;
}

}  // namespace app::ui
