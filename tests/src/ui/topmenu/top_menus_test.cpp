#include "src/ui/topmenu/top_menus.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/panel_menu.h"
#include "src/ui/ui_index.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace top_menus_test {

constexpr uint32_t kScreenSolo = 3;

// The registered menus in a menu sequence that runs in the test's game.
class TopMenusInSequenceTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        RegisterTopMenus();
    }
    void TearDown() override {
        if (sequence_ != nullptr && TaskBase::IsValid(sequence_)) TaskBase::Kill(sequence_);
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }

    template <typename Object>
    std::vector<Object*> Live() const {
        std::vector<Object*> found;
        for (rk::game::GameObject* object : game_->GetObjects()) {
            if (auto* typed = dynamic_cast<Object*>(object); typed != nullptr && !object->IsKilled()) found.push_back(typed);
        }
        return found;
    }

    [[nodiscard]] rk::game::GameObject* CurrentScreenObject() const {
        const auto* screen = dynamic_cast<const ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return screen != nullptr ? screen->GetObject() : nullptr;
    }

    MainMenuSeq* sequence_ = nullptr;
};

// One background serves the whole session: the main menu and the solo menu after it switch
// it by message, each with its own header, and it goes with the sequence.
TEST_F(TopMenusInSequenceTest, TheMenusShareOneBackgroundThatGoesWithTheSequence) {
    sequence_ = new MainMenuSeq(nullptr, game_, 1);
    std::vector<MenuBg*> backgrounds = Live<MenuBg>();
    ASSERT_EQ(backgrounds.size(), 1u);
    MenuBg* background = backgrounds[0];
    EXPECT_EQ(sequence_->GetMenuBackground(), background);
    EXPECT_EQ(background->GetBackground(), 0u) << "the main menu's";
    ASSERT_EQ(Live<UIIndex>().size(), 1u);
    EXPECT_EQ(Live<UIIndex>()[0]->GetMainIndex(), 0u);

    sequence_->Update();  // past the fade wait
    MainMenuSeq::RequestScreen(kScreenSolo);
    sequence_->Update();  // the main menu closes
    sequence_->Update();  // the solo menu opens
    game_->RemoveKilledObjects();
    ASSERT_NE(dynamic_cast<ObjHitorideMenu*>(CurrentScreenObject()), nullptr);
    EXPECT_EQ(Live<MenuBg>(), std::vector<MenuBg*>{background});
    EXPECT_EQ(background->GetBackground(), 1u) << "the solo menu's";
    ASSERT_EQ(Live<UIIndex>().size(), 1u) << "the main menu's header went with it";
    EXPECT_EQ(Live<UIIndex>()[0]->GetMainIndex(), 2u);

    TaskBase::Kill(sequence_);
    sequence_ = nullptr;
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(Live<MenuBg>().empty());
    EXPECT_TRUE(Live<UIIndex>().empty());
}

}  // namespace top_menus_test
}  // namespace app::ui
