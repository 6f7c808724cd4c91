#include <gtest/gtest.h>

#include <cmath>

#include "engine/hid/gamepad_xinput.h"
#include "engine/hid/known_controller.h"
#include "engine/hid/pointer_win32.h"
#include "tests/engine/hid/hid_test_support.h"

namespace {

using platform::input::PadState;
using rk::hid::Gamepad;
namespace code = rk::hid::pad_code;

struct StickCase {
    int16_t x;
    int16_t y;
    float expectedX;
    float expectedY;
    float right;  // 0x10015
    float up;     // 0x10012
};

class StickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickTest, DeadZoneCircleAndDirections) {
    const StickCase& c = GetParam();
    test::HidFixture hid;
    hid.backend.ConnectPad(0);
    hid.Frame();
    PadState state;
    state.thumbLX = c.x;
    state.thumbLY = c.y;
    hid.backend.SetPadState(0, state);
    hid.Frame();
    const Gamepad* pad = hid.manager->GetGamepad(0);
    EXPECT_NEAR(pad->GetAnalog(code::kLeftStickX), c.expectedX, 1e-3);
    EXPECT_NEAR(pad->GetAnalog(code::kLeftStickY), c.expectedY, 1e-3);
    EXPECT_EQ(pad->GetAnalog(code::kLeftStickRight), c.right);
    EXPECT_EQ(pad->GetAnalog(code::kLeftStickUp), c.up);
    EXPECT_EQ(pad->GetAnalog(code::kLeftStickLeft), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, StickTest,
                         ::testing::Values(StickCase{7848, 0, 0.0f, 0.0f, 0.0f, 0.0f},
                                           StickCase{32767, 32767, 0.7071f, 0.7071f, 0.0f, 0.0f},
                                           StickCase{32767, 0, 1.0f, 0.0f, 1.0f, 0.0f},
                                           StickCase{0, 32767, 0.0f, 1.0f, 0.0f, 1.0f}));

TEST(GamepadTest, SlotButtonsTriggersAndCodesOfOtherDevices) {
    test::HidFixture hid;
    hid.backend.ConnectPad(0);
    hid.Frame();
    PadState state;
    state.buttons = platform::input::kPadA | platform::input::kPadStart | platform::input::kPadDpadLeft;
    state.leftTrigger = 255;
    state.rightTrigger = 51;
    hid.backend.SetPadState(0, state);
    hid.Frame();
    const Gamepad* pad = hid.manager->GetGamepad(0);
    EXPECT_EQ(pad->GetAnalog(code::kFaceBottom), 1.0f);
    EXPECT_EQ(pad->GetAnalog(code::kStart), 1.0f);
    EXPECT_EQ(pad->GetAnalog(code::kDpadLeft), 1.0f);
    EXPECT_EQ(pad->GetAnalog(code::kFaceRight), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetAnalog(code::kLeftTrigger), 1.0f);
    EXPECT_FLOAT_EQ(pad->GetAnalog(code::kRightTrigger), 0.2f);
    EXPECT_EQ(pad->GetAnalog(0x20004), 0.0f);
    EXPECT_TRUE(pad->HasInput());
    EXPECT_EQ(pad->GetActiveCodes().size(), 5u);
}

TEST(GamepadTest, InputWithoutFocusSetsValuesButNotHasInput) {
    test::HidFixture hid;
    hid.backend.ConnectPad(0);
    hid.Frame();
    test::HidFixture::focused = false;
    PadState state;
    state.buttons = platform::input::kPadB;
    hid.backend.SetPadState(0, state);
    hid.Frame();
    EXPECT_EQ(hid.manager->GetGamepad(0)->GetAnalog(code::kFaceRight), 1.0f);
    EXPECT_FALSE(hid.manager->GetGamepad(0)->HasInput());
}

TEST(GamepadTest, TinyStickValuesAreNotActive) {
    test::HidFixture hid;
    hid.backend.ConnectPad(0);
    hid.Frame();
    hid.Frame();
    EXPECT_TRUE(hid.manager->GetGamepad(0)->GetActiveCodes().empty());
}

TEST(KnownControllerTest, UnknownProductFallsBackButApplyKeepsDefaults) {
    const rk::hid::ProductGuid unknown = rk::hid::MakeProductGuid(0x1234, 0x5678);
    EXPECT_STREQ(rk::hid::FindKnownController(unknown).name, "Unknown Controller");
    rk::hid::ControllerInfo info;
    info.SetDefaults();
    info.ApplyDevice(unknown);
    EXPECT_EQ(info.deadZone, 50);
    EXPECT_EQ(info.buttonCount, 12);

    info.ApplyDevice(rk::hid::MakeProductGuid(0x054C, 0x09CC));
    EXPECT_EQ(info.deadZone, 100);
    EXPECT_EQ(info.buttonCount, 12);
    EXPECT_EQ(info.buttons[0].button, 1u);
    EXPECT_EQ(info.buttons[0].code, code::kFaceBottom);
    info.ApplyDevice(rk::hid::MakeProductGuid(0x045E, 0x028E));
    EXPECT_EQ(info.buttonCount, 16);
    EXPECT_EQ(info.axisMap[4], -1);
}

struct HatCase {
    uint32_t hat;
    uint32_t pressedA;
    uint32_t pressedB;
};
class HatTest : public ::testing::TestWithParam<HatCase> {};

TEST_P(HatTest, SectorsPressTheirDirections) {
    const HatCase& c = GetParam();
    rk::hid::ControllerInfo info;
    info.SetDefaults();
    platform::input::JoystickState state;
    state.hats[0] = c.hat;
    float values[32] = {};
    info.ReadButtons(state, values);
    for (uint32_t direction = code::kDpadLeft; direction <= code::kDpadDown; ++direction) {
        const bool pressed = direction == c.pressedA || direction == c.pressedB;
        EXPECT_EQ(values[direction - 0x10000], pressed ? 1.0f : 0.0f) << std::hex << direction;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HatTest,
                         ::testing::Values(HatCase{0xFFFFFFFFu, 0, 0}, HatCase{36000, 0, 0},
                                           HatCase{4499, code::kDpadUp, 0},
                                           HatCase{4500, code::kDpadRight, code::kDpadUp},
                                           HatCase{18000, code::kDpadDown, 0},
                                           HatCase{35999, code::kDpadLeft, code::kDpadUp}));

TEST(KnownControllerTest, UnmappedAxesReadZero) {
    rk::hid::ControllerInfo info;
    info.SetDefaults();
    const int32_t axes[8] = {100, 200, 300, 400, 500, 600, 700, 800};
    EXPECT_EQ(info.ReadAxis(axes, 3), 600);
    info.axisMap[0] = 8;
    EXPECT_EQ(info.ReadAxis(axes, 0), 0);
    EXPECT_EQ(info.ReadAxis(axes, 4), 0);
}

TEST(GamepadTest, RawControllerIsReadThroughItsMapping) {
    test::HidFixture hid;
    platform::input::JoystickInfo info;
    info.instanceId = 77;
    info.vendorId = 0x054C;
    info.productId = 0x09CC;
    hid.backend.AttachJoystick(info);
    hid.Frame();
    auto* pad = static_cast<rk::hid::GamepadXInput*>(hid.manager->GetGamepad(0));
    ASSERT_TRUE(pad->HasDirectInputDevice());
    EXPECT_EQ(pad->GetControllerRecord().kind, rk::hid::ControllerKind::kSymbolFacePad);
    platform::input::JoystickState state;
    state.buttons[1] = 0x80;
    state.axes[0] = 1000;  // full right
    state.axes[1] = -1000; // full up (raw Y grows downwards)
    state.axes[3] = -1000; // left trigger released
    hid.backend.SetJoystickState(77, state);
    hid.Frame();
    EXPECT_TRUE(pad->IsConnected());
    EXPECT_EQ(pad->GetAnalog(code::kFaceBottom), 1.0f);
    EXPECT_GT(pad->GetAnalog(code::kLeftStickX), 0.7f);
    EXPECT_GT(pad->GetAnalog(code::kLeftStickY), 0.7f);
    EXPECT_FLOAT_EQ(pad->GetAnalog(code::kLeftTrigger), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetAnalog(code::kRightTrigger), 0.5f);
}

TEST(GamepadTest, MotorsTakeLevelsOnlyWhileTargeted) {
    test::HidFixture hid;
    hid.backend.ConnectPad(0);
    hid.Frame();
    auto* motors = static_cast<rk::hid::Vibration*>(
        hid.manager->GetGamepad(0)->FindFeature(rk::hid::device_types::Vibration()));
    const float levels[4] = {0.5f, 1.0f, 0.0f, 0.0f};
    motors->SetMotorLevels(levels);
    EXPECT_EQ(hid.backend.GetRumble(0).lowFrequency, 32767);
    EXPECT_EQ(hid.backend.GetRumble(0).highFrequency, 65535);
    motors->SetPaused(true);
    EXPECT_EQ(hid.backend.GetRumble(0).highFrequency, 0);
    motors->SetPaused(false);
    EXPECT_EQ(hid.backend.GetRumble(0).highFrequency, 65535);
    const uint32_t sends = hid.backend.GetRumble(1).sends;
    static_cast<rk::hid::Vibration*>(hid.manager->GetGamepad(1)->FindFeature(rk::hid::device_types::Vibration()))
        ->SetMotorLevels(levels);
    EXPECT_EQ(hid.backend.GetRumble(1).sends, sends);
}

// A raw controller that can push back takes the pad's motor levels as its force; one that
// cannot gets nothing, and a detached one is released.
TEST(GamepadTest, RawControllersWithForceFeedbackTakeTheMotorLevels) {
    for (const bool forceFeedback : {true, false}) {
        test::HidFixture hid;
        platform::input::JoystickInfo info;
        info.instanceId = 78;
        info.vendorId = 0x054C;
        info.productId = 0x09CC;
        hid.backend.AttachJoystick(info, forceFeedback);
        hid.Frame();
        auto* pad = static_cast<rk::hid::GamepadXInput*>(hid.manager->GetGamepad(0));
        ASSERT_TRUE(pad->HasDirectInputDevice());
        auto* motors = static_cast<rk::hid::Vibration*>(pad->FindFeature(rk::hid::device_types::Vibration()));
        const float levels[4] = {0.5f, 1.0f, 0.0f, 0.0f};
        motors->SetMotorLevels(levels);
        const platform::input::VirtualInputBackend::Rumble force = hid.backend.GetJoystickForce(78);
        EXPECT_EQ(force.sends, forceFeedback ? 1u : 0u);
        EXPECT_EQ(force.lowFrequency, forceFeedback ? 32767 : 0);
        EXPECT_EQ(force.highFrequency, forceFeedback ? 65535 : 0);
        motors->SetPaused(true);
        EXPECT_EQ(hid.backend.GetJoystickForce(78).highFrequency, 0);
        motors->SetPaused(false);
        EXPECT_EQ(hid.backend.GetJoystickForce(78).highFrequency, forceFeedback ? 65535 : 0);
        pad->SetDirectInputDevice(0);
        EXPECT_EQ(hid.backend.GetJoystickForce(78).highFrequency, 0);
        const uint32_t sends = hid.backend.GetJoystickForce(78).sends;
        motors->SetMotorLevels(levels);
        EXPECT_EQ(hid.backend.GetJoystickForce(78).sends, sends);
    }
}

TEST(GamepadTest, PointerFollowsTheLeftButtonOnPadZeroOnly) {
    test::HidFixture hid;
    hid.Frame();
    hid.backend.SetCursorPos(300, 200);
    hid.backend.SetMouseButton(0, true);
    hid.Frame();
    const rk::hid::DeviceVector point = hid.manager->GetGamepad(0)->GetVector(rk::hid::PointerWin32::kPointCode);
    EXPECT_EQ(point.x, 300.0f);
    EXPECT_EQ(point.y, 200.0f);
    EXPECT_EQ(hid.manager->GetGamepad(1)->GetVector(rk::hid::PointerWin32::kPointCode).x, 0.0f);
    hid.backend.SetMouseButton(0, false);
    hid.Frame();
    EXPECT_EQ(hid.manager->GetGamepad(0)->GetVector(rk::hid::PointerWin32::kPointCode).x, 0.0f);
}

}  // namespace
