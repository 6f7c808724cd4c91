#include "src/app/ui_input.h"

#include <gtest/gtest.h>

#include "engine/core/config/config_file.h"
#include "engine/core/config/config_read_stream.h"
#include "engine/core/config/config_store.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_step_context.h"
#include "engine/framework/game/input_manager.h"
#include "platform/input/dik_key.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/topmenu/panel_menu.h"
#include "src/ui/topmenu/panel_menu_rules.h"
#include "src/ui/topmenu/top_menus.h"
#include "tests/engine/hid/hid_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tests/support/counting_allocator.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kSoloMenuScreen = 3;
constexpr uint32_t kPad = 0;

uint32_t OnePlayer() { return 1; }
bool Offline() { return false; }

// How a person presses: the key or button goes down for a frame and comes up the next.
struct Press {
    uint8_t key;       // a keyboard key (dik), or 0
    uint16_t button;   // a pad button bit, or 0
};
constexpr Press kKeyRight{platform::input::dik::kRight, 0};
constexpr Press kKeyEnter{platform::input::dik::kReturn, 0};
constexpr Press kPadRight{0, platform::input::kPadDpadRight};
constexpr Press kPadDecide{0, platform::input::kPadA};

// The main menu in a game whose input manager the program's own set-up made, over the engine's
// devices on a virtual keyboard and pad, inside a running menu sequence.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The maps come from the program's global heap.
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        screen_.Create(&heap_, true);
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        ui::RegisterTopMenus();
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        ASSERT_EQ(sequence_->GetState(), MainMenuSeq::kStateRun);
        hid_.backend.ConnectPad(kPad);
    }
    void TearDown() override {
        screen_.Game()->KillAllGameObjects();
        screen_.Game()->RemoveKilledObjects();
        StopUiInput(screen_.Game());
        if (input_ != nullptr) screen_.Game()->RemoveService(input_);
        TaskBase::Kill(sequence_);
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        screen_.Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::ConfigStore::GetSingletonNode();
        if (node.instance == config_) node.instance = nullptr;
        delete config_;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        EXPECT_EQ(heap_.LiveBlocks(), 0u) << "something was not given back";
    }

    // The configuration the program reads at start: its own platform file, or none at all.
    void ReadConfiguration(bool platformFile) {
        config_ = new (&heap_) rk::fnd::ConfigStore(&heap_);
        rk::fnd::ConfigStore::GetSingletonNode().instance = config_;
        if (!platformFile) return;
        rk::fnd::ConfigReadStream* file = rk::fnd::OpenConfigFile(&heap_, kPlatformConfigFile, false);
        ASSERT_NE(file, nullptr) << "the program carries its platform configuration";
        EXPECT_TRUE(config_->MergeFile(file, kPlatformConfigFile));
        file->Release();
    }

    void StartInput() {
        ASSERT_TRUE(StartUiInput(screen_.Game(), &heap_));
        input_ = static_cast<rk::game::InputManager*>(
            screen_.Game()->GetService(rk::game::InputManager::GetStaticClass()));
        ASSERT_NE(input_, nullptr);
        hid_.Frame();  // the first frame opens the devices
    }

    void StartMenu() {
        StartInput();
        menu_ = static_cast<ui::ObjMainMenu*>(ui::ObjMainMenu::Create(&heap_));
        menu_->SetSetup(static_cast<uint16_t>(ui::ObjMainMenu::kItemStory << 8));
        menu_->SetEnvironment(ui::MenuEnvironment{&OnePlayer, &Offline});
        screen_.Game()->AddGameObject(menu_);
        screenObject_ = menu_;
        Frame();
        ASSERT_EQ(menu_->GetState(), ui::ObjMainMenu::State::kSelection);
    }

    void StartSoloMenu() {
        StartInput();
        solo_ = static_cast<ui::ObjHitorideMenu*>(ui::ObjHitorideMenu::Create(&heap_));
        solo_->StoreSetupU16(0);
        solo_->SetEnvironment(ui::MenuEnvironment{&OnePlayer, &Offline});
        screen_.Game()->AddGameObject(solo_);
        screenObject_ = solo_;
        Frame();
        ASSERT_EQ(solo_->GetState(), ui::PanelMenu::State::kSelection);
    }

    // One program frame: the devices read the platform, the game's step hands the actions to
    // the receivers, the menu updates.
    void Frame() {
        hid_.Frame(kFrame);
        rk::game::GameStepContext context;
        context.layerMask = 0xFFFFFFFFu;
        context.timing.deltaTime = kFrame;
        screen_.Game()->NotifyPreGameStep(context);
        screenObject_->Update(context.timing, 0);
    }

    void Hold(const Press& press, bool down) {
        if (press.key != 0) hid_.backend.SetKey(press.key, down);
        platform::input::PadState pad;
        pad.buttons = down ? press.button : 0;
        hid_.backend.SetPadState(kPad, pad);
    }
    void Tap(const Press& press) {
        Hold(press, true);
        Frame();
        Hold(press, false);
        Frame();
    }

    // The screen the menu asked the sequence for, once the sequence has run the request.
    uint32_t RequestedScreen() {
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    test_support::CountingAllocator heap_;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
    test::HidFixture hid_;
    app_picture::ScreenGame screen_;
    rk::fnd::ConfigStore* config_ = nullptr;
    rk::game::InputManager* input_ = nullptr;
    MainMenuSeq* sequence_ = nullptr;
    ui::ObjMainMenu* menu_ = nullptr;
    ui::ObjHitorideMenu* solo_ = nullptr;
    rk::game::GameObject* screenObject_ = nullptr;  // the screen the frames update
};

struct DeviceCase {
    const char* name;
    bool platformFile;
    Press right;
    Press decide;
};
class UiInputDeviceTest : public UiInputTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(UiInputDeviceTest, MovesTheMainMenuCursorAndDecidesSolo) {
    ReadConfiguration(GetParam().platformFile);
    StartMenu();
    Tap(GetParam().right);
    EXPECT_EQ(menu_->GetCurrentItem(), ui::ObjMainMenu::kItemSolo);
    EXPECT_EQ(menu_->GetSounds().cursor, 1u) << "one press moves the cursor once";
    Tap(GetParam().decide);
    EXPECT_EQ(menu_->GetState(), ui::ObjMainMenu::State::kIdle);
    EXPECT_EQ(RequestedScreen(), kSoloMenuScreen);
}

INSTANTIATE_TEST_SUITE_P(Devices, UiInputDeviceTest,
                         ::testing::Values(DeviceCase{"Keyboard", true, kKeyRight, kKeyEnter},
                                           DeviceCase{"Pad", true, kPadRight, kPadDecide},
                                           DeviceCase{"PadWithoutPlatformFile", false, kPadRight, kPadDecide}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

// Without the program's platform file the keyboard is left to the older input layer.
TEST_F(UiInputTest, KeysReachTheMenusOnlyWhenTheConfigurationAsks) {
    ReadConfiguration(false);
    StartMenu();
    Tap(kKeyRight);
    Tap(kKeyEnter);
    EXPECT_EQ(menu_->GetCurrentItem(), ui::ObjMainMenu::kItemStory);
    EXPECT_EQ(menu_->GetState(), ui::ObjMainMenu::State::kSelection);
}

// The solo menu's question of the way to play takes its keys through the menu's input, as the
// panels do: the cursor moves to the winning streak and decide starts it.
TEST_F(UiInputTest, TheSoloMenusQuestionTakesTheKeys) {
    ReadConfiguration(true);
    StartSoloMenu();
    Tap(kKeyEnter);
    ASSERT_EQ(solo_->GetState(), ui::PanelMenu::State::kPopup);
    Tap(kKeyRight);
    EXPECT_EQ(solo_->GetOption(), ui::panel_menu::kOptionSecond);
    // The winning streak leads on where its screens are registered (character select and the
    // endless scene, as the program registers them) and shows the notice where they are not:
    // either way the question has taken the key.
    const bool ready = ui::panel_menu::IsChoiceReady(ui::panel_menu::SoloChoice(solo_->GetCurrentPanel(), solo_->GetOption()));
    Tap(kKeyEnter);
    EXPECT_EQ(solo_->GetState(), ready ? ui::PanelMenu::State::kFadeStart : ui::PanelMenu::State::kNotice);
}

// The maps are the game's until the program stops: stopping takes them out of its manager,
// and starting again in a new game finds none left over.
TEST_F(UiInputTest, StoppingLetsTheMapsGo) {
    ReadConfiguration(true);
    StartMenu();
    EXPECT_NE(input_->GetMap(0), nullptr);
    EXPECT_NE(input_->GetMap(1), nullptr);
    EXPECT_EQ(input_->GetMap(2), nullptr) << "no mouse map unless the configuration asks";
    StopUiInput(screen_.Game());
    for (int32_t slot = 0; slot < input_->GetMapSlotCount(); ++slot) EXPECT_EQ(input_->GetMap(slot), nullptr);
}

}  // namespace
}  // namespace app
