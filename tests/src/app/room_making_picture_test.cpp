// The room-making screen drawn with the game's layout over the menu background.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='RoomMakingPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/sprite/layer_controller.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/internet_room_making_info_popup.h"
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
    // An object the screen made after it was added steps and draws with the frames too.
    void TakeIn(rk::game::GameObject* object) { objects_.push_back(object); }
    // The room options first: decide on their first row goes to OK, decide again closes them.
    void PassOptions(RoomMaking* screen) {
        ASSERT_EQ(screen->GetState(), RoomMaking::State::kOptions);
        app::ui::InternetRoomMakingInfoPopup* options = screen->GetOptionsPopup();
        ASSERT_NE(options, nullptr);
        TakeIn(options);
        for (int frame = 0; frame < 60 && options->GetPhase() != app::ui::InternetRoomMakingInfoPopup::Phase::kOpen; ++frame) {
            Frames(1);
        }
        options->Step(1u << action::kAdvance);
        options->Step(1u << action::kAdvance);
        for (int frame = 0; frame < 30 && !options->IsClosed(); ++frame) Frames(1);
        ASSERT_TRUE(options->IsClosed());
        objects_.pop_back();
        Frames(1);
        ASSERT_EQ(screen->GetState(), RoomMaking::State::kEditing);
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
// the information panel sums up the five rules, the players and the tag, with the host's icon.
TEST_F(RoomMakingPicture, TheMatchRulesOfASwapRoomWithAValueRaised) {
    GameState::PlayerSetup& local = GameState::Get().playerSetups[GetLocalPlayerIndex()];
    local.iconChara = 4;
    local.iconBg = 6;
    local.iconFrame = 12;
    OnlineMenuState::SetRoomRule(3);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<RoomMaking*>(RoomMaking::Create(&heap_));
    Add(screen);
    Frames(40);
    PassOptions(screen);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetEditor().GetCursor(), 1);
    ASSERT_EQ(screen->GetIcons().GetIconCount(), 1) << "the information panel's host icon";
    EXPECT_TRUE(screen->GetIcons().GetIcon(0)->IsVisible());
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
    PassOptions(screen);
    screen->Step(1u << action::kRight);
    screen->Step(1u << action::kDown);
    Frames(20);
    ASSERT_EQ(screen->GetEditor().GetTab(), app::ui::RoomMakingEditor::kTabPeople);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("room_making_skill_players"), "");
}

// The room options of a club room without an internet session: the key and the style rows,
// the key turned to open to all.
TEST_F(RoomMakingPicture, TheRoomOptionsOfAClubRoom) {
    OnlineMenuState::SetRoomRule(1);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<RoomMaking*>(RoomMaking::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), RoomMaking::State::kOptions);
    app::ui::InternetRoomMakingInfoPopup* options = screen->GetOptionsPopup();
    ASSERT_NE(options, nullptr);
    TakeIn(options);
    for (int frame = 0; frame < 60 && options->GetPhase() != app::ui::InternetRoomMakingInfoPopup::Phase::kOpen; ++frame) {
        Frames(1);
    }
    options->Step(1u << action::kRight);
    Frames(20);
    ASSERT_EQ(options->GetOptions().GetValue(app::ui::RoomOptions::kRowKey), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("room_making_options"), "");
}

}  // namespace
