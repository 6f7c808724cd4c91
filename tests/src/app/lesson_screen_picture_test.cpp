// The lesson screen drawn at a fixed frame from its layout in the game image, by the UI
// manager in the main pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LessonScreenPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/lesson_try_menu.h"
#include "src/ui/lesson/lesson_object.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace lesson_screen_picture {

// The opening animations have played and the cursor has settled.
constexpr int kOpened = 30;
constexpr uint32_t kDecide = 1u << 0;
constexpr uint32_t kRight = 1u << 3;

class LessonScreenPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        MenuSelectionState::Reset();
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
    }

    app::ui::LessonObject* Open() {
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        auto* screen = static_cast<app::ui::LessonObject*>(app::ui::LessonObject::Create(&heap_));
        Add(screen);
        Frames(kOpened);
        EXPECT_EQ(screen->GetState(), app::ui::LessonObject::State::kCategory);
        return screen;
    }

    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }
};

// The four categories with the cursor moved to the mixed game; its note below.
TEST_F(LessonScreenPicture, TheCategoriesWithTheCursorOnTheMixedGame) {
    app::ui::LessonObject* screen = Open();
    screen->Step(kRight);
    Frames(kOpened);
    ASSERT_EQ(screen->GetCategory(), 1);
    EXPECT_EQ(DrawAndMatch("lesson_select"), "");
}

// The blob game's four levels in the pop-up, the cursor on the first, its help line below.
TEST_F(LessonScreenPicture, TheBlobGamesLevelsInThePopup) {
    app::ui::LessonObject* screen = Open();
    screen->Step(kDecide);
    Frames(kOpened);
    ASSERT_EQ(screen->GetState(), app::ui::LessonObject::State::kPopup);
    EXPECT_EQ(DrawAndMatch("lesson_levels"), "");
}

// The blob game's first tab of try problems with a failed, a guided and a cleared mark, the
// cursor moved from the tab row into the grid to problem 3 and its info panel.
TEST_F(LessonScreenPicture, TheBlobGamesTryProblems) {
    Academy::WriteLessonPlayState({});
    uint8_t* ranks = GetSaveLessonBlock();
    ranks[0] = 6;
    ranks[1] = 4;
    ranks[2] = 2;
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* menu = static_cast<app::ui::LessonTryMenu*>(app::ui::LessonTryMenu::Create(&heap_));
    Add(menu);
    Frames(kOpened);
    menu->Step(1u << 3);  // down into the grid
    for (int i = 0; i < 2; ++i) menu->Step(1u << 5);
    Frames(kOpened);
    ASSERT_EQ(menu->GetProblem(), 2);
    EXPECT_EQ(DrawAndMatch("lesson_try_menu"), "");
}

}  // namespace lesson_screen_picture
