#include "src/ui/outgameobject/screen_widgets.h"

#include "engine/framework/game/game_manager.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui::screen_widgets {
namespace {

// The return button, the footer and the screens share the menus' object layer.
constexpr int32_t kScreenWidgetLayer = 3;

void SendToScreenWidgets(rk::game::GameManager* manager, rk::fnd::Message& message) {
    if (manager != nullptr) manager->SendMessageToLayer(kScreenWidgetLayer, message);
}

}  // namespace

void SetReturnButtonInput(rk::game::GameManager* manager, bool on) {
    MsgObjReturnSetEnableInput enable(on);
    SendToScreenWidgets(manager, enable);
}

void ShowReturnButton(rk::game::GameManager* manager, bool on, bool playOffWhenHidden) {
    SetReturnButtonInput(manager, on);
    if (!on && playOffWhenHidden) {
        MsgObjReturnPlayOffAnim off(0);
        SendToScreenWidgets(manager, off);
    }
    MsgObjReturnSetVisible visible(on);
    SendToScreenWidgets(manager, visible);
}

void PressReturnButton(rk::game::GameManager* manager, bool withCue) {
    MsgObjReturnPlayAnim press(withCue);
    SendToScreenWidgets(manager, press);
}

void ChangeFooterLabel(rk::game::GameManager* manager, int32_t label) {
    MsgFooterChangeTextLabel change(FooterLabelChange{label, true});
    SendToScreenWidgets(manager, change);
}

uint32_t CurrentInputDevice(int32_t player) {
    return Input::IsInitialized() && Input::IsPlayerUsingKeyboard(player) ? kKeyboardDevice : kPadDevice;
}

bool ReadInputDeviceChange(const rk::fnd::Message& message, uint32_t* device) {
    if (message.GetId() != app::input::MsgChangeLastInputDevice::kId) return false;
    *device = static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice();
    return true;
}

}  // namespace app::ui::screen_widgets
