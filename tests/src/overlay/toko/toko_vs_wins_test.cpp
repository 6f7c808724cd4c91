#include "src/overlay/toko/toko_vs_wins.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/overlay/toko/gumo2p_toko.h"
#include "tests/src/overlay/toko/streak_displays_fixture.h"

namespace Gumo::P2P {
namespace {

using streak_displays_test::kDisplayFrameLimit;
using streak_displays_test::StreakDisplaysTest;

// Each win pops up; the next one sends the last away with its cue, and the streak's end turns
// whatever is up to "lose", even when a newer win came in the same frame.
TEST_F(StreakDisplaysTest, WinPopUpsLeaveForTheNextWinAndLoseWithTheStreak) {
    cGumoToko* scene = Start(kKindNormal);
    ASSERT_NE(scene, nullptr);
    for (uint32_t i = 0; i < kDisplayFrameLimit && scene->GetState() != Main::kStatePlay; ++i) match_->Step();
    int32_t raw = 1;
    bool ended = false;
    auto* first = new TokoVsWinsDisp(scene, 1, &raw, &ended);
    first->Update();
    first->Update();
    EXPECT_EQ(first->GetState(), TokoVsWinsDisp::State::kShown);
    raw = 2;
    first->Update();
    first->Update();
    EXPECT_EQ(first->GetState(), TokoVsWinsDisp::State::kLeaving) << "and has played its first leaving frame";
    for (uint32_t i = 1; i < TokoVsWinsDisp::kLeaveSoundFrame; ++i) first->Update();
    EXPECT_FALSE(first->HasPlayedLeaveSound());
    first->Update();
    EXPECT_TRUE(first->HasPlayedLeaveSound()) << "the cue sounds after the leaving animation's 26th frame";
    EXPECT_TRUE(first->IsDead()) << "gone once it has left";

    auto* second = new TokoVsWinsDisp(scene, 2, &raw, &ended);
    raw = 3;
    ended = true;
    second->Update();
    EXPECT_EQ(second->GetState(), TokoVsWinsDisp::State::kLosing) << "the ended streak wins over the newer win";
}

}  // namespace
}  // namespace Gumo::P2P
