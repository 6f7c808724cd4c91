#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/framework/game/input_manager.h"
#include "platform/input/dik_key.h"
#include "src/game/state/game_state.h"
#include "src/game/param/input_param.h"
#include "tests/src/system/input_test_support.h"
#include "tests/support/counting_allocator.h"

namespace {

using platform::input::PadState;
namespace button = Input::button;
namespace dik = platform::input::dik;

class KeyboardInputTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::Reset(); }
    void TearDown() override { GameState::Reset(); }
    void Keys(test::AppInputFixture& input, std::initializer_list<uint8_t> keys) {
        input.hid.backend.ReleaseAllKeys();
        for (uint8_t key : keys) input.hid.backend.SetKey(key, true);
        input.Frame();
    }
};

TEST_F(KeyboardInputTest, PlayerZeroMergesKeyboardAndTheFirstPad) {
    test::AppInputFixture input;
    PadState left;
    left.buttons = platform::input::kPadDpadLeft;
    input.hid.backend.SetPadState(0, left);
    Keys(input, {dik::kReturn});
    EXPECT_EQ(Input::GetHold(0), button::kDecide | button::kLeft);
    EXPECT_EQ(Input::GetHold(1), 0u);
}

struct MenuKeyCase {
    std::vector<uint8_t> keys;
    uint32_t word;
};
class MenuKeyTest : public KeyboardInputTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, KeysGiveMenuBits) {
    test::AppInputFixture input("", 0);
    input.hid.backend.ReleaseAllKeys();
    for (uint8_t key : GetParam().keys) input.hid.backend.SetKey(key, true);
    input.Frame();
    EXPECT_EQ(input.Pf().GetKeyboardWord(), GetParam().word);
    EXPECT_EQ(Input::GetHold(0), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeyTest,
    ::testing::Values(MenuKeyCase{{dik::kLeftAlt, dik::kReturn}, 0},
                      MenuKeyCase{{dik::kLeftAlt, dik::kNumpadEnter}, button::kStart},
                      MenuKeyCase{{dik::kNumpadEnter}, button::kStart | button::kDecide},
                      MenuKeyCase{{dik::kNumpad8, dik::kRight}, button::kUp | button::kRight},
                      MenuKeyCase{{dik::kEscape}, button::kCancel}));

TEST_F(KeyboardInputTest, MenuShortcutsAddTheFirstMatchingEntry) {
    test::AppInputFixture input("", 0);
    Input::AddMenuShortcut(4);   // V gives the top face bit
    Input::AddMenuShortcut(4);
    Input::AddMenuShortcut(14);  // G gives the top face bit too
    Keys(input, {dik::kV});
    EXPECT_EQ(Input::GetHold(0), button::kFaceTop);
    Input::ClearMenuShortcuts();
    Keys(input, {dik::kV});
    EXPECT_EQ(Input::GetHold(0), 0u);
}

struct MatchKeyCase {
    std::vector<uint8_t> keys;
    int32_t gameKind;
    uint8_t operation;
    uint32_t word;
};
class MatchKeyTest : public KeyboardInputTest, public ::testing::WithParamInterface<MatchKeyCase> {};

TEST_P(MatchKeyTest, KeySetGivesTheOperationByte) {
    const MatchKeyCase& c = GetParam();
    GetGameState()->gameKind = c.gameKind;
    test::AppInputFixture input("", 0);
    Input::SetInputMode(1);
    input.hid.backend.ReleaseAllKeys();
    for (uint8_t key : c.keys) input.hid.backend.SetKey(key, true);
    input.Frame();
    EXPECT_EQ(input.Pf().GetKeyboardOperation(0), c.operation);
    EXPECT_EQ(input.Pf().GetKeyboardOperation(1), 0);
    EXPECT_EQ(input.Pf().GetKeyboardWord(), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatchKeyTest,
    ::testing::Values(MatchKeyCase{{dik::kLeft}, 0, 0x01, 0},
                      MatchKeyCase{{dik::kNumpad6, dik::kSpace}, 0, 0x06, 0},
                      MatchKeyCase{{dik::kRightControl}, 0, 0x10, 0},  // counts as left Control
                      MatchKeyCase{{dik::kRightShift}, 0, 0x40, 0},
                      MatchKeyCase{{dik::kEscape}, 0, 0x00, button::kStart},
                      MatchKeyCase{{dik::kA, dik::kD}, 0, 0x00, 0},
                      MatchKeyCase{{dik::kA, dik::kD}, 5, 0xA0, 0},
                      MatchKeyCase{{dik::kS, dik::kLeft}, 6, 0x91, 0}));

TEST_F(KeyboardInputTest, KeySetIndexFromTheFileIsClamped) {
    test::AppInputFixture input(
        "<InputConfig Mode=\"2000000000\"><Left B0=\"30\" B1=\"0\" B2=\"0\"/></InputConfig>\n",
        0);
    Input::SetInputMode(1);
    Keys(input, {dik::kA});
    EXPECT_EQ(input.Pf().GetKeyboardOperation(0), 0x01);  // the custom set: A moves left
    EXPECT_EQ(Input::GetFirstAssignedKey(0), 0);
}

// A button code handed over (a footer tap) is pressed on the next frame as its key would be;
// codes without bits, or past the table, press nothing.
TEST_F(KeyboardInputTest, AppliedKeyFlagsPressTheCodesButtonsForOneFrame) {
    test::AppInputFixture input("", 0);
    struct Case {
        uint32_t code;
        uint32_t buttons;
    };
    for (const Case c : {Case{6, button::kStart}, Case{0, button::kCancel}, Case{41, 0}, Case{99, 0}}) {
        Input::ApplyKeyFlags(c.code);
        input.Frame();
        EXPECT_EQ(Input::GetHold(0), c.buttons) << c.code;
        input.Frame();
        EXPECT_EQ(Input::GetHold(0), 0u) << c.code;
    }
}

TEST_F(KeyboardInputTest, PadAssignmentTakesConnectedPadsInOrder) {
    test::AppInputFixture input("", 0);
    EXPECT_EQ(Input::GetUserCountPlusOne(), 1u);
    input.hid.backend.ConnectPad(1);
    input.hid.backend.ConnectPad(3);
    input.hid.manager->RequestRescan();
    for (int frame = 0; frame < 61; ++frame) input.Frame();
    ASSERT_EQ(input.Pf().GetConnectedPadCount(), 2u);
    EXPECT_EQ(Input::GetUserCountPlusOne(), 3u);
    // The two pads were found in slot order and took pads 0 and 1.
    input.Pf().SetPadAssignMode(1, 0);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(0), Input::InputPf::kKeyboardPlayer);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(1), 0u);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(2), 1u);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(3), 8u);
    EXPECT_EQ(Input::GetHold(3), 0u);
    EXPECT_TRUE(input.Pf().IsPlayerFree(0));
    EXPECT_FALSE(input.Pf().IsPlayerFree(1)) << "a slot with a pad is taken";
    input.Pf().SetPadAssignMode(1, 1);
    EXPECT_FALSE(input.Pf().IsPlayerFree(0));
    EXPECT_TRUE(input.Pf().IsPlayerFree(1));
    input.Pf().SetPadAssignMode(0, 0);
    EXPECT_TRUE(input.Pf().IsPlayerFree(0));
    EXPECT_FALSE(input.Pf().IsPlayerFree(1)) << "outside pad assignment only slot 0 is free";
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(1), 0u);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(3), 2u);
    // The menus' form puts nobody on the keyboard: every player takes the next pad.
    Input::InputPf::SetPadAssignModeEx(&input.Pf(), 1);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(0), 0u);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(1), 1u);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(2), 7u) << "no third pad";
    Input::InputPf::SetPadAssignModeEx(&input.Pf(), 0);
    EXPECT_EQ(input.Pf().GetPlayerMapEntry(3), 2u);
    Input::InputPf::SetPadAssignModeEx(nullptr, 1);
}

// The first pad the input manager counts active; none without players or a manager.
TEST(FirstActivePadTest, SkipsInactivePadsAndAnswersNoneWithoutAny) {
    test_support::CountingAllocator allocator;
    EXPECT_EQ(FindFirstActivePad(nullptr), kNoActivePad);
    auto* manager = new (&allocator) rk::game::InputManager(&allocator);
    manager->AddRef();
    EXPECT_EQ(FindFirstActivePad(manager), kNoActivePad);
    manager->SetInputMaps({4, 4, nullptr});
    manager->OnAddedToGame();
    EXPECT_EQ(FindFirstActivePad(manager), 0);
    manager->SetPlayerActive(0, false);
    manager->SetPlayerActive(1, false);
    EXPECT_EQ(FindFirstActivePad(manager), 2);
    for (int32_t pad = 2; pad < 4; ++pad) manager->SetPlayerActive(pad, false);
    EXPECT_EQ(FindFirstActivePad(manager), kNoActivePad);
    manager->OnRemovedFromGame();
    manager->Release();
}

TEST_F(KeyboardInputTest, KeyboardUseSwitchesTheLastDeviceAndAPadSwitchesBack) {
    test::AppInputFixture input;
    Keys(input, {dik::kDown});
    EXPECT_TRUE(Input::GetLastInputDevice());
    EXPECT_TRUE(Input::IsKeyboardOnly());
    EXPECT_TRUE(Input::IsPlayerUsingKeyboard(0));
    Keys(input, {});
    PadState decide;
    decide.buttons = platform::input::kPadA;
    input.hid.backend.SetPadState(0, decide);
    input.Frame();
    EXPECT_FALSE(Input::GetLastInputDevice());
    EXPECT_FALSE(Input::IsKeyboardOnly());
}

// Notes every device change it hears; may take another listener out when it is told.
class DeviceListener final : public Input::InputListener {
public:
    void OnInputEvent(const Input::InputDeviceEvent& event) override {
        heard.push_back({event.previousKind, event.kind, event.player});
        if (removeOnEvent != nullptr) Input::RemoveInputListener(removeOnEvent);
    }
    struct Heard {
        uint32_t previousKind;
        uint32_t kind;
        uint32_t player;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    Input::InputListener* removeOnEvent = nullptr;
};

// Listeners hear each change of the last-used device once, with the kinds before and after,
// from their registration to their removal, even when one of them takes another out while
// the change is told.
TEST_F(KeyboardInputTest, ListenersHearEachDeviceChangeWhileRegistered) {
    test::AppInputFixture input;
    DeviceListener first;
    DeviceListener second;
    DeviceListener late;
    Input::AddInputListener(&first);
    Input::AddInputListener(&first);
    Input::AddInputListener(&second);
    Keys(input, {dik::kDown});
    Keys(input, {dik::kUp});
    using Heard = DeviceListener::Heard;
    EXPECT_EQ(first.heard, (std::vector<Heard>{{0, 1, 0}}));
    EXPECT_EQ(second.heard, first.heard);

    Keys(input, {});
    Input::AddInputListener(&late);
    first.removeOnEvent = &second;
    PadState decide;
    decide.buttons = platform::input::kPadA;
    input.hid.backend.SetPadState(0, decide);
    input.Frame();
    EXPECT_EQ(first.heard, (std::vector<Heard>{{0, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(late.heard, (std::vector<Heard>{{1, 0, 0}}));
    EXPECT_EQ(second.heard.size(), 1u) << "taken out by the first before its turn came";

    Input::RemoveInputListener(&first);
    Input::RemoveInputListener(&late);
    input.hid.backend.SetPadState(0, {});
    input.Frame();
    Keys(input, {dik::kDown});
    EXPECT_EQ(first.heard.size(), 2u);
    EXPECT_EQ(late.heard.size(), 1u);
}

// A key pressed and let go between two frames is pressed for the frame after it and let go on
// the one after that, as a key held across the frame is; a key read up on both frames is
// never pressed.
TEST_F(KeyboardInputTest, AKeyTappedBetweenTwoFramesIsPressedOnce) {
    test::AppInputFixture input;
    input.Frame();
    input.hid.backend.SetKey(dik::kRight, true);
    input.hid.backend.SetKey(dik::kRight, false);
    input.Frame();
    EXPECT_EQ(Input::GetTrigger(0), button::kRight);
    EXPECT_EQ(Input::GetHold(0), button::kRight);
    input.Frame();
    EXPECT_EQ(Input::GetTrigger(0), 0u);
    EXPECT_EQ(Input::GetHold(0), 0u);
    input.Frame();
    EXPECT_EQ(Input::GetTrigger(0), 0u);
}

// Before anything is used, the device in use is the one there is: with no pad connected the
// keyboard (and the screens hear so), and a pad plugged in before any key takes the place
// back; once a key was used, a pad arriving changes nothing until it is used itself.
TEST_F(KeyboardInputTest, WithoutAConnectedPadTheKeyboardIsTheDeviceInUse) {
    const auto plugPad = [](test::AppInputFixture& input) {
        input.hid.backend.ConnectPad(0);
        input.hid.manager->RequestRescan();
        for (int frame = 0; frame < 61 && input.Pf().GetConnectedPadCount() == 0; ++frame) input.Frame();
        input.Frame();
        return input.Pf().GetConnectedPadCount() == 1;
    };
    {
        test::AppInputFixture withPad("", 1);
        withPad.Frame();
        EXPECT_FALSE(Input::IsPlayerUsingKeyboard(0));
    }
    {
        test::AppInputFixture input("", 0);
        DeviceListener screens;
        Input::AddInputListener(&screens);
        input.Frame();
        EXPECT_TRUE(Input::IsPlayerUsingKeyboard(0));
        EXPECT_TRUE(Input::IsKeyboardOnly()) << "the keyboard, not the mouse, until the mouse moves";
        EXPECT_EQ(screens.heard, (std::vector<DeviceListener::Heard>{{0, 1, 0}}));
        ASSERT_TRUE(plugPad(input));
        EXPECT_FALSE(Input::IsPlayerUsingKeyboard(0)) << "the pad came before any key";
        Input::RemoveInputListener(&screens);
    }
    test::AppInputFixture typed("", 0);
    Keys(typed, {dik::kDown});
    Keys(typed, {});
    ASSERT_TRUE(plugPad(typed));
    EXPECT_TRUE(Input::IsPlayerUsingKeyboard(0)) << "the keyboard was used: it stays until the pad is";
}

TEST(InputListenerWithoutInstance, RegistrationIsSafeAndHearsNothing) {
    ASSERT_FALSE(Input::IsInitialized());
    DeviceListener listener;
    Input::AddInputListener(&listener);
    Input::RemoveInputListener(&listener);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(KeyboardInputTest, CustomKeysAreAssignedOnceAndCapturedAsLeftHandKeys) {
    test::AppInputFixture input("", 0);
    input.Pf().AssignCustomKey(dik::kSpace, 2, 0);
    input.Pf().AssignCustomKey(dik::kSpace, 3, 0);
    EXPECT_EQ(input.Pf().GetKey(2, 2, 0), 0);
    EXPECT_EQ(input.Pf().GetKey(2, 3, 0), dik::kSpace);
    Keys(input, {});
    Keys(input, {dik::kRightShift});
    EXPECT_EQ(input.Pf().CaptureKey(), dik::kLeftShift);
    Keys(input, {dik::kRightShift, dik::kNumpadEnter});
    EXPECT_EQ(input.Pf().CaptureKey(), dik::kReturn);
    input.Pf().SetMouseCursorRequest(10, 10);
    Keys(input, {dik::kZ});
    EXPECT_EQ(input.Pf().CaptureKey(), 0u);
}

TEST_F(KeyboardInputTest, KeyNamesComeFromParametersOrTheLayout) {
    test::AppInputFixture input("", 0);
    std::string name;
    EXPECT_FALSE(Input::GetKeyAssignLabel(&name, 0, 3, 0));
    EXPECT_FALSE(Input::GetKeyAssignLabel(&name, 0, 0, 3));
    EXPECT_FALSE(Input::GetKeyAssignLabel(&name, 11, 0, 0));
    ASSERT_TRUE(Input::GetKeyAssignLabel(&name, 8, 0, 0));
    EXPECT_EQ(name, "A");
    ASSERT_TRUE(Input::GetFixedKeyName(&name, 0));
    EXPECT_EQ(name, "Enter");
    EXPECT_FALSE(Input::GetFixedKeyName(&name, 22));

    auto param = std::make_unique<app::rfl::InputParam>();
    param->keyParams[0].diKey[0] = dik::kReturn;
    param->keyParams[0].keyNames[5] = qel::ut::DynamicString("엔터", &input.hid.allocator);
    param->numericKeyPadFormats[8] = qel::ut::DynamicString("%s%n Num%d %%", &input.hid.allocator);
    input.Pf().SetInputParam(param.get());
    input.hid.backend.SetKeyboardLanguageId(0x0412);  // Korean
    EXPECT_EQ(Input::GetKeyboardLanguage(), 5);
    ASSERT_TRUE(Input::GetFixedKeyName(&name, 0));
    EXPECT_EQ(name, "엔터");
    input.hid.backend.SetKeyboardLanguageId(0x0411);  // Japanese: the last column
    std::u16string wide;
    ASSERT_TRUE(input.Pf().GetKeyName(dik::kNumpad7, &wide));
    EXPECT_EQ(wide, u"%s%n Num7 %");
    input.hid.backend.SetKeyboardLanguageId(0x0C04);
    EXPECT_EQ(Input::GetKeyboardLanguage(), 7);
    input.hid.backend.SetKeyboardLanguageId(0x0804);
    EXPECT_EQ(Input::GetKeyboardLanguage(), 6);
    input.Pf().SetInputParam(nullptr);
}

// The title's press-start line shows glyph 0, the decide key, whatever the key set says.
TEST_F(KeyboardInputTest, KeyGlyphsAreTheFixedKeys) {
    std::string name = "kept";
    EXPECT_FALSE(Input::GetKeyAssignGlyph(&name, 0)) << "no input layer";
    test::AppInputFixture input("", 0);
    ASSERT_TRUE(Input::GetKeyAssignGlyph(&name, 0));
    EXPECT_EQ(name, "Enter");
    name = "kept";
    EXPECT_FALSE(Input::GetKeyAssignGlyph(&name, 22));
    EXPECT_EQ(name, "kept");
}

// The input settings are the input section of the settings file: read from it, and saved into
// it without touching the other sections.
TEST(InputConfigTest, TheInputSectionIsReadAndSavedBesideTheOtherSections) {
    const std::string path = "input_config_test.ini";
    {
        std::ofstream file(path);
        file << "<GraphicsConfig X=\"640\" Y=\"360\" Width=\"1280\" Height=\"720\" FullScreen=\"0\"/>\n"
                "<InputConfig Mode=\"1\"><Devices D2=\"7\"/><Mouse Hold=\"0.25\"/></InputConfig>\n";
    }
    Platform::SetInputConfigPath(path);
    Platform::InputConfig config;
    std::string problem;
    ASSERT_TRUE(Platform::GetInputConfig(&config, &problem));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(config.keySet, 1u);
    EXPECT_EQ(config.customKeys[0], 203);  // the first preset
    EXPECT_EQ(config.padFlags[0], 0u);     // the first player on the keyboard
    EXPECT_EQ(config.padFlags[2], 7u);
    EXPECT_FLOAT_EQ(config.mouse[0], 0.5f);
    EXPECT_FLOAT_EQ(config.mouse[2], 0.25f);

    config.customKeys[0] = 30;
    config.keySet = 2;
    ASSERT_TRUE(Platform::SaveInputConfig(config));
    Platform::InputConfig again;
    ASSERT_TRUE(Platform::GetInputConfig(&again));
    EXPECT_EQ(again.keySet, 2u);
    EXPECT_EQ(again.customKeys[0], 30);
    EXPECT_FLOAT_EQ(again.mouse[2], 0.25f);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("Width=\"1280\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("FullScreen=\"0\""), std::string::npos) << text.str();
    std::remove(path.c_str());
    Platform::SetInputConfigPath("config.ini");
}

// A settings file that cannot be written leaves the save reported as failed.
TEST(InputConfigTest, ASaveThatCannotBeWrittenIsReported) {
    Platform::SetInputConfigPath("input_config_missing_folder/config.ini");
    EXPECT_FALSE(Platform::SaveInputConfig(Platform::InputConfig{}));
    Platform::SetInputConfigPath("config.ini");
}

}  // namespace

namespace {

struct BadConfigCase {
    const char* text;
    const char* problem;  // part of the report, empty when the file is fine
};
class BadInputConfigTest : public ::testing::TestWithParam<BadConfigCase> {};

TEST_P(BadInputConfigTest, BadValuesKeepTheirDefaults) {
    const std::string path = "input_config_bad_test.ini";
    {
        std::ofstream file(path);
        file << GetParam().text;
    }
    Platform::SetInputConfigPath(path);
    Platform::InputConfig config;
    std::string problem;
    Platform::GetInputConfig(&config, &problem);
    EXPECT_EQ(config.keySet, 0u);
    EXPECT_EQ(config.customKeys[0], 203);
    EXPECT_EQ(config.padFlags[0], 0u);
    EXPECT_EQ(config.padFlags[1], 1u);
    EXPECT_FLOAT_EQ(config.mouse[0], 0.5f);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
    Platform::SetInputConfigPath("config.ini");
    std::remove(path.c_str());
    std::remove((path + ".damaged").c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputConfigTest,
    ::testing::Values(BadConfigCase{"<InputConfig Mode=\"x\"/>", ""},
                      BadConfigCase{"<InputConfig><Left B0=\"A\"/></InputConfig>", ""},
                      BadConfigCase{"<InputConfig><Mouse Sensitivity=\"nan\"/></InputConfig>", "Sensitivity"},
                      BadConfigCase{"<InputConfig><Mouse Sensitivity=\"1.5\"/></InputConfig>", "Sensitivity"},
                      BadConfigCase{"<InputConfig><Mouse Sensitivity=\"-0.5\"/></InputConfig>", "Sensitivity"},
                      BadConfigCase{"<GraphicsConfig X=\"1\"/>", ""},
                      BadConfigCase{"[Input]\nKeySet=2\n", "cannot be read"},
                      BadConfigCase{"<InputConfig Mode=\"2\"", "cannot be read"}));

// Users come and go with the pads: user 0 has the keyboard and the first pad, every further
// pad brings one more, and listeners hear of each.
class InputUsersTestListener final : public UserInfoEventListener {
public:
    void OnUserEvent(const UserEvent& event, void*) override {
        if (event.code == UserEventCode::kAdded) ++added;
        if (event.code == UserEventCode::kRemoved) ++removed;
    }
    int added = 0;
    int removed = 0;
};

TEST_F(KeyboardInputTest, LocalUsersFollowThePads) {
    test::AppInputFixture input("", 2);
    UserEntryManager* users = input.Pf().GetUserEntryManager();
    ASSERT_NE(users, nullptr);
    ASSERT_NE(input.Pf().GetUserIdManager(), nullptr);
    InputUsersTestListener listener;
    users->AddListener(&listener);
    UserInformation info;
    const uint64_t first = UserIdManagerWin::UserIdOf(0);
    const uint64_t second = UserIdManagerWin::UserIdOf(1);
    EXPECT_TRUE(users->GetUserInfo(&first, &info));
    EXPECT_FALSE(users->GetUserInfo(&second, &info));

    // The second pad brings the second user once the layer has seen it connected.
    input.Frame();
    input.Frame();
    EXPECT_TRUE(users->GetUserInfo(&second, &info));
    EXPECT_EQ(listener.added, 1);

    input.hid.backend.DisconnectPad(1);
    input.Frame();
    input.Frame();
    EXPECT_FALSE(users->GetUserInfo(&second, &info));
    EXPECT_TRUE(users->GetUserInfo(&first, &info));
    EXPECT_EQ(listener.removed, 1);
    users->RemoveListener(&listener);

    input.Pf().Terminate();
    EXPECT_EQ(input.Pf().GetUserEntryManager(), nullptr);
}

}  // namespace

