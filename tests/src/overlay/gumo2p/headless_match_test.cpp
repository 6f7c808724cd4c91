#include "src/overlay/gumo2p/headless_match.h"

#include <gtest/gtest.h>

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
