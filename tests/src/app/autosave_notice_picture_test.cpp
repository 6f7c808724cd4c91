// The autosave notice drawn from the game image while its window is held, compared with its
// golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='AutoSaveNoticePicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/title/auto_save_check.h"
#include "src/system/task_manager.h"
#include "src/ui/outgameobject/ui_auto_save_check_dialog.h"
#include "tests/src/app/layout_screen_picture.h"

namespace autosave_notice_picture {

class AutoSaveNoticePicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, ScreenFade::kWhite);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        ScreenFade::SetBrightness(0, 0.0f);
        LayoutScreenPicture::TearDown();
    }
};

// The note on saving, held on its window after the fade from the logo's white.
TEST_F(AutoSaveNoticePicture, TheNoteHeldOnItsWindow) {
    auto* notice = new AutoSaveCheck(nullptr, world_.Game());
    app::ui::UIAutoSaveCheckDialog* dialog = notice->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetScenePlayer(), nullptr) << "the notice's layout is in the image";
    objects_.push_back(dialog);
    for (int i = 0; i < 60 && notice->GetState() != AutoSaveCheck::kStateHold; ++i) {
        TaskManager::Execute();
        Frames(1);
    }
    ASSERT_EQ(notice->GetState(), AutoSaveCheck::kStateHold);
    for (int i = 0; i < 10; ++i) {
        TaskManager::Execute();
        Frames(1);
    }
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("title_autosave_notice"), "");
}

}  // namespace autosave_notice_picture
