// Two machines play one party game online: two match scenes, each on its own thread with one
// local seat and one network seat, meet in a room of the in-process hub and play in lockstep
// over a lossy link. Items, knock-outs and the bonuses booked for later frames must come out
// the same on both machines, the game must run its whole time on both, and every field must
// wait for the decision at the time limit's frame on both. The guest chose other settings
// than the host; the host's reach it before the first game.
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
#include "src/game/match/operate/klotan_network_operate.h"
#include "src/game/match/operate/network_operate.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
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
constexpr uint16_t kPartyOnlineFourBlockBit = 0x4000;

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
    // Each seat's frame on the last tick of the time-up pause, before the decision.
    uint32_t pauseFrames[2] = {};
    uint32_t knockouts[2] = {};
    // Ticks in which an item's effect was running on the seat (a tick may step a network seat
    // by several frames, so the two machines count differently).
    uint32_t effectFrames[2] = {};
    // Whether each seat played through the relay's operation of its rule set.
    bool relaySeats[2] = {};
    uint32_t timeLimit = 0;
    // The party settings the match played with.
    Gumo::PartyRuleSettings rules{};
    std::vector<uint8_t> streams[2];

    bool SameStanding(const PartyOnlineOutcome& other) const {
        return ended == other.ended && winner == other.winner && timeLimit == other.timeLimit &&
               std::memcmp(score, other.score, sizeof score) == 0 &&
               std::memcmp(knockouts, other.knockouts, sizeof knockouts) == 0;
    }
    bool SameResult(const PartyOnlineOutcome& other) const {
        return SameStanding(other) && std::memcmp(frames, other.frames, sizeof frames) == 0;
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
        modes.thinkMakers.makeKlotan = [](Gumo::Player::GumoPlayerBase* player,
                                          const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBrain(player, params, seed);
        };
        modes.thinkMakers.context = &brains;
        modes.partyRules.timeIndex = 0;
        for (uint32_t p = 0; p < 2; ++p) record->playerSetups[p].teamVoice |= kPartyOnlineBrainSeat;
    }

    // The seat plays by the four-block rules (with a computer brain of its own).
    void SetFourBlockSeat(uint32_t p) {
        record->playerSetups[p].klotLevel = static_cast<uint16_t>(record->playerSetups[p].klotLevel | kPartyOnlineFourBlockBit);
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
        // The frame the player won or lost at: a finished game's frames count on until the
        // scene leaves it, on each machine for its own ticks.
        out->frames[p] = player->GetElapsedFrames();
        if (mode->GetEndState() == Gumo::GameMode::PartyMode::kEndPause) out->pauseFrames[p] = player->GetFrameCount();
        out->knockouts[p] = mode->GetKnockouts(p);
        const auto* items = Gumo::GameMode::Party::PartyItemsOf(const_cast<Gumo::Player::GumoPlayerBase*>(player));
        if (items && (items->IsGoodEffectActive() || items->IsBadEffectActive())) ++out->effectFrames[p];
        const Gumo::Operate::IOperate* operate = player->GetOperate();
        out->relaySeats[p] = player->IsGumoPlayer()
                                 ? dynamic_cast<const Gumo::Operate::Network*>(operate) != nullptr
                                 : dynamic_cast<const Klotan::Operate::Network*>(operate) != nullptr;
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

// The two machines meet in a room of a lossy hub and play their match to the end; true when
// neither timed out.
bool PlayPartyOnlineRoom(PartyOnlineMachine machines[2], uint32_t linkSeed) {
    party_online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, linkSeed});
    EXPECT_TRUE(hub.SignIn(1, "host"));
    EXPECT_TRUE(hub.SignIn(2, "guest"));
    party_online::OnlineClient hostClient(&hub, 1);
    party_online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    if (room.ports[0]->GetConnectedMask() != 0b11) return false;
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].seat = static_cast<uint8_t>(i);
        machines[i].port = room.ports[i].get();
    }
    PartyOnlineMachine* both[2] = {&machines[0], &machines[1]};
    RunPartyOnlineMachines(both);
    return room.ports[0]->GetTimeoutCount() == 0 && room.ports[1]->GetTimeoutCount() == 0;
}

std::string DescribePartyOnline(const PartyOnlineOutcome& o) {
    return "winner " + std::to_string(o.winner) + " frames " + std::to_string(o.frames[0]) + "/" +
           std::to_string(o.frames[1]) + " score " + std::to_string(o.score[0]) + "/" + std::to_string(o.score[1]) +
           " knock-outs " + std::to_string(o.knockouts[0]) + "/" + std::to_string(o.knockouts[1]);
}

// Both machines end with the same result and the same streams, and every field waited out
// the time-up pause at the time limit's frame.
void ExpectSamePartyOnlineGame(const PartyOnlineOutcome& host, const PartyOnlineOutcome& guest) {
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(host.pauseFrames[p], host.timeLimit) << "seat " << p;
        EXPECT_EQ(guest.pauseFrames[p], guest.timeLimit) << "seat " << p;
        EXPECT_FALSE(host.streams[p].empty()) << "seat " << p;
        EXPECT_EQ(host.streams[p], guest.streams[p]) << "seat " << p;
    }
    EXPECT_TRUE(host.SameResult(guest)) << "host " << DescribePartyOnline(host) << ", guest "
                                        << DescribePartyOnline(guest);
}

TEST(OnlinePartyMatchTest, TwoMachinesOverALossyHubPlayOnePartyGameWithTheSameStreamsAndResult) {
    PartyOnlineMachine machines[2];
    Gumo::PartyRuleSettings& guestRules = machines[1].modes.partyRules;
    guestRules.timeIndex = 2;  // five minutes
    guestRules.itemCount = 1;
    guestRules.targetPoints = 40;
    EXPECT_TRUE(PlayPartyOnlineRoom(machines, 47)) << "a machine timed out";

    const PartyOnlineOutcome& host = machines[0].outcome;
    const PartyOnlineOutcome& guest = machines[1].outcome;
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
    ExpectSamePartyOnlineGame(host, guest);
}

// A blob seat against a four-block seat: the four-block player's bytes travel through the
// relay as the blob player's do, and both machines play the same game with items of both
// rule sets.
TEST(OnlinePartyMatchTest, ABlobSeatAndAFourBlockSeatPlayTheSameGameOnBothMachines) {
    PartyOnlineMachine machines[2];
    for (PartyOnlineMachine& machine : machines) machine.SetFourBlockSeat(1);
    EXPECT_TRUE(PlayPartyOnlineRoom(machines, 29)) << "a machine timed out";

    const PartyOnlineOutcome& host = machines[0].outcome;
    const PartyOnlineOutcome& guest = machines[1].outcome;
    ASSERT_TRUE(host.ended);
    ASSERT_TRUE(guest.ended);
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_TRUE(host.relaySeats[p]) << "seat " << p;
        EXPECT_TRUE(guest.relaySeats[p]) << "seat " << p;
        EXPECT_GE(host.frames[p], kPartyOnlineShortestGame) << "seat " << p;
    }
    EXPECT_GT(host.score[1], 0u) << "the four-block seat cleared lines";
    EXPECT_GT(host.effectFrames[0] + host.effectFrames[1], 0u) << "items took effect";
    ExpectSamePartyOnlineGame(host, guest);
}

}  // namespace
