#include "src/overlay/gumo2p/headless_match.h"

#include <gtest/gtest.h>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace {

using Gumo::P2P::HeadlessMatch;

class HeadlessMatchTest : public ::testing::Test {
protected:
    HeadlessMatchTest() { GameState::Reset(); }
};

TEST_F(HeadlessMatchTest, SceneCreatesTheMatchAndIsCurrentWhileItLives) {
    {
        HeadlessMatch match(HeadlessMatch::Setup{});
        ASSERT_NE(match.GetScene(), nullptr);
        EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), match.GetScene());
        for (int i = 0; i < 3; ++i) {
            match.Step();
        }
        EXPECT_TRUE(match.GetScene()->IsMatchCreated());
        EXPECT_NE(match.GetScene()->GetManager(), nullptr);
        EXPECT_EQ(Gumo::Manager::GetCurrent(), match.GetScene()->GetManager());
        EXPECT_NE(Gumo::Effect::Base::GetCurrent(), nullptr);
        EXPECT_NE(match.GetScene()->GetMode(), nullptr);
    }
    EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    EXPECT_EQ(Gumo::Manager::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::Effect::Base::GetCurrent(), nullptr);
}

TEST_F(HeadlessMatchTest, MatchReachesPlayFromItsSeed) {
    HeadlessMatch::Setup setup;
    setup.seed = 1234;
    HeadlessMatch match(setup);
    for (int i = 0; i < 200 && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
        match.Step();
    }
    EXPECT_EQ(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_TRUE(match.GetScene()->GetManager()->IsPlaying());
}

}  // namespace

namespace {

// A match handed no record plays from its own copy of the process's: the player setups the
// caller filled come along, and what the match writes stays out of the process's record.
TEST_F(HeadlessMatchTest, WithoutARecordTheMatchPlaysFromItsOwnCopy) {
    GameState& process = GameState::Get();
    process.playerSetups[1].gumoLevel = 0x24;
    process.matchSettings.gameKind = Gumo::kKindFever;
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    HeadlessMatch match(setup);
    GameState& own = match.GetGameStateRecord();
    ASSERT_NE(&own, &GameState::Process());
    EXPECT_EQ(&GameState::Get(), &own) << "the first match on a thread stays installed";
    EXPECT_EQ(own.playerSetups[1].gumoLevel, 0x24);
    EXPECT_EQ(own.matchSettings.gameKind, Gumo::kKindNormal);
    for (int i = 0; i < 3; ++i) match.Step();
    EXPECT_EQ(GameState::Process().matchSettings.gameKind, Gumo::kKindFever);
}

}  // namespace
