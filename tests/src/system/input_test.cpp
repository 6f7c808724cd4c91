#include <gtest/gtest.h>

#include <vector>

#include "platform/input/dik_key.h"
#include "tests/src/system/input_test_support.h"

namespace {

using platform::input::PadState;
namespace button = Input::button;

PadState Buttons(uint16_t buttons) {
    PadState state;
    state.buttons = buttons;
    return state;
}

TEST(AppInputTest, HeldButtonRepeatsAfterTwelveFramesThenEveryFour) {
    test::AppInputFixture input;
    input.hid.backend.SetPadState(1, Buttons(platform::input::kPadA));
    std::vector<int> repeats;
    for (int frame = 0; frame < 25; ++frame) {
        input.Frame();
        EXPECT_TRUE(Input::IsHold(1, button::kDecide));
        EXPECT_EQ(Input::IsTrigger(1, button::kDecide), frame == 0);
        if (Input::IsRepeat(1, button::kDecide)) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 12, 16, 20, 24}));
    input.hid.backend.SetPadState(1, PadState{});
    input.Frame();
    EXPECT_EQ(input.Pf().GetRelease(1), button::kDecide);
    EXPECT_EQ(Input::GetInstance()->GetRelease(4), 0u);
}

TEST(AppInputTest, ChangedRepeatParametersTakeEffect) {
    test::AppInputFixture input;
    Input::GetInstance()->SetPlayerRepeat(1, 1, 2);
    input.hid.backend.SetPadState(1, Buttons(platform::input::kPadB));
    std::vector<int> repeats;
    for (int frame = 0; frame < 6; ++frame) {
        input.Frame();
        if (Input::IsRepeat(1, button::kCancel)) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 1, 3, 5}));
}

TEST(AppInputTest, DpadAndStickTogetherGiveOneBitAndBothSources) {
    test::AppInputFixture input;
    PadState state = Buttons(platform::input::kPadDpadLeft);
    state.thumbLX = -32767;
    input.hid.backend.SetPadState(1, state);
    input.Frame();
    EXPECT_EQ(Input::GetHold(1), button::kLeft);
    EXPECT_EQ(Input::GetDirectionBits(1), Input::kSourceDpad | Input::kSourceLeftStick);
}

TEST(AppInputTest, TriggersCountOnlyAboveHalf) {
    test::AppInputFixture input;
    PadState state;
    state.leftTrigger = 127;  // 0.498
    state.rightTrigger = 128; // 0.502
    input.hid.backend.SetPadState(1, state);
    input.Frame();
    EXPECT_EQ(Input::GetHold(1), button::kRightTrigger);
}

TEST(AppInputTest, VibrateDrivesARawControllersForceFeedback) {
    test::AppInputFixture input("", 0);
    platform::input::JoystickInfo info;
    info.instanceId = 91;
    info.vendorId = 0x054C;
    info.productId = 0x09CC;
    input.hid.backend.AttachJoystick(info, true);
    input.hid.manager->RequestRescan();
    for (int frame = 0; frame < 61; ++frame) input.Frame();
    ASSERT_EQ(input.hid.backend.GetJoystickForce(91).sends, 0u);
    Input::Vibrate(0, 3);
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetJoystickForce(91).lowFrequency, 257);
    EXPECT_EQ(input.hid.backend.GetJoystickForce(91).highFrequency, 65535);
    input.Frame();
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetJoystickForce(91).highFrequency, 0);
    EXPECT_EQ(input.hid.backend.GetJoystickForce(91).sends, 3u);
}

TEST(AppInputTest, VibrateRunsItsFramesAndThenStopsTheMotors) {
    test::AppInputFixture input;
    const uint32_t before = input.hid.backend.GetRumble(0).sends;
    Input::Vibrate(0, 30);
    for (int frame = 0; frame < 29; ++frame) {
        input.Frame();
        EXPECT_EQ(input.hid.backend.GetRumble(0).lowFrequency, 257);
        EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 65535);
    }
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 0);
    EXPECT_EQ(input.hid.backend.GetRumble(0).sends, before + 30);
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).sends, before + 30);
}

TEST(AppInputTest, InactiveWindowKeepsThePadWords) {
    test::AppInputFixture input;
    input.hid.backend.SetPadState(1, Buttons(platform::input::kPadY));
    input.Frame();
    input.Pf().SetWindowActive(false);
    input.hid.backend.SetPadState(1, PadState{});
    input.Frame();
    input.Frame();
    EXPECT_EQ(Input::GetHold(1), button::kFaceTop);
    input.Pf().SetWindowActive(true);
    input.Frame();
    EXPECT_EQ(Input::GetHold(1), 0u);
}

TEST(AppInputTest, FreeFunctionsAnswerSafelyWithoutAnInstance) {
    ASSERT_FALSE(Input::IsInitialized());
    EXPECT_TRUE(Input::IsDecideOnRightButton());
    EXPECT_FALSE(Input::IsKeyboardOnly());
    EXPECT_EQ(Input::GetKeyboardLanguage(), 8);
    std::string name;
    EXPECT_FALSE(Input::GetFixedKeyName(&name, 0));
    Input::AddMenuShortcut(3);
    test::AppInputFixture input;
    EXPECT_FALSE(Input::IsDecideOnRightButton());
}

}  // namespace
