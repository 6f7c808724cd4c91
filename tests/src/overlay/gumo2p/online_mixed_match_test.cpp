// Two machines play one mixed online match: two match scenes, each on its own thread with one
// local seat and one network seat, meet in a room of the in-process hub and play in lockstep
// over a lossy link. Both must play the same operation streams to the same result.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo_match/manager/klogumo_manager.h"
#include "src/game/klogumo_match/operate/klogumo_operate_network.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "tests/src/overlay/gumo2p/support/online_room.h"
#include "tests/src/overlay/gumo2p/support/turn_taking.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/relay/relay_port.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace {

namespace mixed_online = platform::online;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kMixedOnlineSeed = 4242;
constexpr uint32_t kMixedOnlineFrameLimit = 40000;
constexpr uint8_t kMixedOnlineBrainSeat = 0x80;

// Each seat's own machine drives it from a script: seat 0 slides, turns, soft-drops and
// hard-drops its pieces; seat 1 drops every piece straight down at once and tops out first.
std::string MixedOnlineScriptOf(uint32_t seat) {
    if (seat % 2 == 1) return "stream\n0x04*20000";
    std::string text = "stream\n";
    for (int i = 0; i < 300; ++i) text += "0x01*2 0x20 0x00*6 0x04 0x00*4 0x02*3 0x10 0x08*30 0x00*2\n";
    return text;
}

struct MixedOnlineOutcome {
    bool ended = false;
    bool left = false;
    int32_t winner = -1;
    uint32_t score[2] = {};
    uint32_t frames[2] = {};
    uint32_t pieces[2] = {};
    bool fieldOver[2] = {};
    bool networkSeats = true;
    uint32_t timeouts = 0;
    std::vector<uint8_t> streams[2];

    bool SameResult(const MixedOnlineOutcome& other) const {
        return ended == other.ended && winner == other.winner && std::memcmp(score, other.score, sizeof score) == 0 &&
               std::memcmp(frames, other.frames, sizeof frames) == 0 &&
               std::memcmp(fieldOver, other.fieldOver, sizeof fieldOver) == 0;
    }
};

// One machine: its own game-state record and modes, its seat and its room member's port.
struct MixedOnlineMachine {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    gumo2p_test::ScriptedBrains brains{MixedOnlineScriptOf};
    Gumo::NetPlayPort* port = nullptr;
    uint8_t seat = 0;
    MixedOnlineOutcome outcome;

    MixedOnlineMachine() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
        for (uint32_t p = 0; p < 2; ++p) record->playerSetups[p].teamVoice |= kMixedOnlineBrainSeat;
    }

    HeadlessMatch::Setup MatchSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindMixedActive;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        setup.seed = kMixedOnlineSeed + seat;  // only the host's seed may count
        setup.online = port;
        setup.localPlayerIndex = seat;
        return setup;
    }
};

void ObserveMixedOnlineStep(HeadlessMatch* match, uint32_t before, MixedOnlineOutcome* out) {
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    if (manager == nullptr) return;
    const uint32_t now = scene->GetState();
    if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
        manager->SetEndRequest();
    }
    for (uint32_t p = 0; p < 2 && now == Gumo::Main::kStatePlay; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        const auto* operate =
            player ? dynamic_cast<const KloGumo::Operate::Network*>(player->GetOperate()) : nullptr;
        if (operate) out->pieces[p] = operate->GetPieceCount();
        else if (player) out->networkSeats = false;
    }
    if (before != Gumo::Main::kStateEndOfPlay || now == before || out->ended) return;
    out->ended = true;
    out->winner = manager->GetWinner();
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
        if (player == nullptr) continue;
        out->score[p] = player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
        out->frames[p] = player->GetElapsedFrames();
        out->fieldOver[p] = player->IsFieldOver();
    }
}

void RunMixedOnlineMachines(MixedOnlineMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) { return std::make_unique<HeadlessMatch>(machines[who]->MatchSetup()); },
        [&](uint32_t who, HeadlessMatch& match) {
            if (match.HasLeft() || match.GetFrames() >= kMixedOnlineFrameLimit) return false;
            const uint32_t before = match.GetScene()->GetState();
            match.Step();
            ObserveMixedOnlineStep(&match, before, &machines[who]->outcome);
            return true;
        },
        [&](uint32_t who, HeadlessMatch& match) {
            machines[who]->outcome.left = match.HasLeft();
            gumo2p_test::KeepRecordedStreams(&match, machines[who]->outcome.streams);
        });
}


TEST(OnlineMixedMatchTest, TwoMachinesOverALossyHubPlayOneMixedMatchWithTheSameStreamsAndResult) {
    mixed_online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 41});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    mixed_online::OnlineClient hostClient(&hub, 1);
    mixed_online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    ASSERT_EQ(room.ports[0]->GetConnectedMask(), 0b11);
    MixedOnlineMachine machines[2];
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].seat = static_cast<uint8_t>(i);
        machines[i].port = room.ports[i].get();
    }
    MixedOnlineMachine* both[2] = {&machines[0], &machines[1]};
    RunMixedOnlineMachines(both);

    const MixedOnlineOutcome& host = machines[0].outcome;
    const MixedOnlineOutcome& guest = machines[1].outcome;
    EXPECT_EQ(room.ports[0]->GetTimeoutCount(), 0u);
    EXPECT_EQ(room.ports[1]->GetTimeoutCount(), 0u);
    ASSERT_TRUE(host.ended);
    ASSERT_TRUE(guest.ended);
    EXPECT_TRUE(host.left);
    EXPECT_TRUE(guest.left);
    // Every seat ran on the mixed network operation, and both landed pieces of their own.
    EXPECT_TRUE(host.networkSeats);
    EXPECT_TRUE(guest.networkSeats);
    EXPECT_GT(host.pieces[0], 3u);
    EXPECT_GT(host.pieces[1], 3u);
    EXPECT_NE(host.winner, -1);
    EXPECT_TRUE(host.SameResult(guest)) << "host winner " << host.winner << " frames " << host.frames[0] << "/"
                                        << host.frames[1] << " score " << host.score[0] << "/" << host.score[1]
                                        << ", guest winner " << guest.winner << " frames " << guest.frames[0] << "/"
                                        << guest.frames[1] << " score " << guest.score[0] << "/" << guest.score[1];
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_FALSE(host.streams[p].empty()) << "seat " << p;
        EXPECT_EQ(host.streams[p], guest.streams[p]) << "seat " << p;
    }
}

}  // namespace
