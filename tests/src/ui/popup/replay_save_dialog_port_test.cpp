#include "src/ui/popup/replay_save_dialog_port.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/system/input.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/popup/script_input.h"

namespace app::ui::ReplayDlg {
namespace port_test {

namespace button = Input::button;
using Kind = Gumo::Replay::SaveDialog::Kind;
using Answer = Gumo::Replay::SaveDialog::Answer;
constexpr int kFrameLimit = 40;

// The port over its window without a layout (animations end at once), polled once a frame as
// the replay's save sequence polls it.
class ReplaySaveDialogPortTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        port_ = std::make_unique<ReplaySaveDialogPort>(game_);
        window_ = port_->GetWindow();
        ASSERT_NE(window_, nullptr);
        window_->SetInput(&input_);
        Frame();
    }
    void TearDown() override {
        port_.reset();
        UiGameWorld::TearDown();
    }
    void Frame() {
        (void)port_->GetAnswer();
        (void)port_->IsIdle();
        window_->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
        input_.Release();
    }
    void FramesUntilState(uint32_t state) {
        for (int i = 0; i < kFrameLimit && window_->GetState() != state; ++i) Frame();
        ASSERT_EQ(window_->GetState(), state);
    }
    Answer FramesUntilAnswer() {
        for (int i = 0; i < kFrameLimit && port_->GetAnswer() == Answer::kNone; ++i) Frame();
        return port_->GetAnswer();
    }

    std::unique_ptr<ReplaySaveDialogPort> port_;
    ReplaySaveDialog* window_ = nullptr;
    test::ScriptInput input_;
};

TEST_F(ReplaySaveDialogPortTest, AQuestionIsAnsweredByTheButtonThatClosedIt) {
    struct Case {
        Kind kind;
        uint32_t press;
        Answer answer;
    };
    const Case cases[] = {
        {Kind::kWrite, button::kDecide, Answer::kYes},
        {Kind::kOverwrite, button::kCancel, Answer::kNo},
        {Kind::kSizeOver, button::kRight, Answer::kNo},  // to No, then decided below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        port_->Open(c.kind, 0, 0);
        EXPECT_EQ(port_->GetAnswer(), Answer::kNone);
        FramesUntilState(ReplaySaveDialog::kStateInput);
        EXPECT_EQ(window_->GetTextId(), static_cast<int32_t>(c.kind));
        EXPECT_TRUE(window_->IsButtonShown(ReplaySaveDialog::kCursorYes));
        EXPECT_TRUE(window_->IsButtonShown(ReplaySaveDialog::kCursorNo));
        input_.Press(c.press);
        Frame();
        if (c.press == button::kRight) {
            input_.Press(button::kDecide);
            Frame();
        }
        EXPECT_EQ(FramesUntilAnswer(), c.answer);
        port_->Close();
        EXPECT_EQ(port_->GetAnswer(), Answer::kNone) << "a closed request has no answer";
    }
}

// A notice is read with OK (cancel chooses it too, as No is hidden); its counts reach the text.
TEST_F(ReplaySaveDialogPortTest, ANoticeWaitsForOk) {
    port_->Open(Kind::kWrittenYours, 3, 50);
    FramesUntilState(ReplaySaveDialog::kStateInput);
    EXPECT_EQ(window_->GetMode(), ReplaySaveDialog::kModeOk);
    EXPECT_EQ(port_->GetAnswer(), Answer::kNone);
    input_.Press(button::kCancel);
    Frame();
    EXPECT_EQ(FramesUntilAnswer(), Answer::kClose);
}

// The writing notice has no button: it stands, counting as settled, until the sequence
// closes it; a request made while it leaves is shown once it has left.
TEST_F(ReplaySaveDialogPortTest, TheWritingNoticeStandsUntilClosedAndTheNextRequestWaitsForIt) {
    port_->Open(Kind::kWriting, 0, 0);
    EXPECT_FALSE(port_->IsIdle()) << "entering";
    FramesUntilState(ReplaySaveDialog::kStateWaiting);
    EXPECT_EQ(window_->GetMode(), ReplaySaveDialog::kModeBusy);
    EXPECT_TRUE(port_->IsIdle());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(window_->GetState(), ReplaySaveDialog::kStateWaiting);
    EXPECT_EQ(port_->GetAnswer(), Answer::kNone);

    port_->Close();
    port_->Open(Kind::kOver, 0, 0);
    EXPECT_FALSE(port_->IsIdle()) << "the writing notice is still leaving";
    EXPECT_EQ(window_->GetTextId(), static_cast<int32_t>(Kind::kWriting));
    FramesUntilState(ReplaySaveDialog::kStateInput);
    EXPECT_EQ(window_->GetTextId(), static_cast<int32_t>(Kind::kOver));
    input_.Press(button::kDecide);
    Frame();
    EXPECT_EQ(FramesUntilAnswer(), Answer::kClose);
    port_->Close();
    Frame();
    EXPECT_TRUE(port_->IsIdle());
}

// A match whose window went away still finishes its save: the port agrees.
TEST_F(ReplaySaveDialogPortTest, WithoutItsWindowThePortAgrees) {
    window_->Kill();
    game_->RemoveKilledObjects();
    ASSERT_EQ(port_->GetWindow(), nullptr);
    port_->Open(Kind::kWrite, 0, 0);
    EXPECT_TRUE(port_->IsIdle());
    EXPECT_EQ(port_->GetAnswer(), Answer::kYes);
    port_->Open(Kind::kSaved, 0, 0);
    EXPECT_EQ(port_->GetAnswer(), Answer::kClose);
}

}  // namespace port_test
}  // namespace app::ui::ReplayDlg
