// Two machines play the first round of a big-bang match online: the guest plays by the host's
// settings, each machine's attack sequence may end only when the other machine's
// end-of-sequence notice has reached its mode through the relay, and a notice that a member
// sends for a seat it does not play is refused.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/relay/relay_port.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/online_room.h"
#include "tests/src/overlay/gumo2p/support/turn_taking.h"

namespace {

namespace online = platform::online;
using Gumo::GameMode::BigBangMode;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kBigBangOnlineSeed = 4242;
constexpr uint32_t kBigBangOnlineFrameLimit = 9000;
constexpr uint8_t kBigBangOnlineBrainSeat = 0x80;
constexpr uint8_t kBigBangOnlineBrainLevel = 5;
// The forged notice goes out well inside the first round, long after the game has started.
constexpr uint32_t kBigBangForgeryFrame = 900;

bool ReadBigBangOnlinePattern(const char* name, std::vector<uint8_t>* out) {
    std::ifstream in(std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "image/x64/raw" / name, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out->empty();
}

// One machine: its record, modes and room port, and what its big-bang mode went through.
struct BigBangOnlineMachine {
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
    Gumo::NetPlayPort* port = nullptr;
    uint8_t seat = 0;
    bool forged = false;
    // The own seat's flag was cleared by someone else while the round was played.
    bool ownFlagLostInPlay = false;
    bool waitedForPeer = false;
    bool firstSequenceDone = false;
    int32_t hpAfterFirstSequence[2] = {-1, -1};
    uint32_t roundLength = 0;

    BigBangOnlineMachine() {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        modes.bigBangRules.timeLimitIndex = 0;
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup& setup = record->playerSetups[p];
            setup.teamVoice |= kBigBangOnlineBrainSeat;
            setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & 3u) | (kBigBangOnlineBrainLevel << 2));
        }
    }

    HeadlessMatch::Setup MatchSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindBigBang;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        setup.seed = kBigBangOnlineSeed;
        setup.online = port;
        setup.localPlayerIndex = seat;
        return setup;
    }

    // After every step of the machine's match.
    void Observe(HeadlessMatch* match) {
        const BigBangMode* mode = BigBangMode::GetCurrent();
        Gumo::Manager* manager = match->GetScene()->GetManager();
        if (mode == nullptr || manager == nullptr || firstSequenceDone) return;
        const Gumo::Player::GumoPlayerBase* own = manager->GetPlayerRaw(seat);
        const uint32_t ownBit = 1u << seat;
        const uint32_t peerBit = 1u << (1 - seat);
        const bool playingFirstRound = mode->GetSequenceCount() == 0 && mode->GetState() == BigBangMode::kStatePlay &&
                                       own != nullptr && own->GetFrameCount() > 0;
        if (playingFirstRound && (mode->GetPlayerMask() & ownBit) == 0) ownFlagLostInPlay = true;
        // The guest claims the host's seat: its notice for seat 0 must change nothing there.
        if (seat == 1 && !forged && playingFirstRound && own->GetFrameCount() >= kBigBangForgeryFrame) {
            uint8_t notice[8] = {Gumo::NetPlay::kKindFlagNotice, 0, 0, 0, 1, 0, 0, 0};
            forged = port->SendToAll(notice, sizeof(notice));
        }
        if (mode->GetState() == BigBangMode::kStateSettle && (mode->GetPlayerMask() & peerBit) != 0) waitedForPeer = true;
        if (mode->GetSequenceCount() == 1 && mode->GetState() == BigBangMode::kStatePlay) {
            firstSequenceDone = true;
            roundLength = mode->GetTimeLimit();
            for (uint32_t p = 0; p < 2; ++p) {
                const auto* field = Gumo::GameMode::BigBang::BigBangFieldOf(manager->GetPlayerRaw(p));
                hpAfterFirstSequence[p] = field != nullptr ? field->GetHp() : -1;
            }
        }
    }
};

// Both machines step in turn until each has finished its first attack sequence.
void RunBigBangMachinesInTurn(BigBangOnlineMachine* machines[2]) {
    gumo2p_test::RunMachinesInTurns(
        [&](uint32_t who) { return std::make_unique<HeadlessMatch>(machines[who]->MatchSetup()); },
        [&](uint32_t who, HeadlessMatch& match) {
            const bool bothDone = machines[0]->firstSequenceDone && machines[1]->firstSequenceDone;
            if (bothDone || match.HasLeft() || match.GetFrames() >= kBigBangOnlineFrameLimit) return false;
            match.Step();
            machines[who]->Observe(&match);
            return true;
        },
        [](uint32_t, HeadlessMatch&) {});
}

class OnlineBigBangTest : public ::testing::Test {
protected:
    OnlineBigBangTest() { Gumo::ChainSeed::Manager::SetFileLoader(&ReadBigBangOnlinePattern); }
    ~OnlineBigBangTest() override { Gumo::ChainSeed::Manager::SetFileLoader(nullptr); }
};

TEST_F(OnlineBigBangTest, EachMachineEndsItsAttackSequenceOnThePeersNoticeAndRefusesAForgedOne) {
    online::OnlineHub hub;
    hub.SetLinkConditions({10, 5, 10, 3, 13});
    ASSERT_TRUE(hub.SignIn(1, "host"));
    ASSERT_TRUE(hub.SignIn(2, "guest"));
    online::OnlineClient host(&hub, 1);
    online::OnlineClient guest(&hub, 2);
    gumo2p_test::OnlineRoom room(&host, &guest);
    std::unique_ptr<app::net::RelayPort>* ports = room.ports;

    BigBangOnlineMachine machines[2];
    for (uint32_t i = 0; i < 2; ++i) {
        machines[i].seat = static_cast<uint8_t>(i);
        machines[i].port = ports[i].get();
    }
    ASSERT_EQ(ports[0]->GetConnectedMask(), 0b11);
    machines[1].modes.bigBangRules.timeLimitIndex = 2;  // the guest's own choice: 80-second rounds
    BigBangOnlineMachine* both[2] = {&machines[0], &machines[1]};
    RunBigBangMachinesInTurn(both);

    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(machines[i].firstSequenceDone) << "machine " << i << " never saw its peer's notice";
        EXPECT_EQ(ports[i]->GetTimeoutCount(), 0u) << "machine " << i;
    }
    EXPECT_EQ(machines[0].roundLength, 2400u);
    EXPECT_EQ(machines[1].roundLength, 2400u) << "the host's start record sets the guest's rounds";
    EXPECT_TRUE(machines[1].forged);
    EXPECT_FALSE(machines[0].ownFlagLostInPlay) << "the guest's notice for the host's seat was taken";
    EXPECT_FALSE(machines[1].ownFlagLostInPlay);
    EXPECT_TRUE(machines[0].waitedForPeer || machines[1].waitedForPeer)
        << "one machine reached the end of its sequence before the other's notice";
    // Both machines landed the same hits.
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_GE(machines[0].hpAfterFirstSequence[p], 0) << "seat " << p;
        EXPECT_EQ(machines[0].hpAfterFirstSequence[p], machines[1].hpAfterFirstSequence[p]) << "seat " << p;
    }
}

}  // namespace
