#include "src/ui/popup/replay_save_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/overlay/error/network_indicator.h"
#include "src/system/input.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/popup/script_input.h"

namespace app::ui::ReplayDlg {
namespace {

namespace button = Input::button;
using Dialog = ReplaySaveDialog;
constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
constexpr int32_t kSavedText = 0;
constexpr int kFrameLimit = 30;

// The dialog without its layout: every animation counts as ended at once, so a test steps
// the state machine alone.
class ReplaySaveDialogTest : public rk::ui::test::UiGameWorld {
protected:
    Dialog* Make(const Dialog::Setup& setup = {}) {
        auto* dialog = static_cast<Dialog*>(Dialog::Create(&heap_));
        dialog->SetSetup(setup);
        dialog->SetInput(&input_);
        game_->AddGameObject(dialog);
        Frame(dialog);
        return dialog;
    }
    void Frame(Dialog* dialog) {
        dialog->Update(rk::game::StepTiming{kFrame}, 1);
        input_.Release();
    }
    // Opens and shows the dialog and runs it to its input state (or the wait of a window
    // without buttons).
    void OpenToInput(Dialog* dialog, uint32_t mode) {
        ASSERT_TRUE(dialog->Open(kSavedText, mode, 0, 0));
        dialog->Show();
        for (int i = 0; i < kFrameLimit && dialog->GetState() < Dialog::kStateInput; ++i) Frame(dialog);
        Frame(dialog);
    }
    // Runs until the finished flag; the frames it took.
    int RunToFinish(Dialog* dialog) {
        int frames = 0;
        while (!dialog->IsFinished() && frames < kFrameLimit) {
            Frame(dialog);
            ++frames;
        }
        return frames;
    }

    test::ScriptInput input_;
};

TEST_F(ReplaySaveDialogTest, ModesShowTheirButtonsAndStartOnTheirCursor) {
    struct Case {
        uint32_t mode;
        bool yes, no, ok;
        uint32_t cursor;
    };
    const Case cases[] = {
        {Dialog::kModeOk, false, false, true, Dialog::kCursorOk},
        {Dialog::kModeYesNo, true, true, false, Dialog::kCursorYes},
        {Dialog::kModeNoYes, true, true, false, Dialog::kCursorNo},
        {Dialog::kModeBusy, false, false, false, Dialog::kCursorNone},
        {Dialog::kModeNoButton, false, false, false, Dialog::kCursorNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Dialog* dialog = Make();
        EXPECT_TRUE(dialog->IsIdle());
        OpenToInput(dialog, c.mode);
        EXPECT_EQ(dialog->IsButtonShown(Dialog::kCursorYes), c.yes);
        EXPECT_EQ(dialog->IsButtonShown(Dialog::kCursorNo), c.no);
        EXPECT_EQ(dialog->IsButtonShown(Dialog::kCursorOk), c.ok);
        EXPECT_EQ(dialog->GetChosenButton(), c.cursor);
        EXPECT_EQ(dialog->GetSounds().cursor, 0u) << "opening plays no cursor change";
        dialog->Kill();
    }
}

// Every way of answering, from the pad or keyboard and from the mouse, and the button it
// chooses and the cue it plays.
TEST_F(ReplaySaveDialogTest, KeysAndThePointerChooseAButton) {
    enum class Step { kKey, kHover, kTap };
    struct Action {
        Step step;
        uint32_t value;  // a button mask or a shape kind
    };
    struct Case {
        const char* name;
        uint32_t mode;
        std::vector<Action> actions;
        uint32_t chosen;
        uint32_t cursorCues, decideCues, cancelCues;
    };
    const Case cases[] = {
        {"decide on OK", Dialog::kModeOk, {{Step::kKey, button::kDecide}}, Dialog::kCursorOk, 0, 1, 0},
        {"start decides too", Dialog::kModeYesNo, {{Step::kKey, button::kStart}}, Dialog::kCursorYes, 0, 1, 0},
        {"cancel with one button chooses OK", Dialog::kModeOk, {{Step::kKey, button::kCancel}}, Dialog::kCursorOk, 0, 0, 1},
        {"cancel chooses No", Dialog::kModeYesNo, {{Step::kKey, button::kCancel}}, Dialog::kCursorNo, 1, 0, 1},
        {"No first, cancel presses it", Dialog::kModeNoYes, {{Step::kKey, button::kCancel}}, Dialog::kCursorNo, 0, 0, 1},
        {"right moves to No, decide on No sounds as a cancel", Dialog::kModeYesNo,
         {{Step::kKey, button::kRight}, {Step::kKey, button::kDecide}}, Dialog::kCursorNo, 1, 0, 1},
        {"left toggles back", Dialog::kModeNoYes, {{Step::kKey, button::kLeft}, {Step::kKey, button::kDecide}},
         Dialog::kCursorYes, 1, 1, 0},
        {"left or right does nothing with one button", Dialog::kModeOk,
         {{Step::kKey, button::kLeft}, {Step::kKey, button::kDecide}}, Dialog::kCursorOk, 0, 1, 0},
        {"hover moves the cursor", Dialog::kModeYesNo, {{Step::kHover, Dialog::kCursorNo}, {Step::kKey, button::kDecide}},
         Dialog::kCursorNo, 1, 0, 1},
        {"a tap on a button chooses it", Dialog::kModeNoYes, {{Step::kTap, Dialog::kCursorYes}}, Dialog::kCursorYes, 1, 1, 0},
        {"a tap outside cancels", Dialog::kModeYesNo, {{Step::kTap, Dialog::kShapeOutside}}, Dialog::kCursorNo, 1, 0, 1},
        {"a tap on the window does nothing", Dialog::kModeOk,
         {{Step::kTap, Dialog::kShapeWindow}, {Step::kKey, button::kDecide}}, Dialog::kCursorOk, 0, 1, 0},
        {"a hidden button cannot be hovered or tapped", Dialog::kModeOk,
         {{Step::kHover, Dialog::kCursorNo}, {Step::kTap, Dialog::kCursorYes}, {Step::kKey, button::kCancel}},
         Dialog::kCursorOk, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog* dialog = Make();
        OpenToInput(dialog, c.mode);
        for (const Action& action : c.actions) {
            if (dialog->GetState() != Dialog::kStateInput) break;
            if (action.step == Step::kKey) input_.Press(action.value);
            else dialog->HandlePointer(action.step == Step::kHover ? kEntered : kTapped, action.value);
            Frame(dialog);
        }
        EXPECT_LT(RunToFinish(dialog), kFrameLimit);
        EXPECT_EQ(dialog->GetChosenButton(), c.chosen);
        EXPECT_EQ(dialog->GetSounds().cursor, c.cursorCues);
        EXPECT_EQ(dialog->GetSounds().decide, c.decideCues);
        EXPECT_EQ(dialog->GetSounds().cancel, c.cancelCues);
        EXPECT_TRUE(dialog->IsIdle()) << "a finished dialog can be opened again";
        dialog->Kill();
    }
}

TEST_F(ReplaySaveDialogTest, ASilentDialogPlaysNothing) {
    Dialog::Setup setup;
    setup.silent = 1;
    Dialog* dialog = Make(setup);
    OpenToInput(dialog, Dialog::kModeYesNo);
    input_.Press(button::kRight);
    Frame(dialog);
    input_.Press(button::kDecide);
    Frame(dialog);
    RunToFinish(dialog);
    EXPECT_EQ(dialog->GetChosenButton(), Dialog::kCursorNo);
    EXPECT_EQ(dialog->GetSounds().cursor + dialog->GetSounds().decide + dialog->GetSounds().cancel, 0u);
}

// The input before the dialog is shown, while it enters and after it decided is not taken.
TEST_F(ReplaySaveDialogTest, InputCountsOnlyWhileWaitingForIt) {
    Dialog* dialog = Make();
    ASSERT_TRUE(dialog->Open(kSavedText, Dialog::kModeYesNo, 0, 0));
    dialog->HandlePointer(kTapped, Dialog::kShapeOutside);
    input_.Press(button::kCancel);
    Frame(dialog);
    EXPECT_TRUE(dialog->IsIdle());
    dialog->Show();
    dialog->HandlePointer(kTapped, Dialog::kCursorNo);
    EXPECT_EQ(dialog->GetChosenButton(), Dialog::kCursorYes);
    OpenToInput(dialog, Dialog::kModeYesNo);
    input_.Press(button::kDecide);
    Frame(dialog);
    dialog->HandlePointer(kTapped, Dialog::kCursorNo);
    RunToFinish(dialog);
    EXPECT_EQ(dialog->GetChosenButton(), Dialog::kCursorYes);
}

// A window without buttons, and the busy one, wait for the owner; keys do not close them.
TEST_F(ReplaySaveDialogTest, WindowsWithoutButtonsWaitUntilTheOwnerClosesThem) {
    for (uint32_t mode : {Dialog::kModeNoButton, Dialog::kModeBusy}) {
        SCOPED_TRACE(mode);
        Dialog* dialog = Make();
        OpenToInput(dialog, mode);
        EXPECT_EQ(dialog->GetState(), Dialog::kStateWaiting);
        EXPECT_TRUE(dialog->IsBusy());
        input_.Press(button::kCancel | button::kDecide);
        for (int i = 0; i < 5; ++i) Frame(dialog);
        EXPECT_FALSE(dialog->IsFinished());
        NetworkIndicator* indicator = dialog->GetIndicator();
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->GetState() != NetworkIndicator::kHidden, mode == Dialog::kModeBusy);
        dialog->RequestClose();
        EXPECT_LT(RunToFinish(dialog), kFrameLimit);
        EXPECT_EQ(dialog->GetChosenButton(), Dialog::kCursorNone);
        EXPECT_FALSE(dialog->IsBusy());
        dialog->Kill();
    }
}

TEST_F(ReplaySaveDialogTest, TheIndicatorIsLeftOutOnRequest) {
    Dialog::Setup setup;
    setup.noIndicator = 1;
    Dialog* dialog = Make(setup);
    EXPECT_TRUE(dialog->IsReady());
    EXPECT_EQ(dialog->GetIndicator(), nullptr);
    OpenToInput(dialog, Dialog::kModeBusy);
    dialog->RequestClose();
    EXPECT_LT(RunToFinish(dialog), kFrameLimit);
}

TEST_F(ReplaySaveDialogTest, TextIdsAndModesOutsideTheTablesAreRefused) {
    Dialog* dialog = Make();
    ASSERT_TRUE(dialog->Open(21, Dialog::kModeOk, 0, 0));
    EXPECT_EQ(dialog->GetTextId(), 21);
    for (int32_t id : {-1, 22, 0x7FFF}) {
        EXPECT_FALSE(dialog->Open(id, Dialog::kModeOk, 0, 0)) << id;
        EXPECT_EQ(dialog->GetTextId(), 21) << id;
    }
    EXPECT_FALSE(dialog->Open(0, 5, 0, 0));
    EXPECT_EQ(dialog->GetMode(), Dialog::kModeOk);
    EXPECT_STREQ(Dialog::GetTextKey(-1), "");
    EXPECT_STREQ(Dialog::GetTextKey(22), "");
    EXPECT_STREQ(Dialog::GetTextKey(0), "replay_popup_saved");
    EXPECT_STREQ(Dialog::GetTextKey(9), "WINDOW_result00");
    EXPECT_STREQ(Dialog::GetTextKey(21), "savedata_break_error");
}

}  // namespace
}  // namespace app::ui::ReplayDlg
