// The action log as the match scene keeps it: made for internet sessions only, fed by the
// match's recorder while the game is played.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/netplay/net_play_port.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/hud/action_log.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::P2P::ActionLog;
using Gumo::P2P::HeadlessMatch;

constexpr uint8_t kChainBegin = 2;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kStrongestLevel = 11 << 2;

// A room of two with nothing on the wire; the session is an internet one or not.
class SessionPort final : public Gumo::NetPlayPort {
public:
    explicit SessionPort(bool internet) : internet_(internet) {}
    bool IsInternetSession() const override { return internet_; }
    void SetGamePacketReceiver(PacketReceiver, void*) override {}
    void NotifyTimeout() override {}
    uint8_t GetConnectedMask() const override { return 0b11; }
    bool IsHost() const override { return true; }
    int32_t GetHostMember() const override { return 0; }
    uint32_t GetMemberCount() const override { return 2; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendToAll(const uint8_t*, uint32_t) override { return true; }
    std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override { return nullptr; }

private:
    bool internet_;
};

class ActionLogSceneTest : public ::testing::Test {
protected:
    ActionLogSceneTest() { GameState::Reset(); }

    static void StepUntilCreated(HeadlessMatch& match) {
        for (int i = 0; i < 30 && !match.GetScene()->IsMatchCreated(); ++i) match.Step();
        ASSERT_TRUE(match.GetScene()->IsMatchCreated());
    }
};

TEST_F(ActionLogSceneTest, TheSceneKeepsALogOnlyInAnInternetSession) {
    SessionPort local(false);
    SessionPort internet(true);
    const struct {
        const char* name;
        Gumo::NetPlayPort* port;
        bool logged;
    } cases[] = {{"offline", nullptr, false}, {"a session on this machine", &local, false}, {"online", &internet, true}};
    for (const auto& c : cases) {
        HeadlessMatch::Setup setup;
        setup.online = c.port;
        HeadlessMatch match(setup);
        StepUntilCreated(match);
        const ActionLog* log = match.GetScene()->GetActionLog();
        EXPECT_EQ(log != nullptr, c.logged) << c.name;
        // Nothing draws a match without displays.
        EXPECT_EQ(match.GetScene()->GetActionLogView(), nullptr) << c.name;
        if (log == nullptr) continue;
        EXPECT_EQ(log->CountEntries(), ActionLog::kPlayers) << "the start of every player";
        EXPECT_NE(match.GetScene()->GetReplayRecord(), nullptr) << "the recorder it listens to";
    }
}

// The recorder tells a chain's start and its end; the chain's tile ends on the length the field
// counted and the garbage it sent.
TEST_F(ActionLogSceneTest, AChainsTileEndsOnTheLengthTheFieldCounted) {
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup& seat = GameState::Get().playerSetups[p];
        seat.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
        seat.gumoLevel = kStrongestLevel;
    }
    Gumo::ModeContext modes = Gumo::ModeContext::Process();
    modes.thinkMakers = Gumo::Think::BrainMakers();
    HeadlessMatch::Setup setup;
    setup.seed = 20261216;
    setup.modeSettings = &modes;
    HeadlessMatch match(setup);
    StepUntilCreated(match);
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    ASSERT_NE(scene->GetReplayRecord(), nullptr);
    ActionLog log(2, nullptr);
    log.Listen(scene->GetReplayRecord());
    const Gumo::Field::GumoFieldBase* chained = nullptr;
    uint32_t player = 0;
    for (int i = 0; i < 8000 && chained == nullptr && !match.HasLeft(); ++i) {
        match.Step();
        log.Update();
        for (uint32_t p = 0; p < 2 && scene->GetManager() != nullptr && chained == nullptr; ++p) {
            const Gumo::Player::GumoPlayerBase* seat = scene->GetManager()->GetPlayerRaw(p);
            const Gumo::Field::GumoFieldBase* field = seat != nullptr ? seat->GetField() : nullptr;
            if (field != nullptr && field->GetLastChainLength() >= 2 && field->GetChainCount() == 0) {
                chained = field;
                player = p;
            }
        }
    }
    ASSERT_NE(chained, nullptr) << "no chain of two or more";
    const ActionLog::Row* tile = nullptr;
    for (const ActionLog::Row& row : log.GetRows()) {
        if (row.used && row.event.kind == kChainBegin && row.event.playerIndex == player &&
            (tile == nullptr || row.event.frame > tile->event.frame)) {
            tile = &row;
        }
    }
    ASSERT_NE(tile, nullptr) << "the chain has no tile";
    EXPECT_EQ(tile->event.chainLength, chained->GetLastChainLength());
}

}  // namespace
