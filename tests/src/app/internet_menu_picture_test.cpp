// The online top menu drawn with the game's layout over the menu background.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='InternetMenuPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/obj_internet_menu.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using NetTop = app::ui::ObjInternetMenu;

class InternetMenuPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        OnlineMenuState::Reset();
        GameState::Reset();
    }
};

// Entered from the main menu, the cursor moved from the league down-right to the rankings:
// the rankings panel lit, its help line (the crossed key) below.
TEST_F(InternetMenuPicture, TheTopMenuWithTheCursorOnTheRankings) {
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* menu = static_cast<NetTop*>(NetTop::Create(&heap_));
    Add(menu);
    Frames(40);
    ASSERT_EQ(menu->GetState(), NetTop::State::kSelection);
    menu->Step(1u << action::kRight);
    menu->Step(1u << action::kDown);
    Frames(20);
    ASSERT_EQ(menu->GetCursor(), 5);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("internet_top_menu"), "");
}

}  // namespace
