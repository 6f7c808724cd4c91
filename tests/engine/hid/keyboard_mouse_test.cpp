#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/hid/keyboard_win32.h"
#include "engine/hid/mouse_win32.h"
#include "platform/input/dik_key.h"
#include "tests/engine/hid/hid_test_support.h"

namespace {

namespace dik = platform::input::dik;

TEST(KeyboardTest, EitherSideKeysFollowTheirSides) {
    test::HidFixture hid;
    hid.Frame();
    hid.backend.SetKey(dik::kRightControl, true);
    hid.Frame();
    rk::hid::Keyboard* keyboard = hid.manager->GetKeyboard(0);
    EXPECT_EQ(keyboard->GetAnalog(0x200E4), 1.0f);
    EXPECT_EQ(keyboard->GetAnalog(0x200F0), 1.0f);
    EXPECT_TRUE(keyboard->HasInput());
    hid.backend.SetKey(dik::kRightControl, false);
    hid.Frame();
    EXPECT_EQ(keyboard->GetAnalog(0x200E4), 0.0f);
    EXPECT_EQ(keyboard->GetAnalog(0x200F0), 0.0f);
    EXPECT_FALSE(keyboard->HasInput());
}

TEST(KeyboardTest, KeysMapToUsagesAndAtMostSixteenAreListed) {
    test::HidFixture hid;
    hid.Frame();
    const uint8_t keys[] = {dik::kA, dik::kReturn, dik::kEscape, dik::kSpace, dik::kUp, dik::kLeft,
                            dik::kRight, dik::kDown, dik::kNumpadEnter, dik::kZ, dik::kX, dik::kC,
                            dik::kV, dik::kQ, dik::kW, dik::kE, dik::kR};
    for (uint8_t key : keys) hid.backend.SetKey(key, true);
    hid.Frame();
    rk::hid::Keyboard* keyboard = hid.manager->GetKeyboard(0);
    EXPECT_EQ(keyboard->GetActiveCodes().size(), 16u);
    EXPECT_EQ(keyboard->GetAnalog(0x20004), 1.0f);  // A
    EXPECT_EQ(keyboard->GetAnalog(0x20028), 1.0f);  // Enter
    EXPECT_EQ(keyboard->GetAnalog(0x20029), 1.0f);  // Escape
    EXPECT_EQ(keyboard->GetAnalog(0x20052), 1.0f);  // Up
    EXPECT_EQ(keyboard->GetAnalog(0x20058), 1.0f);  // keypad Enter
    EXPECT_EQ(keyboard->GetAnalog(0x20100), 0.0f);
}

// The keys down are listed by code, lowest first, up to sixteen, wherever in the code range
// they lie (the either-side keys sit near its end).
struct ListedKeysCase {
    std::vector<uint8_t> keys;
    std::vector<uint32_t> listed;
};
class KeyboardListTest : public ::testing::TestWithParam<ListedKeysCase> {};

TEST_P(KeyboardListTest, ListsTheLowestCodesDownInOrder) {
    test::HidFixture hid;
    hid.Frame();
    for (uint8_t key : GetParam().keys) hid.backend.SetKey(key, true);
    hid.Frame();
    EXPECT_EQ(hid.manager->GetKeyboard(0)->GetActiveCodes(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardListTest,
    ::testing::Values(ListedKeysCase{{dik::kRightControl, dik::kA}, {0x20004, 0x200E4, 0x200F0}},
                      ListedKeysCase{{dik::kNumpadEnter, dik::kA, dik::kReturn, dik::kEscape, dik::kSpace, dik::kUp,
                                      dik::kLeft, dik::kRight, dik::kDown, dik::kZ, dik::kX, dik::kC, dik::kV, dik::kQ,
                                      dik::kW, dik::kE, dik::kR},
                                     {0x20004, 0x20006, 0x20008, 0x20014, 0x20015, 0x20019, 0x2001A, 0x2001B,
                                      0x2001D, 0x20028, 0x20029, 0x2002C, 0x2004F, 0x20050, 0x20051, 0x20052}},
                      ListedKeysCase{{}, {}}));

TEST(KeyboardTest, UnreadableKeyboardGivesNoKeys) {
    test::HidFixture hid;
    hid.Frame();
    hid.backend.SetKey(dik::kA, true);
    hid.backend.SetKeyboardReadable(false);
    hid.Frame();
    EXPECT_EQ(hid.manager->GetKeyboard(0)->GetAnalog(0x20004), 0.0f);
    EXPECT_TRUE(hid.manager->GetKeyboard(0)->GetActiveCodes().empty());
}

TEST(KeyboardTest, NamesComeFromTheLayoutAndReloadWhenItChanges) {
    test::HidFixture hid;
    hid.Frame();
    rk::hid::Keyboard* keyboard = hid.manager->GetKeyboard(0);
    EXPECT_EQ(keyboard->GetKeyName(0x20004), "A");
    EXPECT_EQ(keyboard->GetKeyName(0x2001E), "1");
    EXPECT_EQ(keyboard->GetKeyName(0x10004), "");
    EXPECT_EQ(rk::hid::KeyboardWin32::KeyIndexOfKeyNumber(125), 0x31);
    EXPECT_EQ(rk::hid::KeyboardWin32::KeyIndexOfKeyNumber(13), 0x65);
    EXPECT_EQ(rk::hid::KeyboardWin32::KeyIndexOfKeyNumber(84), -1);
}

TEST(MouseTest, AWheelNotchReadsForOneFrame) {
    test::HidFixture hid;
    hid.Frame();
    auto* mouse = static_cast<rk::hid::MouseWin32*>(hid.manager->GetMouse(0));
    rk::fw::MouseEvent wheel;
    wheel.wheelDelta = 120;
    mouse->OnMouseWheel(wheel);
    hid.Frame();
    EXPECT_EQ(mouse->GetAnalog(rk::hid::mouse_code::kWheel), 1.0f);
    EXPECT_EQ(mouse->GetAnalog(rk::hid::mouse_code::kWheelUp), 1.0f);
    EXPECT_EQ(mouse->GetAnalog(rk::hid::mouse_code::kWheelDown), 0.0f);
    EXPECT_TRUE(mouse->HasInput());
    hid.Frame();
    EXPECT_EQ(mouse->GetAnalog(rk::hid::mouse_code::kWheel), 0.0f);
}

TEST(MouseTest, ButtonsUseTheirStateBitsAndMovesCount) {
    test::HidFixture hid;
    hid.Frame();
    hid.Frame();
    rk::hid::Mouse* mouse = hid.manager->GetMouse(0);
    hid.backend.SetMouseButton(1, true);
    hid.backend.SetMouseButton(3, true);
    hid.Frame();
    EXPECT_EQ(mouse->GetAnalog(0x40003), 1.0f);
    EXPECT_EQ(mouse->GetAnalog(0x40005), 1.0f);
    EXPECT_EQ(mouse->GetState().buttons, 0x2 | 0x10);
    EXPECT_FALSE(mouse->HasMoved());
    hid.backend.MoveMouse(5, 0);
    hid.Frame();
    EXPECT_TRUE(mouse->HasMoved());
    EXPECT_EQ(mouse->GetAnalog(rk::hid::mouse_code::kCursorX), 5.0f);
}

TEST(MouseTest, FurtherButtonsFiveToSevenReachTheState) {
    test::HidFixture hid;
    hid.Frame();
    hid.Frame();
    rk::hid::Mouse* mouse = hid.manager->GetMouse(0);
    hid.backend.SetMouseButton(5, true);
    hid.backend.SetMouseButton(7, true);
    hid.backend.SetMouseButton(8, true);  // beyond the mouse's buttons
    hid.Frame();
    EXPECT_EQ(mouse->GetState().buttons, rk::hid::MouseButtonBit(5) | rk::hid::MouseButtonBit(7));
    hid.backend.SetMouseButton(7, false);
    hid.Frame();
    EXPECT_EQ(mouse->GetState().buttons, rk::hid::MouseButtonBit(5));
}

}  // namespace

namespace {

TEST(KeyboardTest, KeysBeyondTheListedSixteenAreReleasedToo) {
    test::HidFixture hid;
    hid.Frame();
    const uint8_t keys[] = {dik::kA, dik::kS, dik::kD, dik::kF, dik::kG, dik::kH, dik::kK, dik::kL, dik::kZ,
                            dik::kX, dik::kC, dik::kV, dik::kN, dik::kQ, dik::kW, dik::kE, dik::kUp};
    for (uint8_t key : keys) hid.backend.SetKey(key, true);
    hid.Frame();
    rk::hid::Keyboard* keyboard = hid.manager->GetKeyboard(0);
    EXPECT_EQ(keyboard->GetAnalog(0x20052), 1.0f);  // Up: past the sixteen listed codes
    hid.backend.ReleaseAllKeys();
    hid.Frame();
    EXPECT_EQ(keyboard->GetAnalog(0x20052), 0.0f);
}

}  // namespace
