#include <gtest/gtest.h>

#include <array>

#include "src/game/klogumo/manager/manager_pacing.h"

namespace {

using KloGumo::ManagerPacing;
using KloGumo::PacingPlayer;

PacingPlayer PacingSeat(uint32_t frame, uint32_t syncFrame, bool human = true, uint8_t team = 0) {
    PacingPlayer p;
    p.present = true;
    p.human = human;
    p.team = team;
    p.frame = frame;
    p.syncFrame = syncFrame;
    return p;
}

TEST(MixedPacingTest, AComputerWaitsFromThirtyOneFramesAheadOfAHumansInputUntilTwentyTwo) {
    ManagerPacing pacing;
    std::array<PacingPlayer, 2> seats = {PacingSeat(100, 100), PacingSeat(100, 100, false)};
    struct Step {
        uint32_t computerFrame;  // the human's input has arrived up to frame 100
        bool steps;
    };
    // 130 ahead is still fine, 131 starts the wait, which lasts while more than 122.
    const Step steps[] = {{130, true}, {131, false}, {125, false}, {123, false}, {122, true}, {125, true}};
    for (const Step& s : steps) {
        seats[0].frame = 200;  // the human itself is never behind the computer's frame here
        seats[1].frame = s.computerFrame;
        EXPECT_EQ(pacing.HoldIfAhead(seats, 1), s.steps) << s.computerFrame;
    }
    // Ahead of any player's own frame count holds at once, without a wait.
    seats[0].frame = 90;
    seats[1].frame = 95;
    EXPECT_FALSE(pacing.HoldIfAhead(seats, 1));
    EXPECT_EQ(pacing.GetStallMask(1), 0);
}

TEST(MixedPacingTest, TheLocalHumanWaitsForRemoteInputWithWiderLimitsOverTheInternet) {
    struct Case {
        uint32_t linkWord;
        uint32_t startsAt;
        uint32_t endsAt;
    };
    for (const Case& c : {Case{1, 131, 122}, Case{2, 131, 122}, Case{0, 301, 260}, Case{3, 301, 260}}) {
        ManagerPacing pacing;
        std::array<PacingPlayer, 2> seats = {PacingSeat(0, 0), PacingSeat(0, 100)};
        seats[0].frame = c.startsAt - 1;
        EXPECT_TRUE(pacing.HoldIfAheadOfRemote(seats, 0, 1, c.linkWord)) << c.linkWord;
        seats[0].frame = c.startsAt;
        EXPECT_FALSE(pacing.HoldIfAheadOfRemote(seats, 0, 1, c.linkWord)) << c.linkWord;
        seats[0].frame = c.endsAt + 1;
        EXPECT_FALSE(pacing.HoldIfAheadOfRemote(seats, 0, 1, c.linkWord)) << c.linkWord;
        seats[0].frame = c.endsAt;
        EXPECT_TRUE(pacing.HoldIfAheadOfRemote(seats, 0, 1, c.linkWord)) << c.linkWord;
        // Unlinked, the local human never waits.
        seats[0].frame = 1000;
        EXPECT_TRUE(pacing.HoldIfAheadOfRemote(seats, 0, 2, c.linkWord));
    }
}

TEST(MixedPacingTest, APlayerMayLeadLaterSeatsByOneFrameMoreThanEarlierOnes) {
    std::array<PacingPlayer, 3> seats = {PacingSeat(10, 10), PacingSeat(13, 13), PacingSeat(10, 10)};
    // Seat 1 leads seat 0 by 3 and seat 2 (after it) by 3: a lead of 2 covers only the later.
    EXPECT_FALSE(ManagerPacing::IsFrameInLead(seats, 1, 2, false, true));
    seats[0].frame = 11;
    EXPECT_TRUE(ManagerPacing::IsFrameInLead(seats, 1, 2, false, true));
    // A player who dropped out, or of another team when asked, does not hold it back.
    seats[0].frame = 0;
    seats[0].fieldOver = true;
    EXPECT_TRUE(ManagerPacing::IsFrameInLead(seats, 1, 2, false, true));
    seats[0].fieldOver = false;
    seats[0].team = 1;
    EXPECT_TRUE(ManagerPacing::IsFrameInLead(seats, 1, 2, true, true));
    EXPECT_FALSE(ManagerPacing::IsFrameInLead(seats, 1, 2, false, true));
    EXPECT_TRUE(ManagerPacing::IsFrameInLeadCapped(seats, 1, 0, 0, false, true));  // capped to frame 0
    // Without a relay every player leads freely; a seat without a player never does.
    EXPECT_TRUE(ManagerPacing::IsFrameInLead(seats, 1, 0, false, false));
    EXPECT_FALSE(ManagerPacing::IsFrameInLead(seats, 3, 0, false, true));
}

TEST(MixedPacingTest, AheadAndBehindAreJudgedAgainstEveryPresentSeat) {
    std::array<PacingPlayer, 3> seats = {PacingSeat(10, 12), PacingSeat(11, 11), PacingPlayer{}};
    seats[2].frame = 0;  // absent seats are ignored
    EXPECT_TRUE(ManagerPacing::IsNotAhead(seats, 0));
    EXPECT_FALSE(ManagerPacing::IsNotAhead(seats, 1));
    EXPECT_TRUE(ManagerPacing::IsBehindAnySync(seats, 0));   // seat 1's input reached 11
    EXPECT_TRUE(ManagerPacing::IsBehindAnySync(seats, 1));   // seat 0's input reached 12
    seats[0].syncFrame = 11;
    EXPECT_FALSE(ManagerPacing::IsBehindAnySync(seats, 1));
}

}  // namespace
