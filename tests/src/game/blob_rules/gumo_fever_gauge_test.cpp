#include <gtest/gtest.h>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

// The fever kind is an endless game outside the versus contexts; in a versus match its gauge
// starts empty with the versus times, so that offsets fill it and bonus time fits under the cap.
TEST(GumoFeverGaugeTest, StartsFullOnlyInTheEndlessGames) {
    struct Case {
        int32_t kind;
        int32_t context;
        bool endless;
    };
    for (const Case& c : {Case{Gumo::kKindFever, Gumo::kContextSpecialScene, true},
                          Case{Gumo::kKindFever, Gumo::kContextTournament, true},
                          Case{Gumo::kKindNormal, Gumo::kContextLocalVersus, true},
                          Case{Gumo::kKindFever, Gumo::kContextLocalVersus, false},
                          Case{Gumo::kKindFever, Gumo::kContextVersus, false},
                          Case{Gumo::kKindFever, Gumo::kContextDemo, false},
                          Case{Gumo::kKindGumoVersusKlotan, Gumo::kContextSpecialScene, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", context " << c.context);
        Match match;
        GetGameState()->gameKind = c.kind;
        GetGameState()->playContext = c.context;
        Gumo::FeverGauge gauge(match[0].player);
        EXPECT_EQ(gauge.GetPoints(), c.endless ? 7 : 0);
        EXPECT_EQ(gauge.GetFeverTime(), c.endless ? 3660u : 960u);
        EXPECT_EQ(gauge.GetMaxTime(), c.endless ? 3660u : 1860u);
    }
}

TEST(GumoFeverGaugeTest, ChainsAndBonusesAddTimeWithinTheCap) {
    Match match;
    GetGameState()->gameKind = 1;
    Gumo::FeverGauge gauge(match[0].player);
    gauge.AddChainTime(2);
    EXPECT_EQ(gauge.GetFeverTime(), 960u);
    gauge.AddChainTime(3);
    EXPECT_EQ(gauge.GetFeverTime(), 1020u);
    gauge.AddChainTime(7);
    EXPECT_EQ(gauge.GetFeverTime(), 1320u);
    gauge.SpendTime(5000);
    EXPECT_EQ(gauge.GetFeverTime(), 0u);
    gauge.AddAllClearTime();
    EXPECT_EQ(gauge.GetFeverTime(), 0u);
    gauge.AddBonusTime();
    EXPECT_EQ(gauge.GetFeverTime(), 60u);
    for (int i = 0; i < 40; ++i) gauge.AddBonusTime();
    EXPECT_EQ(gauge.GetFeverTime(), 1860u);
    EXPECT_TRUE(gauge.IsTimeFull());
}

TEST(GumoFeverGaugeTest, LastTenSecondsTickOncePerSecond) {
    Match match;
    GetGameState()->gameKind = 1;
    auto* player = match[0].player;
    Gumo::FeverGauge gauge(player);
    gauge.SpendTime(960 - 700);
    gauge.SetFeverActive(true);
    match.mode.sounds.clear();
    uint32_t frame = player->GetFrameCount();
    bool over = false;
    for (int i = 0; i < 800 && !over; ++i) {
        player->SetFrameCount(++frame);
        over = gauge.StepFeverTime();
    }
    EXPECT_TRUE(over);
    size_t ticks = 0, ends = 0;
    for (const auto& sound : match.mode.sounds) {
        if (sound.second == 20) ++ticks;
        if (sound.second == 21) ++ends;
    }
    EXPECT_EQ(ticks, 10u);
    EXPECT_EQ(ends, 1u);
}

}  // namespace
