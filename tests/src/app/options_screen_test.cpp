// The options screen's key tabs driven by key presses, as a person at the keyboard would: the
// main menu's player-data entry opens the player-data menu, whose options panel opens it; a key captured for the player's own layout and saved
// reaches the input layer and config.ini at once, and leaving without saving keeps the old keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config/config_file.h"
#include "engine/core/config/config_read_stream.h"
#include "engine/core/config/config_store.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_step_context.h"
#include "platform/input/dik_key.h"
#include "src/app/ui_input.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/platform/config_ini.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/overlay/mydata/mydata_option_obj.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "tests/src/app/screen_game.h"
#include "tests/src/system/input_test_support.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

namespace dik = platform::input::dik;
using ui::MydataOptionObj;
using Table = ui::MydataOptionTab::KeyConfigPcTable;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kMainMenu = 1;
constexpr uint32_t kPlayerDataMenu = 7;
// The player's own layout chosen, with keys for every action a layout needs.
constexpr char kOwnLayoutConfig[] = "<InputConfig Mode=\"2\"/>\n";
// The first key cell that takes keys: the third key of pause (row 3); its neighbour below is
// the third key of move right (row 6).
constexpr uint32_t kRowsPerLine = 3;

class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap_;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        screen_.Create(&heap_, true);
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        config_ = new (&heap_) rk::fnd::ConfigStore(&heap_);
        rk::fnd::ConfigStore::GetSingletonNode().instance = config_;
        rk::fnd::ConfigReadStream* file = rk::fnd::OpenConfigFile(&heap_, kPlatformConfigFile, false);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(config_->MergeFile(file, kPlatformConfigFile));
        file->Release();
        ASSERT_TRUE(StartUiInput(screen_.Game(), &heap_));
        input_.Frame();
    }
    void TearDown() override {
        screen_.Game()->KillAllGameObjects();
        screen_.Game()->RemoveKilledObjects();
        StopUiInput(screen_.Game());
        if (sequence_ != nullptr) TaskBase::Kill(sequence_);
        ui::MydataMenuTask::ResetRememberedCursor();
        ui::MydataMenuTask::FirstEntry() = 1;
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

    template <typename Screen>
    [[nodiscard]] Screen* CurrentScreen() const {
        auto* holder = dynamic_cast<ui::ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return holder != nullptr ? dynamic_cast<Screen*>(holder->GetObject()) : nullptr;
    }
    // The sequence runs a request: the old screen closes, the next one is made.
    void RunSequence() {
        sequence_->Update();
        sequence_->Update();
    }

    // The screen as the player reaches it: the main menu's player-data entry opens the
    // player-data menu on its first panel, from which down and left lead round to options.
    void OpenFromTheMenu() {
        // As the title leaves it.
        ui::MydataMenuTask::ResetRememberedCursor();
        ui::RegisterPlayerDataScreens();
        sequence_ = new MainMenuSeq(nullptr, screen_.Game(), kMainMenu);
        sequence_->Update();
        ASSERT_EQ(sequence_->GetState(), MainMenuSeq::kStateRun);
        // What the main menu asks for when its player-data entry is chosen.
        MainMenuSeq::RequestScreen(kPlayerDataMenu);
        RunSequence();
        top_ = CurrentScreen<ui::MydataMenuTask>();
        ASSERT_NE(top_, nullptr) << "the player-data entry leads to the player-data menu";
        namespace slot = ui::menu_action;
        for (const uint32_t press : {slot::kDown, slot::kLeft, slot::kAdvance}) {
            for (int i = 0; i < 60 && top_->GetState() != ui::MydataMenuTask::State::kSelection; ++i) top_->Step(0);
            top_->Step(1u << press);
        }
        for (int i = 0; i < 60 && top_->GetState() != ui::MydataMenuTask::State::kIdle; ++i) top_->Step(0);
        RunSequence();
        options_ = CurrentScreen<MydataOptionObj>();
        ASSERT_NE(options_, nullptr) << "the options panel leads to the options";
        Frame();
    }

    void Frame() {
        input_.Frame();
        rk::game::GameStepContext context;
        context.layerMask = 0xFFFFFFFFu;
        context.timing.deltaTime = kFrame;
        screen_.Game()->NotifyPreGameStep(context);
        options_->Update(context.timing, 0);
    }
    void Tap(uint8_t key) {
        input_.hid.backend.SetKey(key, true);
        Frame();
        input_.hid.backend.SetKey(key, false);
        Frame();
    }
    void Taps(uint8_t key, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Tap(key);
    }
    // Frames until the pop-up has gone (the saving message stays a while).
    void WaitForPopup() {
        for (int i = 0; i < 120 && options_->GetPopup().IsOpen(); ++i) Frame();
        ASSERT_FALSE(options_->GetPopup().IsOpen());
    }

    // From the basic tab's tab row: right past the display, mouse and pad tabs to the keyboard
    // tab, into its list, down to row 3.
    void GoToTheFirstOwnKeyCell() {
        ASSERT_EQ(options_->GetCurrentTab().GetKind(), ui::MydataOptionTab::kTabKihon) << "the options open on the first tab";
        Taps(dik::kRight, 4);
        ASSERT_EQ(options_->GetCurrentTab().GetKind(), ui::MydataOptionTab::kTabControllerPc);
        Tap(dik::kReturn);
        ASSERT_FALSE(options_->GetState().tabRow);
        Tap(dik::kDown);  // the first line of cells
        Taps(dik::kRight, 2);
        ASSERT_EQ(options_->GetState().cursor, 3);
    }
    // Enter opens the capture and the next key is taken.
    void CaptureKey(uint8_t key) {
        Tap(dik::kReturn);
        ASSERT_TRUE(options_->GetPopup().IsOpen());
        ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupKeyCapture);
        Tap(key);
        WaitForPopup();
    }

    [[nodiscard]] std::string ConfigText() const {
        std::ifstream file(input_.ConfigPath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    test_support::CountingAllocator heap_;
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
    test::AppInputFixture input_{kOwnLayoutConfig};
    app_picture::ScreenGame screen_;
    rk::fnd::ConfigStore* config_ = nullptr;
    MainMenuSeq* sequence_ = nullptr;
    MydataOptionObj* options_ = nullptr;
    ui::MydataMenuTask* top_ = nullptr;
};

TEST_F(OptionsScreenTest, ACapturedAndSavedKeyReachesTheInputLayerAndConfigIni) {
    OpenFromTheMenu();
    ASSERT_EQ(input_.Pf().GetKey(Table::kCustomLayout, Table::kPause, 2), 0) << "row 3 starts empty";
    const std::string before = ConfigText();
    GoToTheFirstOwnKeyCell();
    CaptureKey(dik::kQ);
    EXPECT_EQ(options_->GetState().cursor, 3);
    EXPECT_TRUE(options_->GetState().unsavedChanges);
    EXPECT_EQ(input_.Pf().GetKey(Table::kCustomLayout, Table::kPause, 2), 0) << "nothing changes before the save";
    EXPECT_EQ(ConfigText(), before);

    // Down along the third column to OK, then decide: the saving message, then the notice.
    Taps(dik::kDown, 11);
    ASSERT_EQ(options_->GetState().cursor, options_->GetCurrentTab().GetOkItem());
    Tap(dik::kReturn);
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaving);
    int savingFrames = 0;
    for (; savingFrames < 120 && options_->GetPopup().GetKind() == ui::kPopupSaving; ++savingFrames) Frame();
    EXPECT_GE(savingFrames, 31) << "the saving message stays a while even when the write was quick";
    ASSERT_TRUE(options_->GetPopup().IsOpen());
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaved);
    Tap(dik::kReturn);
    WaitForPopup();
    Frame();
    EXPECT_TRUE(options_->GetState().tabRow) << "after the notice the cursor goes back to the tab row";

    EXPECT_EQ(input_.Pf().GetKey(Table::kCustomLayout, Table::kPause, 2), dik::kQ);
    Platform::InputConfig saved;
    ASSERT_TRUE(Platform::GetInputConfig(&saved));
    EXPECT_EQ(saved.keySet, 2u);
    EXPECT_EQ(saved.customKeys[Table::kPause * Table::kKeysPerAction + 2], dik::kQ);
}

// A key already used elsewhere moves to the new cell; Escape empties a cell; backing out of the
// list with changes asks first, and yes drops them: neither the input layer nor the file change.
TEST_F(OptionsScreenTest, LeavingWithoutSavingKeepsTheOldKeys) {
    OpenFromTheMenu();
    const uint8_t rightKey = input_.Pf().GetKey(Table::kCustomLayout, Table::kRight, 0);
    ASSERT_NE(rightKey, 0);
    const std::string before = ConfigText();
    GoToTheFirstOwnKeyCell();
    CaptureKey(rightKey);
    const auto& tab = static_cast<const ui::MydataOptionTab::MydataOption_KeyConfigPcTab&>(options_->GetCurrentTab());
    EXPECT_EQ(tab.GetTable().GetKey(Table::kCustomLayout, Table::kPause, 2), rightKey);
    EXPECT_EQ(tab.GetTable().GetKey(Table::kCustomLayout, Table::kRight, 0), 0) << "the key left its old cell";

    Tap(dik::kEscape);
    ASSERT_TRUE(options_->GetPopup().IsOpen());
    EXPECT_EQ(options_->GetPopup().GetKind(), ui::kPopupDiscard);
    Tap(dik::kRight);  // from no to yes
    Tap(dik::kReturn);
    WaitForPopup();
    Frame();
    EXPECT_TRUE(options_->GetState().tabRow);
    EXPECT_FALSE(options_->GetState().unsavedChanges);
    EXPECT_EQ(tab.GetTable().GetKey(Table::kCustomLayout, Table::kRight, 0), rightKey) << "the list shows the old keys";
    EXPECT_EQ(input_.Pf().GetKey(Table::kCustomLayout, Table::kRight, 0), rightKey);
    EXPECT_EQ(input_.Pf().GetKey(Table::kCustomLayout, Table::kPause, 2), 0);
    EXPECT_EQ(ConfigText(), before);
}

// The capture refuses keys a layout cannot use and keeps waiting; Escape clears the cell.
TEST_F(OptionsScreenTest, TheCaptureRefusesUnusableKeysAndEscapeClearsTheCell) {
    OpenFromTheMenu();
    GoToTheFirstOwnKeyCell();
    Tap(dik::kReturn);
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupKeyCapture);
    const uint32_t refusedBefore = options_->GetSounds().refuse;
    Tap(dik::kF1);
    EXPECT_TRUE(options_->GetPopup().IsOpen()) << "F1 is refused and the capture waits";
    EXPECT_EQ(options_->GetSounds().refuse, refusedBefore + 1);
    Tap(dik::kQ);
    WaitForPopup();
    CaptureKey(dik::kEscape);
    const auto& tab = static_cast<const ui::MydataOptionTab::MydataOption_KeyConfigPcTab&>(options_->GetCurrentTab());
    EXPECT_EQ(tab.GetTable().GetKey(Table::kCustomLayout, Table::kPause, 2), 0);
    EXPECT_TRUE(options_->GetState().unsavedChanges);
}

// A save whose settings file cannot be written is said so, not called saved: the list stays
// open with the change still marked, to try again or leave it.
TEST_F(OptionsScreenTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheChange) {
    OpenFromTheMenu();
    GoToTheFirstOwnKeyCell();
    CaptureKey(dik::kQ);
    // The settings file's folder has become a file.
    const test_support::TempDirectory dir;
    dir.Write("blocker", "in the way");
    Platform::SetInputConfigPath(dir / "blocker/config.ini");
    Taps(dik::kDown, 11);
    ASSERT_EQ(options_->GetState().cursor, options_->GetCurrentTab().GetOkItem());
    Tap(dik::kReturn);
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaving);
    for (int i = 0; i < 120 && options_->GetPopup().GetKind() == ui::kPopupSaving; ++i) Frame();
    ASSERT_TRUE(options_->GetPopup().IsOpen());
    EXPECT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaveFailed);
    Tap(dik::kReturn);
    WaitForPopup();
    Frame();
    EXPECT_FALSE(options_->GetState().tabRow) << "the list stays open";
    EXPECT_TRUE(options_->GetState().unsavedChanges);
    EXPECT_EQ(options_->GetState().cursor, options_->GetCurrentTab().GetOkItem());
    Platform::SetInputConfigPath(input_.ConfigPath());
}

// The basic tab, which the options open on: switching the automatic difficulty off asks
// first; no (where the cursor starts) keeps it on, yes switches it off.
TEST_F(OptionsScreenTest, SwitchingTheAutomaticDifficultyOffAsksFirst) {
    OpenFromTheMenu();
    ASSERT_EQ(options_->GetCurrentTab().GetKind(), ui::MydataOptionTab::kTabKihon);
    using Kihon = ui::MydataOptionTab::MydataOption_KihonSettingTab;
    Tap(dik::kReturn);
    Taps(dik::kDown, Kihon::kAutoDifficultyRow);
    const int32_t before = options_->GetCurrentTab().GetRow(Kihon::kAutoDifficultyRow).value;
    if (before != Kihon::kOnValue) {  // a save that had it off: on first, which asks nothing
        Tap(dik::kRight);
        ASSERT_FALSE(options_->GetPopup().IsOpen());
    }
    for (const bool yes : {false, true}) {
        Tap(dik::kRight);
        ASSERT_TRUE(options_->GetPopup().IsOpen());
        ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupConfirmValue);
        if (yes) Tap(dik::kRight);
        Tap(dik::kReturn);
        Frame();
        EXPECT_FALSE(options_->GetPopup().IsOpen());
        EXPECT_EQ(options_->GetState().cursor, Kihon::kAutoDifficultyRow);
        EXPECT_EQ(options_->GetCurrentTab().GetRow(Kihon::kAutoDifficultyRow).value,
                  yes ? Kihon::kOffValue : Kihon::kOnValue)
            << (yes ? "yes" : "no");
    }
}

// The display tab, right of the first: vertical sync switched off and OK try the settings and
// ask; no keeps config.ini as it was, yes keeps them there, and the next start reads them.
TEST_F(OptionsScreenTest, DisplaySettingsKeptWithYesAreInConfigIniForTheNextStart) {
    OpenFromTheMenu();
    Tap(dik::kRight);
    ASSERT_EQ(options_->GetCurrentTab().GetKind(), ui::MydataOptionTab::kTabGraphic);
    const std::string before = ConfigText();
    Tap(dik::kReturn);
    Taps(dik::kDown, 2);
    ASSERT_EQ(options_->GetCurrentTab().GetRow(2).value, 0) << "vertical sync starts on";
    Tap(dik::kRight);
    Taps(dik::kDown, 2);
    ASSERT_EQ(options_->GetState().cursor, options_->GetCurrentTab().GetOkItem());
    const auto askAndAnswer = [&](bool yes) {
        Tap(dik::kReturn);
        ASSERT_TRUE(options_->GetPopup().IsOpen());
        ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupDisplayConfirm);
        EXPECT_EQ(ConfigText(), before) << "nothing is kept while the settings are tried";
        if (yes) Tap(dik::kRight);
        Tap(dik::kReturn);
        Frame();
    };
    askAndAnswer(false);
    EXPECT_FALSE(options_->GetPopup().IsOpen());
    EXPECT_FALSE(options_->GetState().tabRow) << "no stays in the list with the change";
    EXPECT_EQ(ConfigText(), before);

    askAndAnswer(true);
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaving);
    for (int i = 0; i < 120 && options_->GetPopup().GetKind() == ui::kPopupSaving; ++i) Frame();
    ASSERT_EQ(options_->GetPopup().GetKind(), ui::kPopupSaved);
    Tap(dik::kReturn);
    WaitForPopup();
    Frame();
    EXPECT_TRUE(options_->GetState().tabRow);
    EXPECT_NE(ConfigText().find("VSync=\"0\""), std::string::npos) << ConfigText();
    Platform::ConfigIni restarted(input_.ConfigPath(), Platform::DesktopSize{});
    restarted.Read();
    EXPECT_EQ(restarted.GetGraphicsConfig().VSync, 0);
    EXPECT_TRUE(restarted.GetGraphicsProblem().empty()) << restarted.GetGraphicsProblem();
}

// Back on the tab row leaves the screen for the menu before it.
// The screen shows the sequence's one menu background (the player-data screens' own) instead
// of a backdrop of its own, and the background goes with the sequence.
TEST_F(OptionsScreenTest, TheScreenShowsTheSharedBackgroundAndMakesNoneOfItsOwn) {
    constexpr uint32_t kPlayerDataBackground = 3;
    const auto liveBackgrounds = [this] {
        std::vector<ui::MenuBg*> found;
        for (rk::game::GameObject* object : screen_.Game()->GetObjects()) {
            auto* background = dynamic_cast<ui::MenuBg*>(object);
            if (background != nullptr && !object->IsKilled()) found.push_back(background);
        }
        return found;
    };
    OpenFromTheMenu();
    const std::vector<ui::MenuBg*> backgrounds = liveBackgrounds();
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0], sequence_->GetMenuBackground());
    EXPECT_EQ(backgrounds[0]->GetBackground(), kPlayerDataBackground);

    Tap(dik::kEscape);
    ASSERT_TRUE(options_->IsLeaving());
    TaskBase::Kill(sequence_);
    sequence_ = nullptr;
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    screen_.Game()->RemoveKilledObjects();
    EXPECT_TRUE(liveBackgrounds().empty()) << "the background went with the sequence";
}

TEST_F(OptionsScreenTest, BackOnTheTabRowLeavesTheScreen) {
    OpenFromTheMenu();
    Tap(dik::kEscape);
    EXPECT_TRUE(options_->IsLeaving());
}

// Back from the options returns to the player-data menu on its options panel, and back there
// to the main menu.
TEST_F(OptionsScreenTest, BackLeadsThroughThePlayerDataMenuToTheMainMenu) {
    OpenFromTheMenu();
    Tap(dik::kEscape);
    ASSERT_TRUE(options_->IsLeaving());
    RunSequence();
    ui::MydataMenuTask* top = CurrentScreen<ui::MydataMenuTask>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetCursor(), 5) << "the options panel";
    EXPECT_EQ(top->GetTransition(), ui::MydataMenuTask::Transition::kReturn);
    top->Step(0);
    top->Step(1u << ui::menu_action::kBack);
    for (int i = 0; i < 60 && top->GetState() != ui::MydataMenuTask::State::kIdle; ++i) top->Step(0);
    RunSequence();
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), kMainMenu);
}

// Left on the basic tab's row wraps round to the sound, left again shows the colours; the
// keyboard becoming the device used last moves the fourth row off its pad-only value and marks
// the tab changed.
TEST_F(OptionsScreenTest, TheColourTabFollowsTheKeyboardBecomingTheDeviceUsedLast) {
    OpenFromTheMenu();
    Taps(dik::kLeft, 2);
    ASSERT_EQ(options_->GetCurrentTab().GetKind(), ui::MydataOptionTab::kTabColor);
    ASSERT_EQ(options_->GetCurrentTab().GetRow(3).value, 0);
    app::input::MsgChangeLastInputDevice keyboard(1);
    options_->DispatchMessage(keyboard);
    EXPECT_EQ(options_->GetCurrentTab().GetRow(3).value, 1);
    EXPECT_TRUE(options_->GetState().unsavedChanges);
}

}  // namespace

}  // namespace app
