// Two machines play one party game online: two match scenes, each on its own thread with one
// local seat and one network seat, meet in a room of the in-process hub and play in lockstep
// over a lossy link. Items, knock-outs and the bonuses booked for later frames must come out
// the same on both machines, and the game must run its whole time on both. The guest chose
// other settings than the host; the host's reach it before the first game.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/online_room.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"
#include "tests/src/overlay/gumo2p/support/turn_taking.h"

namespace {

namespace party_online = platform::online;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kPartyOnlineSeed = 5151;
constexpr uint32_t kPartyOnlineFrameLimit = 40000;
constexpr uint32_t kPartyOnlineShortestGame = 7200;
constexpr uint8_t kPartyOnlineBrainSeat = 0x80;

// Seat 0 spreads its pairs over the field; seat 1 drops every pair straight down and is
// knocked out again and again.
std::string PartyOnlineScriptOf(uint32_t seat) {
    if (seat % 2 == 1) return "stream\n0x04*20000";
    std::string text = "stream\n";
    for (int i = 0; i < 400; ++i) text += "0x01*2 0x20 0x00*6 0x04*20 0x00*2 0x02*3 0x10 0x04*20 0x00*2\n";
    return text;
}

struct PartyOnlineOutcome {
    bool ended = false;
    bool left = false;
    int32_t winner = -1;
    uint32_t score[2] = {};
    uint32_t frames[2] = {};
    uint32_t knockouts[2] = {};
    // Ticks in which an item's effect was running on the seat (a tick may step a network seat
    // by several frames, so the two machines count differently).
    uint32_t effectFrames[2] = {};
    uint32_t timeLimit = 0;
    // The party settings the match played with.
    Gumo::PartyRuleSettings rules{};
    std::vector<uint8_t> streams[2];

    bool SameResult(const PartyOnlineOutcome& other) const {
        return ended == other.ended && winner == other.winner && timeLimit == other.timeLimit &&
               std::memcmp(score, other.score, sizeof score) == 0 &&
               std::memcmp(frames, other.frames, sizeof frames) == 0 &&
               std::memcmp(knockouts, other.knockouts, sizeof knockouts) == 0;
    }
};

// One machine: its own game-state record and modes, its seat and its room member's port.
struct PartyOnlineMachine {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    gumo2p_test::ScriptedBrains brains{PartyOnlineScriptOf};
    Gumo::NetPlayPort* port = nullptr;
    uint8_t seat = 0;
    PartyOnlineOutcome outcome;

    PartyOnlineMachine() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
        modes.partyRules.timeIndex = 0;
        for (uint32_t p = 0; p < 2; ++p) record->playerSetups[p].teamVoice |= kPartyOnlineBrainSeat;
    }

    HeadlessMatch::Setup MatchSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindParty;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        setup.seed = kPartyOnlineSeed + seat;  // only the host's seed may count
        setup.online = port;
        setup.localPlayerIndex = seat;
        return setup;
    }
};

void ObservePartyOnlineStep(HeadlessMatch* match, uint32_t before, PartyOnlineOutcome* out) {
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    if (manager == nullptr) return;
    const uint32_t now = scene->GetState();
    if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
        manager->SetEndRequest();
    }
    const Gumo::GameMode::PartyMode* mode = Gumo::GameMode::PartyMode::GetCurrent();
    if (mode && !out->ended) {
        out->timeLimit = mode->GetTimeLimit();
        out->rules = *Gumo::GameMode::Party::GetRuleSettings();
    }
    for (uint32_t p = 0; p < 2 && mode && !out->ended; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player == nullptr) continue;
        out->score[p] = player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
        out->frames[p] = player->GetFrameCount();
        out->knockouts[p] = mode->GetKnockouts(p);
        const auto* items = Gumo::GameMode::Party::PartyItemsOf(const_cast<Gumo::Player::GumoPlayerBase*>(player));
        if (items && (items->IsGoodEffectActive() || items->IsBadEffectActive())) ++out->effectFrames[p];
    }
    if (before != Gumo::Main::kStateEndOfPlay || now == before || out->ended) return;
    out->ended = true;
    out->winner = manager->GetWinner();
}

void RunPartyOnlineMachines(PartyOnlineMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) { return std::make_unique<HeadlessMatch>(machines[who]->MatchSetup()); },
        [&](uint32_t who, HeadlessMatch& match) {
            if (match.HasLeft() || match.GetFrames() >= kPartyOnlineFrameLimit) return false;
            const uint32_t before = match.GetScene()->GetState();
            match.Step();
            ObservePartyOnlineStep(&match, before, &machines[who]->outcome);
            return true;
        },
        [&](uint32_t who, HeadlessMatch& match) {
            machines[who]->outcome.left = match.HasLeft();
            gumo2p_test::KeepRecordedStreams(&match, machines[who]->outcome.streams);
        });
}

TEST(OnlinePartyMatchTest, TwoMachinesOverALossyHubPlayOnePartyGameWithTheSameStreamsAndResult) {
    party_online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 47});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    party_online::OnlineClient hostClient(&hub, 1);
    party_online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    ASSERT_EQ(room.ports[0]->GetConnectedMask(), 0b11);
    PartyOnlineMachine machines[2];
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].seat = static_cast<uint8_t>(i);
        machines[i].port = room.ports[i].get();
    }
    Gumo::PartyRuleSettings& guestRules = machines[1].modes.partyRules;
    guestRules.timeIndex = 2;  // five minutes
    guestRules.itemCount = 1;
    guestRules.targetPoints = 40;
    PartyOnlineMachine* both[2] = {&machines[0], &machines[1]};
    RunPartyOnlineMachines(both);

    const PartyOnlineOutcome& host = machines[0].outcome;
    const PartyOnlineOutcome& guest = machines[1].outcome;
    EXPECT_EQ(room.ports[0]->GetTimeoutCount(), 0u);
    EXPECT_EQ(room.ports[1]->GetTimeoutCount(), 0u);
    ASSERT_TRUE(host.ended);
    ASSERT_TRUE(guest.ended);
    EXPECT_EQ(host.timeLimit, kPartyOnlineShortestGame);
    EXPECT_EQ(guest.timeLimit, kPartyOnlineShortestGame) << "the guest plays the host's time";
    EXPECT_EQ(guest.rules.itemCount, host.rules.itemCount);
    EXPECT_EQ(guest.rules.targetPoints, host.rules.targetPoints);
    EXPECT_EQ(guest.rules.timeIndex, host.rules.timeIndex);
    EXPECT_EQ(host.rules.itemCount, 0) << "the host keeps its own";
    EXPECT_TRUE(host.left);
    EXPECT_TRUE(guest.left);
    // Nobody is eliminated: both seats play the whole time, and the dropping seat is knocked
    // out along the way.
    EXPECT_GE(host.frames[0], kPartyOnlineShortestGame);
    EXPECT_GE(host.frames[1], kPartyOnlineShortestGame);
    EXPECT_GT(host.knockouts[1], 0u);
    // Items were drawn, used and applied on both sides.
    EXPECT_GT(host.effectFrames[0], 0u);
    EXPECT_GT(host.effectFrames[1], 0u);
    EXPECT_TRUE(host.SameResult(guest)) << "host winner " << host.winner << " frames " << host.frames[0] << "/"
                                        << host.frames[1] << " score " << host.score[0] << "/" << host.score[1]
                                        << " knock-outs " << host.knockouts[0] << "/" << host.knockouts[1]
                                        << ", guest winner " << guest.winner << " frames " << guest.frames[0] << "/"
                                        << guest.frames[1] << " score " << guest.score[0] << "/" << guest.score[1]
                                        << " knock-outs " << guest.knockouts[0] << "/" << guest.knockouts[1];
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_FALSE(host.streams[p].empty()) << "seat " << p;
        EXPECT_EQ(host.streams[p], guest.streams[p]) << "seat " << p;
    }
}

}  // namespace
