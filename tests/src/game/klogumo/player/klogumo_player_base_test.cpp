#include <gtest/gtest.h>

#include <set>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/klogumo/next/next_normal.h"
#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "src/game/klogumo/player/dummy.h"
#include "src/game/klogumo/player/klogumo_player_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Player::KloGumoPlayerBase;

class MixedPlayerTest : public ::testing::Test {
protected:
    MixedPlayerTest() : match_(1) {
        match_.manager.rules.targetPoints = 120;
        match_.manager.rules.marginTime = 10;
        player_ = new KloGumoPlayerBase(match_[0].player, 1, 0, 3);
        player_->SetRuleBlock(match_.manager.rules);
    }
    GumoTest::Match match_;
    KloGumoPlayerBase* player_ = nullptr;  // a task under the first seat, freed with the match
};

TEST_F(MixedPlayerTest, TheRateFallsWithTheMarginTimeButNeverBelowOne) {
    player_->UpdateOjamaRate();
    EXPECT_EQ(player_->GetOjamaRate(), 120u);  // before the margin time
    player_->SetFrameCount(10 * 60);
    player_->UpdateOjamaRate();
    EXPECT_EQ(player_->GetOjamaRate(), 90u);  // step 0: 120 x 192 / 256
    player_->SetFrameCount(60 * 60 * 60);
    player_->UpdateOjamaRate();
    EXPECT_EQ(player_->GetOjamaRate(), 1u);  // the last step would give 0
}

// The rate follows the players left in a four-player match and nowhere else.
TEST(MixedPlayerSeatsTest, TheRateFollowsThePlayersLeftOnlyInAFourPlayerMatch) {
    struct Case {
        uint32_t seats;
        uint32_t alive;
        uint32_t rate;
    };
    const Case cases[] = {{4, 4, 140}, {4, 2, 70}, {4, 3, 120}, {2, 1, 120}, {3, 2, 120}};
    for (const Case& c : cases) {
        GumoTest::Match match(c.seats);
        match.manager.rules.targetPoints = 120;
        match.manager.alivePlayers = c.alive;
        auto* player = new KloGumoPlayerBase(match[0].player, 1, 0, 3);  // freed with the match
        player->SetRuleBlock(match.manager.rules);
        player->UpdateOjamaRate();
        EXPECT_EQ(player->GetOjamaRate(), c.rate) << c.seats << " seats, " << c.alive << " left";
    }
}

TEST_F(MixedPlayerTest, DroppedGarbageCuesAddUpToTheBigChainMarks) {
    player_->PlayChainCue(100);
    EXPECT_EQ(player_->GetReached30(), 0);
    player_->PlayChainCue(28);
    EXPECT_EQ(player_->GetReached30(), 1);
    EXPECT_EQ(player_->GetReached42(), 0);
    player_->PlayChainCue(128);
    EXPECT_EQ(player_->GetReached42(), 1);
    EXPECT_EQ(player_->GetChainCueTotal(), 256u);
}

TEST_F(MixedPlayerTest, SetUpTakesTheMixedChainPowerAndTheDefaultRing) {
    auto* queue = new KloGumo::Next::Normal(player_, false);
    player_->SetNext(queue);
    player_->SetupFromMode();
    EXPECT_EQ(player_->GetChainPower(3), 32u * 32u);
    EXPECT_EQ(player_->GetChainPower(23), 352u * 32u);
    EXPECT_EQ(queue->GetSpecialCount(), 0u);  // the default ring designates no kind
    ASSERT_FALSE(match_.manager.tutorialEvents.empty());
    EXPECT_EQ(match_.manager.tutorialEvents.back(), 1u);

    Gumo::RuleBlock rules = match_.manager.rules;
    rules.flags |= Gumo::kRuleCharacterTables;
    player_->SetRuleBlock(rules);
    player_->SetupFromMode();
    EXPECT_EQ(queue->GetSpecialCount(), 1u);  // character 3's own ring designates one kind
}

}  // namespace

namespace {

TEST(MixedDummyPlayerTest, FollowsTheLocalPlayersFrameAndNeverPlays) {
    GumoTest::Match match(1);
    auto* dummy = new KloGumo::Player::Dummy(match[0].player, 1);
    ASSERT_NE(dummy->GetField(), nullptr);
    EXPECT_EQ(dummy->GetField()->GetFieldType(), 2u);
    ASSERT_NE(dynamic_cast<KloGumo::OjamaGauge::KlogumoOjamaGauge*>(dummy->GetOjamaGauge(0)), nullptr);
    match[0].player->SetFrameCount(42);
    EXPECT_FALSE(dummy->Step());
    EXPECT_EQ(dummy->GetFrameCount(), 42u);
    EXPECT_FALSE(dummy->IsFieldOver());
}

}  // namespace
