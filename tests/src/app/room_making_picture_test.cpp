// The room-making screen drawn with the game's layout over the menu background.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='RoomMakingPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/internet_room_making_task.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using RoomMaking = app::ui::InternetRoomMakingTask;

class RoomMakingPicture : public app_picture::LayoutScreenPicture {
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

// A swap room: down onto the second match rule (wins needed) and right raises it from 2 to 3;
// the information panel sums up the five rules, the players and the tag.
TEST_F(RoomMakingPicture, TheMatchRulesOfASwapRoomWithAValueRaised) {
    OnlineMenuState::SetRoomRule(3);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<RoomMaking*>(RoomMaking::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), RoomMaking::State::kEditing);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetEditor().GetCursor(), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("room_making_swap_rules"), "");
}

// The players tab of a skill-battle room: one row offered, the other two greyed.
TEST_F(RoomMakingPicture, ThePlayersTabOfASkillBattleRoom) {
    OnlineMenuState::SetRoomRule(6);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<RoomMaking*>(RoomMaking::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), RoomMaking::State::kEditing);
    screen->Step(1u << action::kRight);
    screen->Step(1u << action::kDown);
    Frames(20);
    ASSERT_EQ(screen->GetEditor().GetTab(), app::ui::RoomMakingEditor::kTabPeople);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("room_making_skill_players"), "");
}

}  // namespace
