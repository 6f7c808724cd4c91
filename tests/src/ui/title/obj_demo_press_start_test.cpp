#include "src/ui/title/obj_demo_press_start.h"

#include <gtest/gtest.h>

#include "src/system/win/input_win.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace obj_demo_press_start_test {

class ObjDemoPressStartTest : public rk::ui::test::UiGameWorld {};

// The prompt follows the device in use: the keyboard shows its key, anything else the pad's
// button; other messages are not its own.
TEST_F(ObjDemoPressStartTest, TheDeviceMessageSwitchesTheShownInput) {
    auto* prompt = static_cast<ObjDemoPressStart*>(ObjDemoPressStart::Create(&heap_));
    game_->AddGameObject(prompt);
    EXPECT_EQ(prompt->GetShownKind(), 0u) << "no input layer: the pad's button";
    app::input::MsgChangeLastInputDevice keyboard(ObjDemoPressStart::kKeyboardDevice);
    EXPECT_TRUE(prompt->DispatchMessage(keyboard));
    EXPECT_EQ(prompt->GetShownKind(), ObjDemoPressStart::kKeyboardDevice);
    app::input::MsgChangeLastInputDevice pad(7);
    EXPECT_TRUE(prompt->DispatchMessage(pad));
    EXPECT_EQ(prompt->GetShownKind(), 0u);
    rk::fnd::Message other(1);
    EXPECT_FALSE(prompt->DispatchMessage(other));
}

}  // namespace obj_demo_press_start_test
}  // namespace app::ui
