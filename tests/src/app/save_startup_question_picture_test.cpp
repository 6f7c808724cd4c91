// The save start-up's damaged-data question in the system message window, from the game image,
// drawn by the UI manager in the main pipeline's HUD group at 640 x 360 and compared with its
// golden image:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='SaveStartupPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/overlay/system/save_startup_question.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/ui/popup/script_input.h"

namespace save_startup_picture {

constexpr int kFrameLimit = 90;
constexpr int kSettleFrames = 30;

class SaveStartupPicture : public app_picture::LayoutScreenPicture {
protected:
    // A frame as the start-up runs it: the question, then its window.
    void Frame(app::SaveStartupQuestion& question) {
        EXPECT_EQ(question.Step(), app::SaveStartupQuestion::Answer::kNone) << "nobody has answered";
        if (app::ui::ReplayDlg::ReplaySaveDialog* dialog = question.GetDialog(); dialog != nullptr && objects_.empty()) {
            objects_.push_back(dialog);
        }
        Frames(1);
    }

    app::ui::test::ScriptInput input_;
};

// The damaged-data question: its message, the Yes and No buttons, the cursor on No.
TEST_F(SaveStartupPicture, TheDamagedDataQuestionWaitsOnNo) {
    app::SaveStartupQuestion question(world_.Game(), &heap_, app::SaveStartupQuestion::Kind::kDamaged, &input_);
    for (int i = 0; i < kFrameLimit && !question.IsWaitingForAnswer(); ++i) Frame(question);
    ASSERT_TRUE(question.IsWaitingForAnswer());
    for (int i = 0; i < kSettleFrames; ++i) Frame(question);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("save_startup_damaged_data"), "");
}

}  // namespace save_startup_picture
