#pragma once
#include <cstdint>

namespace rk::fnd {
class Message;
}
namespace rk::game {
class GameManager;
}

// What every out-game screen says to the widgets it shares with the others: the return
// button and the help footer live on the menus' object layer and hear the screen by message,
// and the prompts of both follow the input device last used. A screen calls these instead of
// writing the messages itself:
//
//  - the return button: `SetReturnButtonInput` when the screen starts or stops taking input,
//    `ShowReturnButton` when it shows or hides the button, `PressReturnButton` when it takes
//    back; the button's tap comes back to the layer as `MsgObjReturnTellButtonWasTouched`;
//  - the footer: `ChangeFooterLabel` when what the buttons do changes; a tapped button name of
//    the footer reaches the screen's `ObjFooterTouchListener` as a `FooterButton` code;
//  - the device: `CurrentInputDevice` when the screen is built and `ReadInputDeviceChange` in
//    its `DispatchMessage`, to show the pad's or the keyboard's prompts.
//
// Every call with a null manager does nothing.
namespace app::ui::screen_widgets {

// The return button.
void SetReturnButtonInput(rk::game::GameManager* manager, bool on);
// Shown and taking taps, or hidden and not; a hidden button plays its "off" first when asked.
void ShowReturnButton(rk::game::GameManager* manager, bool on, bool playOffWhenHidden);
// Its "press", with the cancel cue when `withCue`.
void PressReturnButton(rk::game::GameManager* manager, bool withCue);

// The footer's operation guide label (the footer's own numbering); the text follows the device.
void ChangeFooterLabel(rk::game::GameManager* manager, int32_t label);
// The codes of the footer's tapped button names as screens take them.
enum FooterButton : uint32_t {
    kFooterBack = 0,
    kFooterDecide = 1,
    kFooterVoiceChange = 4,
    kFooterRandom = 5,
    kFooterStart = 6,
    kFooterHint = 11,
};

// The input device a player's prompts are drawn for: the pad, or the keyboard (with the
// mouse). Without an input layer, the pad.
enum InputDevice : uint32_t { kPadDevice = 0, kKeyboardDevice = 1 };
[[nodiscard]] uint32_t CurrentInputDevice(int32_t player);
// The device of a change of the last input device, as the message carries it; false for any
// other message.
[[nodiscard]] bool ReadInputDeviceChange(const rk::fnd::Message& message, uint32_t* device);

}  // namespace app::ui::screen_widgets
