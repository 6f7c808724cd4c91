#include "src/ui/popup/person_com_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/system/input.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/popup/script_input.h"

namespace app::ui {
namespace {

namespace button = Input::button;
using Dialog = PersonComDialog;
constexpr float kCountFrame = 1.0f / 60.0f;
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
constexpr int kCountFrameLimit = 30;

constexpr Dialog::ValueRecord kMembers{1, 1, 4, 2};
constexpr Dialog::ValueRecord kComs{1, 0, 3, 1};
constexpr Dialog::ValueRecord kUnavailable{0, 0, 0, 0};

// What the change callback heard: the counts at each call.
struct Changes {
    std::vector<std::pair<int32_t, int32_t>> seen;
    static void Record(Dialog* dialog, void* context) {
        static_cast<Changes*>(context)->seen.emplace_back(dialog->GetMemberCount(), dialog->GetComCount());
    }
};

// The dialog without its layout: every animation counts as ended at once.
class PersonComDialogTest : public rk::ui::test::UiGameWorld {
protected:
    Dialog* Make(uint32_t style = Dialog::kStyleSolo) {
        auto* dialog = static_cast<Dialog*>(Dialog::Create(&heap_));
        Dialog::Setup setup;
        setup.callback = &Changes::Record;
        setup.context = &changes_;
        setup.style = style;
        dialog->SetSetup(setup);
        dialog->SetInput(&input_);
        game_->AddGameObject(dialog);
        return dialog;
    }
    void Frame(Dialog* dialog) {
        dialog->Update(rk::game::StepTiming{kCountFrame}, 1);
        input_.Release();
    }
    Dialog* OpenToInput(const Dialog::ValueRecord& member, const Dialog::ValueRecord& com,
                        uint32_t help = Dialog::kHelpNormal) {
        Dialog* dialog = Make();
        dialog->Open(member, com, help);
        for (int i = 0; i < kCountFrameLimit && dialog->GetState() != Dialog::kStateInput; ++i) Frame(dialog);
        EXPECT_EQ(dialog->GetState(), Dialog::kStateInput);
        return dialog;
    }
    void Press(Dialog* dialog, uint32_t mask) {
        input_.Press(mask);
        Frame(dialog);
    }
    void RunToClosed(Dialog* dialog) {
        for (int i = 0; i < kCountFrameLimit && dialog->IsSelecting(); ++i) Frame(dialog);
        EXPECT_FALSE(dialog->IsSelecting());
    }

    test::ScriptInput input_;
    Changes changes_;
};

TEST_F(PersonComDialogTest, OpeningClampsTheValuesAndStartsOnTheFirstAvailableRow) {
    Dialog* dialog = Make();
    dialog->Open(Dialog::ValueRecord{1, 2, 4, 9}, Dialog::ValueRecord{1, 1, 3, -5}, Dialog::kHelpNormal);
    EXPECT_EQ(dialog->GetMemberCount(), 4);
    EXPECT_EQ(dialog->GetComCount(), 1);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemMember);
    EXPECT_STREQ(dialog->GetHelpKey(), "arcade_popup_note_member");
    ASSERT_EQ(changes_.seen.size(), 1u) << "the owner hears the opening values";
    EXPECT_EQ(changes_.seen[0], std::make_pair(4, 1));
    EXPECT_EQ(dialog->GetResult(), Dialog::kResultCancelled);
}

// With only the computer row available the cursor starts there, and up and down pass the
// member row by.
TEST_F(PersonComDialogTest, AnUnavailableRowIsSkipped) {
    Dialog* dialog = OpenToInput(kUnavailable, kComs);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemCom);
    const std::vector<std::pair<uint32_t, uint32_t>> moves = {
        {button::kDown, Dialog::kItemOk}, {button::kDown, Dialog::kItemCom}, {button::kUp, Dialog::kItemOk},
        {button::kUp, Dialog::kItemCom}};
    for (const auto& [key, expected] : moves) {
        Press(dialog, key);
        EXPECT_EQ(dialog->GetCursor(), expected);
    }
    dialog->HandlePointer(kEntered, Dialog::kShapeMember);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemCom) << "a hover over an unavailable row does nothing";
    EXPECT_EQ(dialog->GetSounds().cursor, moves.size());
}

TEST_F(PersonComDialogTest, UpAndDownWrapAroundAllThreeItems) {
    Dialog* dialog = OpenToInput(kMembers, kComs);
    Press(dialog, button::kUp);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemOk);
    EXPECT_EQ(dialog->GetHelpKey(), nullptr) << "the OK button has no help line";
    Press(dialog, button::kDown);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemMember);
    Press(dialog, button::kDown);
    EXPECT_EQ(dialog->GetCursor(), Dialog::kItemCom);
    EXPECT_STREQ(dialog->GetHelpKey(), "arcade_popup_note_COM");
}

// A fresh press at an end wraps to the other end; holding the key only counts to the end.
TEST_F(PersonComDialogTest, OnlyAFreshPressWrapsPastAnEnd) {
    struct Case {
        const char* name;
        uint32_t key;
        bool fresh;
        int8_t start;
        int32_t expected;
    };
    const Case cases[] = {
        {"left pressed at the minimum", button::kLeft, true, 1, 4},
        {"left held at the minimum", button::kLeft, false, 1, 1},
        {"left held above it", button::kLeft, false, 3, 2},
        {"right pressed at the maximum", button::kRight, true, 4, 1},
        {"right held at the maximum", button::kRight, false, 4, 4},
        {"right pressed below it", button::kRight, true, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog::ValueRecord member = kMembers;
        member.value = c.start;
        Dialog* dialog = OpenToInput(member, kComs);
        const uint32_t cuesBefore = dialog->GetSounds().cursor;
        if (c.fresh) input_.Press(c.key);
        else input_.RepeatStep(c.key);
        Frame(dialog);
        EXPECT_EQ(dialog->GetMemberCount(), c.expected);
        EXPECT_EQ(dialog->GetSounds().cursor - cuesBefore, c.expected != c.start ? 1u : 0u);
        dialog->Kill();
    }
}

TEST_F(PersonComDialogTest, TheOwnerHearsEachChangeOnce) {
    Dialog* dialog = OpenToInput(kMembers, kComs);
    changes_.seen.clear();
    Press(dialog, button::kRight);
    Frame(dialog);
    Press(dialog, button::kDown);
    Press(dialog, button::kLeft);
    Press(dialog, button::kLeft);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{3, 1}, {3, 0}, {3, 3}};
    EXPECT_EQ(changes_.seen, expected);
}

TEST_F(PersonComDialogTest, ANewComputerRangeClampsTheValueAtOnce) {
    Dialog* dialog = OpenToInput(kMembers, Dialog::ValueRecord{1, 0, 7, 6});
    dialog->SetComRange(1, 3);
    EXPECT_EQ(dialog->GetComCount(), 3);
    dialog->SetComRange(5, 2);
    EXPECT_EQ(dialog->GetComCount(), 5) << "an upside-down range is its minimum alone";
    dialog->SetMemberValue(40);
    EXPECT_EQ(dialog->GetMemberCount(), 4);
    dialog->SetComValue(-3);
    EXPECT_EQ(dialog->GetComCount(), 5);
}

// Every way out: the result the owner reads and the cues that were played.
TEST_F(PersonComDialogTest, DecideAndCancelFromKeysAndPointer) {
    enum class Step { kKey, kHover, kTap };
    struct Case {
        const char* name;
        std::vector<std::pair<Step, uint32_t>> actions;
        uint32_t result;
        uint32_t decideCues, cancelCues;
    };
    const Case cases[] = {
        {"decide on a row moves to OK, then decides", {{Step::kKey, button::kDecide}, {Step::kKey, button::kDecide}},
         Dialog::kResultDecided, 2, 0},
        {"start decides as well", {{Step::kHover, Dialog::kShapeOk}, {Step::kKey, button::kStart}}, Dialog::kResultDecided, 1, 0},
        {"cancel", {{Step::kKey, button::kCancel}}, Dialog::kResultCancelled, 0, 1},
        {"cancel after the cursor reached OK", {{Step::kKey, button::kDecide}, {Step::kKey, button::kCancel}},
         Dialog::kResultCancelled, 1, 1},
        {"a tap outside the window cancels", {{Step::kTap, Dialog::kShapeOutside}}, Dialog::kResultCancelled, 0, 1},
        {"a tap on the window does nothing", {{Step::kTap, Dialog::kShapeWindow}, {Step::kHover, Dialog::kShapeOk},
          {Step::kKey, button::kDecide}}, Dialog::kResultDecided, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog* dialog = OpenToInput(kMembers, kComs);
        for (const auto& [step, value] : c.actions) {
            ASSERT_EQ(dialog->GetState(), Dialog::kStateInput);
            if (step == Step::kKey) input_.Press(value);
            else dialog->HandlePointer(step == Step::kHover ? kEntered : kTapped, value);
            Frame(dialog);
        }
        RunToClosed(dialog);
        EXPECT_EQ(dialog->GetResult(), c.result);
        EXPECT_EQ(dialog->GetSounds().decide, c.decideCues);
        EXPECT_EQ(dialog->GetSounds().cancel, c.cancelCues);
        EXPECT_EQ(dialog->GetMemberCount(), kMembers.value);
        dialog->Kill();
    }
}

TEST_F(PersonComDialogTest, TheTournamentVariantHasItsOwnHelp) {
    Dialog* dialog = OpenToInput(kMembers, kComs, Dialog::kHelpTournament);
    EXPECT_STREQ(dialog->GetHelpKey(), "arcade_popup_tournamentmenber");
    dialog->HandlePointer(kEntered, Dialog::kShapeCom);
    EXPECT_STREQ(dialog->GetHelpKey(), "arcade_popup_tournamentcom");
}

TEST_F(PersonComDialogTest, InputBeforeTheDialogIsOpenIsNotTaken) {
    Dialog* dialog = Make();
    dialog->HandlePointer(kTapped, Dialog::kShapeOutside);
    input_.Press(button::kRight | button::kCancel);
    Frame(dialog);
    EXPECT_EQ(dialog->GetState(), Dialog::kStateClosed);
    EXPECT_EQ(dialog->GetSounds().cancel, 0u);
}

}  // namespace
}  // namespace app::ui
