// Two machines play one online match: two match scenes, each on its own thread with one
// local seat and one network seat, meet in a room of the hub and play in lockstep over a
// lossy link. Their replays and results must agree with each other and with the offline
// playback of the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <span>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/match/replay/replay_body.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/relay/relay_port.h"
#include "src/overlay/gumo2p/hud/action_log.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"
#include "tests/src/overlay/gumo2p/support/online_room.h"
#include "tests/src/overlay/gumo2p/support/turn_taking.h"
#include "src/system/random.h"
#include "tests/support/hub_test_secret.h"

namespace {

namespace online = platform::online;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kOnlineSeed = 777;
constexpr uint32_t kOnlineFrameLimit = 20000;
constexpr uint8_t kBrainSeat = 0x80;

// Each seat's own machine drives it from a script: seat 0 moves and turns, seat 1 drops.
const char* const kOnlineScripts[2] = {"stream\n0x01*3 0x20 0x0C*40 0x02*2 0x10 0x0C*40\n0x08*4000",
                                       "stream\n0x04*4000"};

struct OnlineOutcome {
    bool ended = false;
    bool left = false;
    int32_t winner = -1;
    uint32_t score[2] = {};
    uint32_t frames[2] = {};
    bool fieldOver[2] = {};
    uint32_t timeouts = 0;
    uint32_t firstTimeoutFrame = 0;
    uint32_t markers = 0;
    std::vector<uint8_t> streams[2];
    std::vector<uint8_t> image;

    bool SameResult(const OnlineOutcome& other) const {
        return ended == other.ended && winner == other.winner && std::memcmp(score, other.score, sizeof score) == 0 &&
               std::memcmp(frames, other.frames, sizeof frames) == 0 &&
               std::memcmp(fieldOver, other.fieldOver, sizeof fieldOver) == 0;
    }
};

// One machine: its own game-state record and modes, its seat and its room member's port.
struct OnlineMachine {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    gumo2p_test::ScriptedBrains brains{[](uint32_t seat) { return std::string(kOnlineScripts[seat % 2]); }};
    Gumo::NetPlayPort* port = nullptr;
    uint8_t seat = 0;
    OnlineOutcome outcome;
    bool stopStepping = false;
    uint32_t stopAtFrame = 0;
    // Frames in which the machine only reads the room before its match begins (its relay
    // is not there yet, so the game packets that reach it are dropped).
    uint32_t lateFrames = 0;
    // Runs after every step of the machine's match (null: nothing).
    std::function<void(HeadlessMatch*)> observe;
    // Runs once the machine stopped stepping, while its match still lives (null: nothing).
    std::function<void(HeadlessMatch*)> finish;

    OnlineMachine() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
        for (uint32_t p = 0; p < 2; ++p) record->playerSetups[p].teamVoice |= kBrainSeat;
    }

    // The seats think for themselves with the computer players' blob brains.
    void UseRealBrains(uint8_t level) {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup& setup = record->playerSetups[p];
            setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & 3u) | (level << 2));
        }
    }

    HeadlessMatch::Setup MatchSetup(std::span<const uint8_t> replay = {}) {
        HeadlessMatch::Setup setup;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        setup.seed = kOnlineSeed + seat;  // only the host's seed may count
        setup.online = replay.empty() ? port : nullptr;
        setup.localPlayerIndex = seat;
        setup.replay = replay;
        return setup;
    }
};

// Reads the end of the first game as the sequence leaves the end of play.
void ObserveOnlineStep(HeadlessMatch* match, uint32_t before, OnlineOutcome* out) {
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    Gumo::Manager* manager = scene->GetManager();
    if (manager == nullptr) return;
    const uint32_t now = scene->GetState();
    if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
        manager->SetEndRequest();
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

void KeepOnlineStreams(HeadlessMatch* match, OnlineOutcome* out) {
    if (!gumo2p_test::KeepRecordedStreams(match, out->streams)) return;
    const Gumo::Replay::Record* recorder = match->GetScene()->GetReplayRecord();
    const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
    out->image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
}

void RunOnlineMachinesInTurn(OnlineMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) { return std::make_unique<HeadlessMatch>(machines[who]->MatchSetup()); },
        [&](uint32_t who, HeadlessMatch& match) {
            OnlineMachine& machine = *machines[who];
            const bool finished = match.HasLeft() || match.GetFrames() >= kOnlineFrameLimit ||
                                  (machine.stopAtFrame != 0 && match.GetFrames() >= machine.stopAtFrame);
            if (finished) return false;
            if (machine.lateFrames > 0) {
                --machine.lateFrames;
                machine.port->Update();
                return true;
            }
            const uint32_t before = match.GetScene()->GetState();
            match.Step();
            ObserveOnlineStep(&match, before, &machine.outcome);
            if (machine.observe) machine.observe(&match);
            const auto* relayPort = static_cast<const app::net::RelayPort*>(machine.port);
            if (machine.outcome.firstTimeoutFrame == 0 && relayPort->GetTimeoutCount() != 0) {
                machine.outcome.firstTimeoutFrame = match.GetFrames();
            }
            return true;
        },
        [&](uint32_t who, HeadlessMatch& match) {
            OnlineMachine& machine = *machines[who];
            machine.outcome.left = match.HasLeft();
            if (machine.finish) machine.finish(&match);
            if (const Gumo::NetPlay* relay = match.GetScene()->GetRelay()) machine.outcome.markers = relay->GetMarkerCount();
            KeepOnlineStreams(&match, &machine.outcome);
        });
}

// Plays a replay image offline to its end, as the program's viewer does: with the brains the
// seats had (a thinking brain waits for its pieces again), whose bytes the replay replaces.
OnlineOutcome PlayBackOffline(const std::vector<uint8_t>& image, uint8_t brainLevel = 0) {
    OnlineMachine viewer;
    viewer.brains.scripted = false;
    if (brainLevel != 0) viewer.UseRealBrains(brainLevel);
    OnlineOutcome out;
    std::thread thread([&] {
        HeadlessMatch match(viewer.MatchSetup(image));
        EXPECT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        while (!match.HasLeft() && match.GetFrames() < kOnlineFrameLimit) {
            const uint32_t before = match.GetScene()->GetState();
            match.Step();
            ObserveOnlineStep(&match, before, &out);
        }
    });
    thread.join();
    return out;
}


// A hub served over loopback UDP by a thread of its own, as the hub program does.
class OnlineServedHub {
public:
    explicit OnlineServedHub(const online::LinkConditions& conditions) : server_(&hub_) {
        hub_.SetLinkConditions(conditions);
        EXPECT_TRUE(server_.Open(online::UdpAddress{online::kLoopbackIp, 0}));
        thread_ = std::thread([this] {
            while (!stop_) (void)server_.Poll(5);
        });
    }
    ~OnlineServedHub() {
        stop_ = true;
        thread_.join();
    }
    [[nodiscard]] online::UdpAddress Address() const { return server_.GetAddress(); }

private:
    online::OnlineHub hub_;
    online::UdpHubServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class OnlineMatchTest : public ::testing::Test {
protected:
    void SetUpMachines(gumo2p_test::OnlineRoom* room) {
        for (uint32_t i = 0; i < 2; ++i) {
            machines[i].seat = static_cast<uint8_t>(i);
            machines[i].port = room->ports[i].get();
        }
    }
    void Play() {
        OnlineMachine* both[2] = {&machines[0], &machines[1]};
        RunOnlineMachinesInTurn(both);
        for (uint32_t i = 0; i < 2; ++i) {
            machines[i].outcome.timeouts = static_cast<app::net::RelayPort*>(machines[i].port)->GetTimeoutCount();
        }
    }

    OnlineMachine machines[2];
};

void ExpectOneOnlineMatch(const OnlineOutcome& host, const OnlineOutcome& guest) {
    ASSERT_TRUE(host.ended);
    ASSERT_TRUE(guest.ended);
    EXPECT_TRUE(host.left);
    EXPECT_TRUE(guest.left);
    EXPECT_EQ(host.timeouts, 0u);
    EXPECT_EQ(guest.timeouts, 0u);
    EXPECT_TRUE(host.SameResult(guest)) << "host winner " << host.winner << " frames " << host.frames[0] << "/"
                                        << host.frames[1] << ", guest winner " << guest.winner << " frames "
                                        << guest.frames[0] << "/" << guest.frames[1];
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_FALSE(host.streams[p].empty()) << "seat " << p;
        EXPECT_EQ(host.streams[p], guest.streams[p]) << "seat " << p;
    }
    // The guest's own generator word (a different seed) never counted: both played the host's.
    ASSERT_FALSE(host.image.empty());
    ASSERT_FALSE(guest.image.empty());
    const auto& hostImage = *reinterpret_cast<const Gumo::Replay::Image*>(host.image.data());
    const auto& guestImage = *reinterpret_cast<const Gumo::Replay::Image*>(guest.image.data());
    ASSERT_NE(Gumo::Replay::GetGameRecord(hostImage, 0), nullptr);
    ASSERT_NE(Gumo::Replay::GetGameRecord(guestImage, 0), nullptr);
    uint32_t word = kOnlineSeed;
    EXPECT_EQ(Gumo::Replay::GetGameRecord(hostImage, 0)->seed.Get(), static_cast<uint32_t>(MatchRandom(&word, 0)));
    EXPECT_EQ(Gumo::Replay::GetGameRecord(guestImage, 0)->seed.Get(), Gumo::Replay::GetGameRecord(hostImage, 0)->seed.Get());
}

TEST_F(OnlineMatchTest, TwoMachinesOverALossyHubPlayOneMatchToTheEndOfItsOfflinePlayback) {
    online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 99});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    ASSERT_TRUE(room.members[0]->IsHost());
    ASSERT_EQ(room.ports[0]->GetConnectedMask(), 0b11);
    SetUpMachines(&room);
    Play();
    const OnlineOutcome& host = machines[0].outcome;
    const OnlineOutcome& guest = machines[1].outcome;
    ExpectOneOnlineMatch(host, guest);

    // The same bytes offline: the host's replay played back ends the same way.
    ASSERT_FALSE(host.image.empty());
    const OnlineOutcome offline = PlayBackOffline(host.image);
    EXPECT_TRUE(offline.SameResult(host)) << "offline winner " << offline.winner << " frames " << offline.frames[0]
                                          << "/" << offline.frames[1] << " score " << offline.score[0] << "/" << offline.score[1] << " over " << offline.fieldOver[0] << offline.fieldOver[1] << " host score " << host.score[0] << "/" << host.score[1] << " over " << host.fieldOver[0] << host.fieldOver[1];
}

TEST_F(OnlineMatchTest, TwoMachinesOverTheUdpHubOnLoopbackPlayTheSameMatch) {
    OnlineServedHub served({10, 0, 0, 0, 7});
    online::UdpHubPort hostHub;
    online::UdpHubPort guestHub;
    ASSERT_TRUE(hostHub.Connect(served.Address(), 21, "host", test::HubTestSecret(21)));
    ASSERT_TRUE(guestHub.Connect(served.Address(), 22, "guest", test::HubTestSecret(22)));
    online::OnlineClient hostClient(&hostHub, 21);
    online::OnlineClient guestClient(&guestHub, 22);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    ASSERT_EQ(room.ports[1]->GetConnectedMask(), 0b11);
    SetUpMachines(&room);
    Play();
    ExpectOneOnlineMatch(machines[0].outcome, machines[1].outcome);
}

// The guest falls silent in the middle of play: the host's network seat stands still, and the
// players' stall watchdog (600 ticks without progress) ends the host's session with a
// time-out, well before the network seat's own stall limit.
TEST_F(OnlineMatchTest, APeerThatFallsSilentInPlayEndsTheMatchWithATimeout) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    SetUpMachines(&room);
    constexpr uint32_t kSilentFrom = 400;
    constexpr uint32_t kWatchdogTicks = 600;
    machines[1].stopAtFrame = kSilentFrom;
    machines[0].stopAtFrame = kSilentFrom + kWatchdogTicks + 200;
    Play();
    const OnlineOutcome& host = machines[0].outcome;
    ASSERT_NE(host.firstTimeoutFrame, 0u);
    EXPECT_GE(host.firstTimeoutFrame, kSilentFrom + kWatchdogTicks);
    // The network seat first plays out the bytes already on their way.
    EXPECT_LE(host.firstTimeoutFrame, kSilentFrom + kWatchdogTicks + 150);
    EXPECT_FALSE(host.ended);
}

// The guest's match begins two seconds after the host's: the host's seed and its first word
// of the step barrier reach the guest before its relay exists and are lost. The barrier
// repairs both at once, long before the sequence's time-out, and both play the host's seed.
TEST_F(OnlineMatchTest, AGuestWhoseMatchBeginsLateStillPlaysTheHostsSeed) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    SetUpMachines(&room);
    machines[1].lateFrames = 120;
    Play();
    ExpectOneOnlineMatch(machines[0].outcome, machines[1].outcome);
}

// Brains that think over several frames make the local seat send the marker while it waits
// for its next piece, and their chains score on both machines alike.
TEST_F(OnlineMatchTest, ThinkingSeatsOnBothMachinesPlayOneMatchWithMarkersAndChains) {
    online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 5});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    SetUpMachines(&room);
    for (OnlineMachine& machine : machines) machine.UseRealBrains(9);
    Play();
    const OnlineOutcome& host = machines[0].outcome;
    ExpectOneOnlineMatch(host, machines[1].outcome);
    EXPECT_NE(host.winner, -1);
    EXPECT_GT(host.markers, 0u);
    EXPECT_GT(machines[1].outcome.markers, 0u);
    EXPECT_GT(host.score[0] + host.score[1], 0u);
    const OnlineOutcome offline = PlayBackOffline(host.image, 9);
    EXPECT_TRUE(offline.SameResult(host)) << "offline winner " << offline.winner << " host winner " << host.winner;
}

// What a machine's scene did with its action log over a match.
struct ActionLogSeen {
    bool made = false;
    bool openInPlay = false;
    uint32_t mostEntries = 0;
    bool openAtTheEnd = true;
    uint32_t entriesAfterRestart = 0;
    bool openAfterRestart = false;
    const Gumo::P2P::ActionLog* log = nullptr;
    bool heldByTheMatchContext = false;
};

// Both machines of an online match keep its action log, fed by their recorders while the game is
// played; the result hides it, and a round restart forgets all but each player's start and
// opens it again.
TEST_F(OnlineMatchTest, BothMachinesKeepTheActionLogTheirRecordersFeed) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    SetUpMachines(&room);
    ActionLogSeen seen[2];
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].UseRealBrains(9);
        ActionLogSeen* mine = &seen[i];
        machines[i].observe = [mine](HeadlessMatch* match) {
            const Gumo::P2P::ActionLog* log = match->GetScene()->GetActionLog();
            if (log == nullptr) return;
            mine->made = true;
            mine->log = log;
            const auto& held = Gumo::MatchContext::Current().actionLog;
            mine->heldByTheMatchContext = held != nullptr && held->log.get() == log;
            if (match->GetScene()->GetState() != Gumo::Main::kStatePlay) return;
            mine->openInPlay = mine->openInPlay || log->IsVisible();
            mine->mostEntries = std::max(mine->mostEntries, log->CountEntries());
        };
        machines[i].finish = [mine](HeadlessMatch* match) {
            Gumo::P2P::ActionLog* log = match->GetScene()->GetActionLog();
            if (log == nullptr) return;
            mine->openAtTheEnd = log->IsVisible();
            // The match is over: a restart now touches nothing but the log and the displays.
            match->GetScene()->Restart();
            mine->entriesAfterRestart = log->CountEntries();
            mine->openAfterRestart = log->IsVisible();
        };
    }
    Play();
    ExpectOneOnlineMatch(machines[0].outcome, machines[1].outcome);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(seen[i].made) << i;
        EXPECT_TRUE(seen[i].openInPlay) << i;
        EXPECT_GT(seen[i].mostEntries, Gumo::P2P::ActionLog::kPlayers) << i << ": no event beyond the starts";
        EXPECT_FALSE(seen[i].openAtTheEnd) << i;
        EXPECT_EQ(seen[i].entriesAfterRestart, Gumo::P2P::ActionLog::kPlayers) << i;
        EXPECT_TRUE(seen[i].openAfterRestart) << i;
        EXPECT_TRUE(seen[i].heldByTheMatchContext) << i;
    }
    EXPECT_NE(seen[0].log, seen[1].log) << "each match keeps its own log";
}

// What a seat's field holds (cell kinds by row) as its `pieces`-th piece starts, kept once.
struct MirroredSnapshot {
    uint32_t pieces = 0;
    std::vector<uint32_t> cells[2];

    void Observe(HeadlessMatch* match) {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        if (manager == nullptr) return;
        for (uint32_t seat = 0; seat < 2; ++seat) {
            Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(seat);
            auto* operate = player ? dynamic_cast<Gumo::Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
            const Gumo::Field::GumoFieldBase* field = player ? player->GetField() : nullptr;
            if (!operate || !field || !cells[seat].empty()) continue;
            if (operate->GetPieceCount() != pieces || !operate->IsPieceActive()) continue;
            for (uint32_t row = 0; row < field->GetRowCount(); ++row) {
                for (uint32_t column = 0; column < field->GetColumnCount(); ++column) {
                    const Gumo::Field::Cell* cell = field->GetCell(static_cast<int32_t>(column), static_cast<int32_t>(row));
                    // The falling piece itself is in the field too; only placed blobs count.
                    const bool placed = cell && cell->object && cell->object != operate->GetPart(0) &&
                                        cell->object != operate->GetPart(1);
                    cells[seat].push_back(placed ? cell->kind : 0);
                }
            }
        }
    }
};

// Outside the lockstep each machine plays only its own seat and shows the other's pieces from
// its piece records: the mirror must place every piece where its owner placed it.
TEST_F(OnlineMatchTest, MirroredMachinesPlaceTheOtherSeatsPiecesWhereItsOwnerPlacedThem) {
    online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 11});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient hostClient(&hub, 1);
    online::OnlineClient guestClient(&hub, 2);
    gumo2p_test::OnlineRoom room(&hostClient, &guestClient);
    SetUpMachines(&room);
    constexpr uint32_t kComparedPieces = 5;
    MirroredSnapshot snapshots[2];
    for (uint32_t i = 0; i < 2; ++i) {
        room.ports[i]->SetMirroredPlay(true);
        snapshots[i].pieces = kComparedPieces;
        machines[i].observe = [&snapshots, i](HeadlessMatch* match) { snapshots[i].Observe(match); };
        machines[i].stopAtFrame = 3000;
    }
    Play();
    for (uint32_t seat = 0; seat < 2; ++seat) {
        ASSERT_FALSE(snapshots[0].cells[seat].empty()) << "seat " << seat << " on the host";
        ASSERT_FALSE(snapshots[1].cells[seat].empty()) << "seat " << seat << " on the guest";
        uint32_t filled = 0;
        for (const uint32_t kind : snapshots[seat].cells[seat]) filled += kind != 0 ? 1 : 0;
        EXPECT_GT(filled, 0u) << "seat " << seat << " placed its pieces";
        EXPECT_EQ(snapshots[0].cells[seat], snapshots[1].cells[seat]) << "seat " << seat;
    }
    EXPECT_EQ(machines[0].outcome.timeouts, 0u);
    EXPECT_EQ(machines[1].outcome.timeouts, 0u);
}

}  // namespace
