#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/input/input_backend.h"
#include "platform/input/virtual_input_backend.h"

namespace {

using platform::input::PadResult;
using platform::input::PadState;
using platform::input::VirtualInputBackend;

TEST(VirtualInputBackendTest, PadScriptHandsOneStatePerFrameThenReleases) {
    VirtualInputBackend backend;
    backend.ConnectPad(1);
    EXPECT_TRUE(backend.ConsumeDeviceChange());
    EXPECT_FALSE(backend.ConsumeDeviceChange());
    PadState first;
    first.buttons = platform::input::kPadA;
    PadState second;
    second.buttons = platform::input::kPadB;
    backend.PlayPadScript(1, {first, second});
    PadState read;
    const uint16_t expected[] = {platform::input::kPadA, platform::input::kPadB, 0, 0};
    for (uint16_t buttons : expected) {
        backend.Update();
        ASSERT_EQ(backend.GetPadState(1, &read), PadResult::kOk);
        EXPECT_EQ(read.buttons, buttons);
    }
    EXPECT_TRUE(backend.IsPadScriptDone(1));
    EXPECT_EQ(backend.GetPadState(0, &read), PadResult::kNotConnected);
    EXPECT_EQ(backend.GetPadState(9, &read), PadResult::kNotConnected);
}

TEST(VirtualInputBackendTest, ServedPadsReportTheirIdsAndRawOnesOnlyAsJoysticks) {
    VirtualInputBackend backend;
    backend.ConnectPad(0, 0x054C, 0x09CC);
    platform::input::JoystickInfo raw;
    raw.instanceId = 9;
    raw.vendorId = 0x0F0D;
    raw.productId = 0x00C1;
    backend.AttachJoystick(raw);
    uint32_t ids[4];
    ASSERT_EQ(backend.EnumeratePadIds(ids, 4), 1u);
    EXPECT_EQ(ids[0], 0x09CC054Cu);
    platform::input::JoystickInfo infos[4];
    EXPECT_EQ(backend.EnumerateJoysticks(infos, 4), 2u);
    EXPECT_EQ(infos[1].instanceId, 9u);
}

TEST(VirtualInputBackendTest, DefaultBackendHasNothingAttached) {
    platform::input::InputBackend& backend = platform::input::GetBackend();
    PadState state;
    for (uint32_t slot = 0; slot < platform::input::kPadSlotCount; ++slot) {
        EXPECT_EQ(backend.GetPadState(slot, &state), PadResult::kNotConnected);
    }
    EXPECT_FALSE(platform::input::StartDeviceBackend());  // no window system, no devices
}

TEST(VirtualInputBackendTest, LayoutNameIsTheLanguageInEightUpperCaseHexDigits) {
    struct Case {
        uint16_t language;
        const char* name;
    };
    for (const Case& c : {Case{0x0000, "00000000"}, Case{0x0411, "00000411"}, Case{0xABCD, "0000ABCD"},
                          Case{0xFFFF, "0000FFFF"}}) {
        VirtualInputBackend backend;
        backend.SetKeyboardLanguageId(c.language);
        char name[9];
        std::fill(std::begin(name), std::end(name), 'x');
        backend.GetKeyboardLayoutName(name);
        EXPECT_STREQ(name, c.name) << c.language;
    }
}

}  // namespace
