#include "src/overlay/gumo2p/manager_port_2p.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::P2P::HeadlessMatch;

// A headless two-player match run into play, with the port the scene handed its main task.
class ManagerPort2PTest : public ::testing::Test {
protected:
    ManagerPort2PTest() {
        GameState::Reset();
        match = std::make_unique<HeadlessMatch>(HeadlessMatch::Setup{});
        for (int i = 0; i < 200 && match->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match->Step();
        }
        port = match->GetScene()->GetManagerPort();
        manager = match->GetScene()->GetManager();
    }

    std::unique_ptr<HeadlessMatch> match;
    Gumo::Main::ManagerPort* port = nullptr;
    Gumo::Manager* manager = nullptr;
};

TEST_F(ManagerPort2PTest, AssistLevelsResetThroughTheManagerKeepingTheOtherBits) {
    ASSERT_NE(port, nullptr);
    for (uint32_t i = 0; i < 4; ++i) GetPlayerSetup(&i)->leagueBits = static_cast<uint16_t>(0x1F8 | (i + 1));
    port->ResetAssistLevels();
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(GetPlayerSetup(&i)->leagueBits, 0x1F8u) << i;
}

TEST_F(ManagerPort2PTest, TheResultExchangeGoesBackToIdleWithNoAgreedFrame) {
    ASSERT_NE(port, nullptr);
    manager->RequestResult(true);
    port->SetResultValue(120);
    EXPECT_EQ(manager->GetResultValue(), 120u);
    ASSERT_NE(manager->GetResultState(), Gumo::Manager::kResultIdle);
    port->ResetResultExchange();
    EXPECT_EQ(manager->GetResultState(), Gumo::Manager::kResultIdle);
    EXPECT_EQ(manager->GetResultValue(), 0xFFFFFFFFu);
    EXPECT_EQ(port->CanRequestResult(), manager->CanRequestResult());
}

TEST_F(ManagerPort2PTest, TheDeveloperStatusReadsThePlayersFieldAndGauge) {
    ASSERT_NE(port, nullptr);
    Gumo::Main::ManagerPort::DevPlayerStatus status;
    ASSERT_TRUE(port->GetDevPlayerStatus(0, &status));
    const Gumo::Player::GumoPlayerBase* player = manager->GetPlayer(0, 2);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(status.blobFallLevel, player->GetField()->GetFallLevel());
    EXPECT_EQ(status.blockFallLevel, -1);
    EXPECT_EQ(status.marginLevel, player->GetTimeLevel());
    EXPECT_EQ(status.garbage, player->GetOjamaTotal());
    EXPECT_FALSE(port->GetDevPlayerStatus(3, &status));
    // The rules hold no preset drop tables: a drop changes nothing and says so.
    EXPECT_FALSE(port->DropDevBlobSeed(0, 3, true));
    EXPECT_FALSE(port->DropDevBlockSeed(0, 3));
}

}  // namespace
