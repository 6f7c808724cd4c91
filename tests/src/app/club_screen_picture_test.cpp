// The clubs' screens drawn with the game's layouts.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ClubScreenPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/internet_club_prev_task.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using ClubPrevScreen = app::ui::InternetClubPrevTask;
constexpr uint32_t ClubPictureSlot(uint32_t slot) { return 1u << slot; }

class ClubScreenPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        // The tutorial has been seen: the picture shows the panels alone.
        GetPrimarySaveProfile()[4 * ClubPrevScreen::kTutorialProfileWord] |= ClubPrevScreen::kTutorialProfileBit;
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
        GameState::Reset();
    }
};

// The rule select come in on the versus panel, the cursor moved once right to the skill
// battle: its panel lit, its note below.
TEST_F(ClubScreenPicture, TheRuleSelectWithTheSkillBattleChosen) {
    OnlineMenuState::SetRoomRule(1);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<ClubPrevScreen*>(ClubPrevScreen::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), ClubPrevScreen::State::kSelection);
    screen->Step(ClubPictureSlot(action::kRight));
    Frames(20);
    ASSERT_EQ(screen->GetCursor(), 1);
    ASSERT_STREQ(screen->GetPanelAnimation(1), "loop_on");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_rule_select"), "");
}

}  // namespace
