// The title and the top main menu drawn at a fixed frame, from the game image, by the
// legacy 2D layer on the GL device, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TitleMenuPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/ui/title/title_object.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "tests/src/app/legacy_screen_picture.h"
#include "tests/src/app/pending_layout_names.h"
#include "tests/src/app/screen_game.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace menu_screen_picture {

constexpr float kFrameSeconds = 1.0f / 60.0f;

uint32_t OnePlayer() { return 1; }
bool Offline() { return false; }

class TitleMenuPicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        world_.Create(&heap_, false);
    }

    void TearDown() override {
        world_.Destroy();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LegacyScreenPicture::TearDown();
    }

    // The legacy task frame that registers the sketches' pictures.
    static void TaskFrame() {
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    app_picture::ScreenGame world_;
    app::ui::test::ScriptedInput input_;
};

// The title waiting in its menu with the cursor moved once to the right (the marathon).
TEST_F(TitleMenuPicture, TheTitleWithTheCursorOnTheMarathon) {
    auto* title = static_cast<app::ui::TitleObject*>(app::ui::TitleObject::Create(&heap_));
    title->SetInput(&input_);
    world_.Game()->AddGameObject(title);
    for (int i = 0; i < 3; ++i) title->UpdateScreen(kFrameSeconds);
    input_.Press(Input::button::kRight);
    title->UpdateScreen(kFrameSeconds);
    input_.Release();
    ASSERT_EQ(title->GetCursor(), app::ui::TitleObject::kButtonFourBlock);
    TaskFrame();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(app_test::UnexpectedMissingNames(manager_->GetMissingNames()), std::vector<std::string>{});
    EXPECT_EQ(Match("title_menu"), "");
}

// The main menu for one offline player with the cursor on the solo panel: the together and
// online panels are dimmed.
TEST_F(TitleMenuPicture, TheMainMenuForOneOfflinePlayer) {
    auto* menu = static_cast<app::ui::ObjMainMenu*>(app::ui::ObjMainMenu::Create(&heap_));
    menu->SetSetup(static_cast<uint16_t>(app::ui::ObjMainMenu::kItemSolo << 8));
    menu->SetEnvironment(app::ui::MenuEnvironment{&OnePlayer, &Offline});
    world_.Game()->AddGameObject(menu);
    menu->Step(0);
    menu->Step(0);
    TaskFrame();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(app_test::UnexpectedMissingNames(manager_->GetMissingNames()), std::vector<std::string>{});
    EXPECT_EQ(Match("main_menu"), "");
}

}  // namespace menu_screen_picture
