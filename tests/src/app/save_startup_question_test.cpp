// The save start-up's question in its window: which message and buttons it shows for damaged
// save data and for data that cannot be used, and what the player's answer means.
#include "src/overlay/system/save_startup_question.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/overlay/system/platform_startup_save.h"
#include "src/system/input.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/popup/script_input.h"

namespace app::save_startup_question_test {

namespace button = Input::button;
using Dialog = app::ui::ReplayDlg::ReplaySaveDialog;
using Answer = SaveStartupQuestion::Answer;
using Kind = SaveStartupQuestion::Kind;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 60;

// The window without its layout: its animations count as ended at once.
class SaveStartupQuestionTest : public rk::ui::test::UiGameWorld {
protected:
    // One frame: the question, then its window; a key pressed for this frame only.
    Answer Frame(SaveStartupQuestion& question, uint32_t press = 0) {
        if (press != 0) input_.Press(press);
        const Answer answer = question.Step();
        if (Dialog* dialog = question.GetDialog()) dialog->Update(rk::game::StepTiming{kFrame}, 1);
        input_.Release();
        return answer;
    }
    // Frames until the window waits for the player.
    void RunToInput(SaveStartupQuestion& question) {
        for (int i = 0; i < kFrameLimit; ++i) {
            (void)Frame(question);
            const Dialog* dialog = question.GetDialog();
            if (dialog != nullptr && dialog->GetState() == Dialog::kStateInput) return;
        }
        FAIL() << "the window never waited for the player";
    }
    Answer RunToAnswer(SaveStartupQuestion& question) {
        for (int i = 0; i < kFrameLimit; ++i) {
            const Answer answer = Frame(question);
            if (answer != Answer::kNone) return answer;
        }
        return Answer::kNone;
    }

    app::ui::test::ScriptInput input_;
};

TEST_F(SaveStartupQuestionTest, TheWindowShowsTheQuestionOfItsKind) {
    struct Case {
        Kind kind;
        int32_t text;
        uint32_t mode;
        uint32_t cursor;
    };
    for (const Case& c : {Case{Kind::kDamaged, SaveStartupQuestion::kDamagedText, Dialog::kModeNoYes, Dialog::kCursorNo},
                          Case{Kind::kCannotUse, SaveStartupQuestion::kCannotUseText, Dialog::kModeOk, Dialog::kCursorOk}}) {
        SCOPED_TRACE(c.text);
        SaveStartupQuestion question(game_, &heap_, c.kind, &input_);
        EXPECT_FALSE(question.IsWaitingForAnswer());
        RunToInput(question);
        EXPECT_TRUE(question.IsWaitingForAnswer());
        const Dialog* dialog = question.GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTextId(), c.text);
        EXPECT_EQ(dialog->GetMode(), c.mode);
        EXPECT_EQ(dialog->GetChosenButton(), c.cursor);
        EXPECT_EQ(dialog->GetIndicator(), nullptr) << "no busy indicator";
    }
    EXPECT_STREQ(Dialog::GetTextKey(SaveStartupQuestion::kDamagedText), SaveStartup::kBrokenDataText);
    EXPECT_STREQ(Dialog::GetTextKey(SaveStartupQuestion::kCannotUseText), SaveStartup::kCreateFailedText);
    EXPECT_EQ(SaveStartupQuestion::KindOfText(SaveStartup::kBrokenDataText), Kind::kDamaged);
    EXPECT_EQ(SaveStartupQuestion::KindOfText(SaveStartup::kCreateFailedText), Kind::kCannotUse);
}

// Only Yes to damaged data makes new data; No, cancel and OK end the program. The answer
// comes once the window has closed, and the window is gone with it.
TEST_F(SaveStartupQuestionTest, OnlyYesToDamagedDataMakesNewData) {
    struct Case {
        const char* name;
        Kind kind;
        std::vector<uint32_t> presses;
        Answer answer;
    };
    const Case cases[] = {
        {"decide on the first cursor, No", Kind::kDamaged, {button::kDecide}, Answer::kQuit},
        {"cancel", Kind::kDamaged, {button::kCancel}, Answer::kQuit},
        {"over to Yes and decide", Kind::kDamaged, {button::kLeft, button::kDecide}, Answer::kCreateNewData},
        {"OK", Kind::kCannotUse, {button::kDecide}, Answer::kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStartupQuestion question(game_, &heap_, c.kind, &input_);
        RunToInput(question);
        for (uint32_t press : c.presses) EXPECT_EQ(Frame(question, press), Answer::kNone);
        EXPECT_EQ(RunToAnswer(question), c.answer);
        EXPECT_EQ(question.GetDialog(), nullptr);
        EXPECT_EQ(question.Step(), c.answer) << "the answer stays";
        game_->RemoveKilledObjects();
    }
}

// A window that cannot be made, or that goes away unanswered, leaves nobody to say Yes.
TEST_F(SaveStartupQuestionTest, WithoutItsWindowTheAnswerIsQuit) {
    SaveStartupQuestion noGame(nullptr, &heap_, Kind::kDamaged, &input_);
    EXPECT_EQ(noGame.Step(), Answer::kQuit);

    SaveStartupQuestion question(game_, &heap_, Kind::kDamaged, &input_);
    (void)Frame(question);
    ASSERT_NE(question.GetDialog(), nullptr);
    question.GetDialog()->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(RunToAnswer(question), Answer::kQuit);
}

}  // namespace app::save_startup_question_test
