// Two machines fight an online boss battle through the in-process hub: each plays its own
// player against its own copy of the boss, and only the boss relay's events travel between
// them: the damage each player deals reaches the other machine's boss, and the host decides
// the battle for both.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/network/relay/relay_port.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/online_room.h"
#include "tests/src/overlay/gumo2p/support/turn_taking.h"

namespace {

namespace online = platform::online;
using Gumo::P2P::HeadlessMatch;

constexpr int32_t kOnlineBossKind = 6;
constexpr uint32_t kOnlineBossFrameLimit = 60 * 60 * 10;
constexpr uint32_t kOnlineBossPlayerLevel = 8;
constexpr uint8_t kOnlineBossOwnGarbage = 255;

// What one machine's boss battle saw.
struct OnlineBossMachine : Gumo::GameMode::AbilityNoticeSink {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    TeamData team{};
    Gumo::NetPlayPort* port = nullptr;
    uint8_t member = 0;
    bool ended = false;
    uint32_t battleState = 0;
    uint32_t remoteHitsOnBoss = 0;  // damage to this machine's boss from the other member
    uint32_t ownHitsOnBoss = 0;
    uint32_t hitsOnPlayer = 0;  // the boss's attacks on this machine's player
    int32_t peerHpSeen = 0;

    void Post(const Ability::GameMode::AbilityNotice& notice) override {
        if (notice.id != Ability::GameMode::kNoticeDamage) return;
        if (notice.player == 0) ++hitsOnPlayer;
        if (notice.player != 1) return;
        if (notice.values[1] == kOnlineBossOwnGarbage) ++ownHitsOnBoss;
        else if (notice.values[1] == 1 - member) ++remoteHitsOnBoss;
    }

    HeadlessMatch::Setup MatchSetup(uint32_t seed) {
        HeadlessMatch::Setup setup;
        setup.gameKind = kOnlineBossKind;
        setup.playContext = 1;
        setup.seed = seed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    // After every step: the sink once the mode exists, and the outcome when the game ends.
    void Observe(HeadlessMatch* match) {
        Gumo::MatchContextScope scope(&match->GetContext());
        Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
        if (!mode) return;
        mode->SetNoticeSink(this);
        if (const Gumo::GameMode::AbilityBossBattle* boss = mode->GetBossBattle()) {
            peerHpSeen = std::max(peerHpSeen, boss->Relay().GetHp(1 - member));
        }
        Gumo::Manager* manager = match->GetScene()->GetManager();
        if (!manager || !manager->IsFinished() || ended) return;
        ended = true;
        battleState = mode->GetBossBattleState();
        manager->SetEndRequest();
    }
};

Gumo::Think::IBase* MakeOnlineBossBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) {
    return Gumo::Think::MakeBlobBrain(player, params, seed);
}

class OnlineBossBattleTest : public ::testing::Test {
protected:
    OnlineBossBattleTest() {
        app::rfl::BossData& boss = bossParams->boss.bossTest;
        boss.charaId = 5;
        boss.style = 0;
        boss.difficulty = 0;
        boss.hp = 3000;
        boss.mp = 100;
        boss.atk = 100;
        boss.def = 100;
        boss.rec = 100;
        boss.weakAttack = {1.0f, 2, 1, 1.0f};
        boss.strongAttack = {0.0f, 2, 1, 1.0f};
        boss.actionDecideTime = 6.0f;
        bossParams->difficultyParams[0].comLevel[0] = 2;
        for (auto* data : {&bossParams->chanceTime.data.totalDamage1, &bossParams->chanceTime.data.oneBigDamag1,
                           &bossParams->chanceTime.data.survival1}) {
            data->condition = 0;  // no chance time: the battle is the players' damage alone
        }
    }

    void SetUpMachine(OnlineBossMachine& machine, uint8_t member, Gumo::NetPlayPort* port) {
        machine.member = member;
        machine.port = port;
        machine.modes.abilityParams = params.get();
        machine.modes.abilityBossParams = bossParams.get();
        machine.modes.thinkMakers.makeBlob = &MakeOnlineBossBrain;
        machine.modes.bossRelayPort = port;
        GameState& record = *machine.record;
        record.matchSettings.bossIds[0] = app::ability::kBossTestId;
        record.matchSettings.gameIndex = 0;
        GameState::PlayerSetup& player = record.playerSetups[0];
        player.control = static_cast<uint16_t>((player.control & ~0x7Fu) | 2u | (1u << 3));
        player.gumoLevel = static_cast<uint16_t>(kOnlineBossPlayerLevel << 2);
        player.teamVoice = static_cast<uint8_t>(player.teamVoice | 0x80u);
        for (size_t k = 0; k < 3; ++k) player.members[k].style = 0xFF;
        machine.team.values[0] = 2000;
        for (size_t k = 1; k < 5; ++k) machine.team.values[k] = 100;
        player.teamData = &machine.team;
        app::ability::SetupBossPlayer(bossParams.get(), record.matchSettings, record.specialSetup);
    }

    std::unique_ptr<app::rfl::AbilityParam> params = std::make_unique<app::rfl::AbilityParam>();
    std::unique_ptr<app::rfl::AbilityBossParam> bossParams = std::make_unique<app::rfl::AbilityBossParam>();
};

// Both machines step in turn, each after the network's update of its frame, until both games
// have ended.
void RunOnlineBossMachines(OnlineBossMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) {
            OnlineBossMachine& machine = *machines[who];
            auto match = std::make_unique<HeadlessMatch>(machine.MatchSetup(500 + who));
            // The machine's room member; its own player is player 0 all the same.
            machine.record->matchSettings.localNetworkSlot = machine.member;
            return match;
        },
        [&](uint32_t who, HeadlessMatch& match) {
            const bool bothEnded = machines[0]->ended && machines[1]->ended;
            if (bothEnded || match.HasLeft() || match.GetFrames() >= kOnlineBossFrameLimit) return false;
            machines[who]->port->Update();
            match.Step();
            machines[who]->Observe(&match);
            return true;
        },
        [](uint32_t, HeadlessMatch&) {});
}

TEST_F(OnlineBossBattleTest, EachMachineFightsItsOwnBossAndTheHostDecidesForBoth) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient host(&hub, 1);
    online::OnlineClient guest(&hub, 2);
    gumo2p_test::OnlineRoom room(&host, &guest);
    ASSERT_EQ(room.ports[0]->GetConnectedMask(), 0b11);

    OnlineBossMachine machines[2];
    for (uint8_t i = 0; i < 2; ++i) SetUpMachine(machines[i], i, room.ports[i].get());
    OnlineBossMachine* both[2] = {&machines[0], &machines[1]};
    RunOnlineBossMachines(both);

    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "machine " << i);
        ASSERT_TRUE(machines[i].ended) << "the battle was never decided";
        EXPECT_GT(machines[i].ownHitsOnBoss, 0u) << "its own player's garbage hit its boss";
        EXPECT_GT(machines[i].remoteHitsOnBoss, 0u) << "the other player's damage reached this boss";
        // A player's status goes out when its HP changes.
        if (machines[1 - i].hitsOnPlayer > 0) {
            EXPECT_GT(machines[i].peerHpSeen, 0) << "the other player's status arrived";
        }
        EXPECT_EQ(room.ports[i]->GetTimeoutCount(), 0u);
    }
    EXPECT_GT(machines[0].hitsOnPlayer + machines[1].hitsOnPlayer, 0u) << "the bosses attacked";
    EXPECT_NE(machines[0].battleState, 0u);
    EXPECT_EQ(machines[1].battleState, machines[0].battleState) << "the host's decision reached the guest";
}

}  // namespace
