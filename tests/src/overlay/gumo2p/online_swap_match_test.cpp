// Two machines play one swap online match: two match scenes, each on its own thread with one
// local seat and one network seat, meet in a room of the in-process hub and play in lockstep
// over a lossy link. Every seat is a blob and a four-block side that trade places; both
// machines must swap and freeze on the same frames to the end of the game, agree on how it
// ended and record the same streams, without a time-out.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_operate.h"
#include "src/game/mode/swap_player.h"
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

namespace swap_online = platform::online;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSwapOnlineSeed = 4348;
// A cap far beyond the knock-out the scripts lead to, so that a stalled match fails rather
// than hangs.
constexpr uint32_t kSwapOnlineFrameLimit = 40000;
// The scripts' game sees at least these swaps before its knock-out: past the fourth the base
// interval is shorter.
constexpr uint32_t kSwapOnlineFewestSwaps = 5;
constexpr uint32_t kSwapOnlineSeats = 2;
constexpr uint32_t kSwapOnlineSides = 2;
constexpr uint8_t kSwapOnlineBrainSeat = 0x80;

// Each seat's own machine drives its blob side from a script: seat 0 slides, turns,
// soft-drops and hard-drops its pieces; seat 1 drops its pieces at once, in turn into three
// columns.
std::string SwapOnlineScriptOf(uint32_t seat) {
    if (seat % 2 == 1) {
        std::string text = "stream\n";
        for (int i = 0; i < 300; ++i) text += "0x01*2 0x04 0x00*40 0x02 0x04 0x00*40 0x02*3 0x04 0x00*40 0x04 0x00*40\n";
        return text;
    }
    std::string text = "stream\n";
    for (int i = 0; i < 300; ++i) text += "0x01*2 0x20 0x00*6 0x04 0x00*4 0x02*3 0x10 0x08*30 0x00*2\n";
    return text;
}

struct SwapOnlineOutcome {
    bool networkSeats = true;
    bool ended = false;
    bool left = false;
    int32_t winner = -1;
    uint32_t swaps = 0;
    std::vector<uint32_t> swapFrames;  // both sides' freeze frames of each swap
    // Per seat and side, the last frozen frame of each swap the field went through.
    std::vector<uint32_t> freezeEnds[kSwapOnlineSeats][kSwapOnlineSides];
    uint32_t score[kSwapOnlineSeats] = {};
    uint32_t loseFrames[kSwapOnlineSeats] = {};
    bool fieldOver[kSwapOnlineSeats] = {};
    std::vector<uint8_t> streams[kSwapOnlineSeats];
    std::vector<uint8_t> replay;  // the recording's whole image

    bool SameResult(const SwapOnlineOutcome& other) const {
        return ended == other.ended && winner == other.winner && std::memcmp(score, other.score, sizeof score) == 0 &&
               std::memcmp(loseFrames, other.loseFrames, sizeof loseFrames) == 0 &&
               std::memcmp(fieldOver, other.fieldOver, sizeof fieldOver) == 0;
    }
};

// One machine: its own game-state record and modes, its seat and its room member's port.
struct SwapOnlineMachine {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    gumo2p_test::ScriptedBrains brains{SwapOnlineScriptOf};
    Gumo::NetPlayPort* port = nullptr;
    uint8_t seat = 0;
    SwapOnlineOutcome outcome;

    SwapOnlineMachine() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
        // The shortest swap time: the game sees more swaps, the shorter base interval of the
        // later ones among them.
        modes.swapRules.swapTimeIndex = 0;
        for (uint32_t p = 0; p < 2; ++p) record->playerSetups[p].teamVoice |= kSwapOnlineBrainSeat;
    }

    HeadlessMatch::Setup MatchSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindSwap;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        setup.seed = kSwapOnlineSeed + seat;  // only the host's seed may count
        setup.online = port;
        setup.localPlayerIndex = seat;
        return setup;
    }
};

void ObserveSwapOnlineSeats(Gumo::Manager* manager, SwapOnlineOutcome* out) {
    using Gumo::GameMode::Swap::SwapPlayers;
    for (uint32_t p = 0; p < kSwapOnlineSeats; ++p) {
        const auto* pair = dynamic_cast<const SwapPlayers*>(manager->GetPlayerRaw(p));
        if (pair == nullptr) continue;
        const bool blobNetwork =
            dynamic_cast<const Gumo::GameMode::Swap::GumoNetwork*>(pair->GetBlobSide()->GetOperate()) != nullptr;
        const bool klotanNetwork =
            dynamic_cast<const Gumo::GameMode::Swap::KlotanNetwork*>(pair->GetKlotanSide()->GetOperate()) != nullptr;
        if (!blobNetwork || !klotanNetwork) out->networkSeats = false;
        const auto* blobField = dynamic_cast<const Gumo::GameMode::Swap::SwapGumoField*>(pair->GetBlobSide()->GetField());
        const auto* klotanField =
            dynamic_cast<const Gumo::GameMode::Swap::SwapKlotanField*>(pair->GetKlotanSide()->GetField());
        const uint32_t ends[kSwapOnlineSides] = {blobField ? blobField->GetFreezeEndFrame() : 0,
                                                 klotanField ? klotanField->GetFreezeEndFrame() : 0};
        for (uint32_t side = 0; side < kSwapOnlineSides; ++side) {
            std::vector<uint32_t>& seen = out->freezeEnds[p][side];
            if (ends[side] != 0 && (seen.empty() || seen.back() != ends[side])) seen.push_back(ends[side]);
        }
        out->score[p] = pair->GetScore() != nullptr ? pair->GetScore()->GetScore() : 0;
        out->fieldOver[p] = pair->IsFieldOver();
        out->loseFrames[p] = out->fieldOver[p] ? pair->GetLoseFrame() : 0;
    }
}

void ObserveSwapOnlineStep(HeadlessMatch* match, uint32_t before, SwapOnlineOutcome* out) {
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    if (manager == nullptr) return;
    const uint32_t now = scene->GetState();
    if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
        manager->SetEndRequest();
    }
    if (out->ended) return;
    const auto* mode = Gumo::GameMode::SwapMode::GetCurrent();
    if (now == Gumo::Main::kStatePlay) ObserveSwapOnlineSeats(manager, out);
    if (mode != nullptr && mode->GetSwapCount() > out->swaps) {
        out->swaps = mode->GetSwapCount();
        out->swapFrames.push_back(mode->GetSwapFrame(0));
        out->swapFrames.push_back(mode->GetSwapFrame(1));
    }
    if (before != Gumo::Main::kStateEndOfPlay || now == before) return;
    out->ended = true;
    out->winner = manager->GetWinner();
}

void RunSwapOnlineMachines(SwapOnlineMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) { return std::make_unique<HeadlessMatch>(machines[who]->MatchSetup()); },
        [&](uint32_t who, HeadlessMatch& match) {
            if (match.HasLeft() || match.GetFrames() >= kSwapOnlineFrameLimit) return false;
            const uint32_t before = match.GetScene()->GetState();
            match.Step();
            ObserveSwapOnlineStep(&match, before, &machines[who]->outcome);
            return true;
        },
        [&](uint32_t who, HeadlessMatch& match) {
            machines[who]->outcome.left = match.HasLeft();
            const Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
            if (recorder != nullptr && recorder->HasImage()) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
                machines[who]->outcome.replay.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
            }
            gumo2p_test::KeepRecordedStreams(&match, machines[who]->outcome.streams);
        });
}

// Views a machine's recording offline: no relay, no scripts, only the recorded operations.
SwapOnlineOutcome ViewSwapOnlineReplay(const std::vector<uint8_t>& image) {
    SwapOnlineMachine viewer;
    viewer.brains.scripted = false;
    HeadlessMatch::Setup setup = viewer.MatchSetup();
    setup.online = nullptr;
    setup.replay = image;
    HeadlessMatch match(setup);
    EXPECT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
    while (!match.HasLeft() && match.GetFrames() < kSwapOnlineFrameLimit) {
        const uint32_t before = match.GetScene()->GetState();
        match.Step();
        ObserveSwapOnlineStep(&match, before, &viewer.outcome);
    }
    return viewer.outcome;
}

// The scripts play a whole game to a knock-out after several swaps. Past the second swap the
// next interval's start once came from a slot's frame on this machine's tick, which a remote
// slot reaches later, and the machines parted; a field leaving the freeze before this
// machine's next interval began could not start its piece.
TEST(OnlineSwapMatchTest, TwoMachinesOverALossyHubPlayAWholeSwapGameInLockstep) {
    swap_online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 41});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    swap_online::OnlineClient hostClient(&hub, 1);
    swap_online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    ASSERT_EQ(room.ports[0]->GetConnectedMask(), 0b11);
    SwapOnlineMachine machines[2];
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].seat = static_cast<uint8_t>(i);
        machines[i].port = room.ports[i].get();
    }
    // The guest chose the longest swap time; the host's rule settings reach it before the
    // first game, and the match swaps on the host's schedule on both machines.
    machines[1].modes.swapRules.swapTimeIndex = 2;
    SwapOnlineMachine* both[2] = {&machines[0], &machines[1]};
    RunSwapOnlineMachines(both);

    const SwapOnlineOutcome& host = machines[0].outcome;
    const SwapOnlineOutcome& guest = machines[1].outcome;
    EXPECT_EQ(room.ports[0]->GetTimeoutCount(), 0u);
    EXPECT_EQ(room.ports[1]->GetTimeoutCount(), 0u);
    ASSERT_TRUE(host.ended);
    ASSERT_TRUE(guest.ended);
    EXPECT_TRUE(host.left);
    EXPECT_TRUE(guest.left);
    // Every side of every seat ran on the swap network operation.
    EXPECT_TRUE(host.networkSeats);
    EXPECT_TRUE(guest.networkSeats);
    // Both machines froze every field on the same frames and let it go on the same frames.
    EXPECT_GE(host.swaps, kSwapOnlineFewestSwaps);
    EXPECT_EQ(host.swaps, guest.swaps);
    EXPECT_EQ(host.swapFrames, guest.swapFrames);
    for (uint32_t p = 0; p < kSwapOnlineSeats; ++p) {
        for (uint32_t side = 0; side < kSwapOnlineSides; ++side) {
            EXPECT_GE(host.freezeEnds[p][side].size(), host.swaps) << "seat " << p << " side " << side;
            EXPECT_EQ(host.freezeEnds[p][side], guest.freezeEnds[p][side]) << "seat " << p << " side " << side;
        }
    }
    // One seat was knocked out, the other won, and both machines saw the same end.
    EXPECT_NE(host.fieldOver[0], host.fieldOver[1]);
    EXPECT_EQ(host.winner, host.fieldOver[0] ? 1 : 0);
    EXPECT_TRUE(host.SameResult(guest)) << "host winner " << host.winner << " score " << host.score[0] << "/"
                                        << host.score[1] << " lost on " << host.loseFrames[0] << "/"
                                        << host.loseFrames[1] << ", guest winner " << guest.winner << " score "
                                        << guest.score[0] << "/" << guest.score[1] << " lost on "
                                        << guest.loseFrames[0] << "/" << guest.loseFrames[1];
    // Viewed offline, the host's recording swaps on the same frames and ends the same way:
    // online play keeps to the schedule an offline game of the same operations follows.
    ASSERT_TRUE(Gumo::Replay::CheckImage(host.replay).IsValid());
    const SwapOnlineOutcome viewed = ViewSwapOnlineReplay(host.replay);
    EXPECT_EQ(viewed.swapFrames, host.swapFrames);
    for (uint32_t p = 0; p < kSwapOnlineSeats; ++p) {
        for (uint32_t side = 0; side < kSwapOnlineSides; ++side) {
            EXPECT_EQ(viewed.freezeEnds[p][side], host.freezeEnds[p][side]) << "seat " << p << " side " << side;
        }
    }
    EXPECT_TRUE(viewed.SameResult(host));
    // Both machines recorded the same operations. The winner's last run of idle frames after
    // the knock-out lasts until each machine's own end of play, so only its length may differ.
    for (uint32_t p = 0; p < kSwapOnlineSeats; ++p) {
        const std::vector<uint8_t>& hostStream = host.streams[p];
        const std::vector<uint8_t>& guestStream = guest.streams[p];
        EXPECT_FALSE(hostStream.empty()) << "seat " << p;
        if (host.fieldOver[p] || hostStream.size() != guestStream.size() || hostStream.empty()) {
            EXPECT_EQ(hostStream, guestStream) << "seat " << p;
            continue;
        }
        EXPECT_TRUE(std::equal(hostStream.begin(), hostStream.end() - 1, guestStream.begin())) << "seat " << p;
    }
}

}  // namespace
