#include "src/ui/gamesetting/handicap_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::ui::PreGameSetting {
namespace {

using Outcome = HandicapEditor::Outcome;

HandicapSetup Seats(uint32_t layoutKind, std::vector<bool> computers, int32_t gameKind = 1) {
    HandicapSetup setup;
    setup.playerCount = static_cast<uint32_t>(computers.size());
    for (uint32_t p = 0; p < computers.size(); ++p) setup.seats[p].computer = computers[p];
    setup.layoutKind = layoutKind;
    setup.gameKind = gameKind;
    return setup;
}

HandicapInput Active(uint32_t mask) {
    HandicapInput input;
    input.active.newlyPressed = mask;
    input.active.pressedOrRepeated = mask;
    return input;
}

HandicapInput Player(uint32_t controller, uint32_t mask) {
    HandicapInput input;
    input.perPlayer[controller].newlyPressed = mask;
    input.perPlayer[controller].pressedOrRepeated = mask;
    return input;
}

TEST(HandicapEditorTest, EvenLevelKindsStepByTwoAndWrap) {
    HandicapEditor editor(Seats(0, {false}, 0));
    std::vector<int> levels;
    for (int i = 0; i < 4; ++i) {
        editor.Update(Active(PageButtons::kDown));
        levels.push_back(editor.GetLevel(0));
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 4, 0, 2}));
    editor.Update(Active(PageButtons::kUp));
    editor.Update(Active(PageButtons::kUp));
    EXPECT_EQ(editor.GetLevel(0), 4);
}

TEST(HandicapEditorTest, AnOddStoredLevelNeverShowsInAnEvenLevelKind) {
    HandicapSetup setup = Seats(0, {false}, 11);
    setup.seats[0].level = 3;
    HandicapEditor editor(setup);
    editor.Update(Active(PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(0), 4);
}

TEST(HandicapEditorTest, OtherKindsStepByOneThroughAllFiveLevels) {
    HandicapEditor editor(Seats(0, {false}, 3));
    editor.Update(Active(PageButtons::kUp));
    EXPECT_EQ(editor.GetLevel(0), 4);
    editor.Update(Active(PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(0), 0);
    editor.Update(Active(PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(0), 1);
    ASSERT_EQ(editor.GetEventCount(), 1u);
    EXPECT_EQ(editor.GetEvent(0).kind, HandicapEvent::kLevelChanged);
}

TEST(HandicapEditorTest, CancelOnTheFirstPlayerClosesWithoutConfirmingAnyone) {
    HandicapEditor editor(Seats(2, {false, true, true, true}));
    editor.Update(Active(PageButtons::kDown));
    editor.Update(Active(PageButtons::kCancel));
    EXPECT_EQ(editor.GetOutcome(), Outcome::kCancelled);
    EXPECT_EQ(editor.GetConfirmedMask(), 0);
}

TEST(HandicapEditorTest, OneControllerSetsEveryHandicapInTurnAndCancelReopensThePrevious) {
    HandicapEditor editor(Seats(2, {false, true, true, true}));
    ASSERT_FALSE(editor.IsEveryoneAtOnce());
    for (uint32_t p = 0; p < 4; ++p) {
        for (uint32_t i = 0; i <= p; ++i) editor.Update(Active(PageButtons::kDown));
        if (p == 2) {
            editor.Update(Active(PageButtons::kCancel));
            EXPECT_EQ(editor.GetCursor(), 1u);
            EXPECT_FALSE(editor.IsConfirmed(1));
            editor.Update(Active(PageButtons::kDecide));
        }
        EXPECT_EQ(editor.GetCursor(), p);
        editor.Update(Active(PageButtons::kDecide));
    }
    EXPECT_EQ(editor.GetOutcome(), Outcome::kAllConfirmed);
    EXPECT_EQ(editor.GetLevel(0), 1);
    EXPECT_EQ(editor.GetLevel(1), 2);
    EXPECT_EQ(editor.GetLevel(2), 3);
    EXPECT_EQ(editor.GetLevel(3), 4);
}

TEST(HandicapEditorTest, StartConfirmsEveryoneFromTheCursorOn) {
    HandicapEditor editor(Seats(2, {false, true, true}));
    editor.Update(Active(PageButtons::kDecide));
    editor.Update(Active(PageButtons::kStart));
    EXPECT_EQ(editor.GetOutcome(), Outcome::kAllConfirmed);
}

TEST(HandicapEditorTest, TwoPeopleSetTheirOwnAtOnceAndTheComputersThroughTheCursorAfterwards) {
    HandicapEditor editor(Seats(2, {false, false, true, true}));
    ASSERT_TRUE(editor.IsEveryoneAtOnce());
    editor.Update(Player(1, PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(1), 1);
    EXPECT_EQ(editor.GetLevel(2), 0) << "a computer waits for the cursor";
    editor.Update(Player(0, PageButtons::kUp));
    EXPECT_EQ(editor.GetLevel(0), 4);
    editor.Update(Player(1, PageButtons::kDecide));
    EXPECT_TRUE(editor.IsConfirmed(1));
    EXPECT_EQ(editor.GetCursor(), 2u) << "with several people the cursor goes to the next computer";
    editor.Update(Player(1, PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(1), 1) << "a confirmed player's level stays";
    editor.Update(Player(0, PageButtons::kDecide));
    EXPECT_TRUE(editor.IsConfirmed(0));
    // Controller 0 now edits the computer under the cursor.
    editor.Update(Player(0, PageButtons::kDown));
    EXPECT_EQ(editor.GetLevel(2), 1);
    editor.Update(Player(0, PageButtons::kDecide));
    EXPECT_EQ(editor.GetCursor(), 3u);
    editor.Update(Player(0, PageButtons::kDecide));
    EXPECT_EQ(editor.GetOutcome(), Outcome::kAllConfirmed);
}

TEST(HandicapEditorTest, SkillBattlePlayersConfirmInSeatOrder) {
    HandicapEditor editor(Seats(1, {false, false}, 5));
    editor.Update(Player(1, PageButtons::kDecide));
    EXPECT_FALSE(editor.IsConfirmed(1));
    editor.Update(Player(0, PageButtons::kDecide));
    ASSERT_GE(editor.GetEventCount(), 2u);
    EXPECT_EQ(editor.GetEvent(1).kind, HandicapEvent::kOpened);
    EXPECT_EQ(editor.GetEvent(1).player, 1);
    editor.Update(Player(1, PageButtons::kDecide));
    EXPECT_EQ(editor.GetOutcome(), Outcome::kAllConfirmed);
}

TEST(HandicapEditorTest, ArrowClicksChangeTheClickedPlayerAndOnlineLinksTakeNoInput) {
    HandicapEditor editor(Seats(0, {false}, 1));
    HandicapInput click;
    click.clickedPlayer = 0;
    click.clickedDown = true;
    editor.Update(click);
    EXPECT_EQ(editor.GetLevel(0), 1);
    click = {};
    click.clickedPage = true;
    editor.Update(click);
    EXPECT_EQ(editor.GetOutcome(), Outcome::kAllConfirmed);

    HandicapSetup online = Seats(1, {false, false});
    online.onlineLink = true;
    HandicapEditor linked(online);
    linked.Update(Player(0, PageButtons::kDecide));
    linked.Update(Active(PageButtons::kDecide));
    EXPECT_EQ(linked.GetConfirmedMask(), 0);
    EXPECT_EQ(linked.GetOutcome(), Outcome::kEditing);
}

}  // namespace
}  // namespace app::ui::PreGameSetting
