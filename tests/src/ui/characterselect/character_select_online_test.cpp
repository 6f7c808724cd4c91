// Two machines of one internet room, each with its own game, game state and screen, in one
// process: the network manager runs the host's matching over the hub and a second matching
// object plays the guest. Their screens meet at the barriers, see each other's choices and
// write them into their game states.
#include <gtest/gtest.h>

#include <memory>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/characterselect/character_select_matching_session.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace {

namespace online = platform::online;
namespace button = Input::button;

struct NoErrors final : app::net::INetworkErrorSink {
    void StopAllSound() override {}
    [[nodiscard]] int32_t GetNetworkErrorSubKind() const override { return 0; }
    void ShowNetworkError(int32_t kind, int32_t) override { shown = kind; }
    int32_t shown = -1;
};

struct InternetFactory final : app::net::INetworkObjectFactory {
    explicit InternetFactory(online::OnlineClient* client) : client(client) {}
    std::unique_ptr<app::net::NetworkObject> Create(app::net::NetworkRole role) override {
        if (role != app::net::NetworkRole::kMatching) return nullptr;
        return std::make_unique<app::net::MatchingInet_Win>(client);
    }
    online::OnlineClient* client;
};

constexpr int32_t kOnlineRoom = 1;
constexpr int32_t kOnlineKindNoStyle = 0;
constexpr int32_t kOnlineKindWithStyle = 1;
constexpr uint8_t kHostPick = 6;
constexpr uint8_t kGuestPick = 7;

// One machine: its game, its game state, its screen and its input.
struct Machine {
    rk::game::GameManager* game = nullptr;
    std::unique_ptr<GameState> state;
    std::unique_ptr<CharacterSelectMatchingSession> session;
    UICharacterSelect* screen = nullptr;
    PadInput input;
    RecordingSound sound;
};

class CharacterSelectOnlineTest : public CharacterSelectFixture {
protected:
    void SetUp() override {
        CharacterSelectFixture::SetUp();
        ASSERT_TRUE(hub_.SignIn(1, "host"));
        ASSERT_TRUE(hub_.SignIn(2, "guest"));
        hostClient_ = std::make_unique<online::OnlineClient>(&hub_, 1);
        guestClient_ = std::make_unique<online::OnlineClient>(&hub_, 2);
        factory_ = std::make_unique<InternetFactory>(hostClient_.get());
        manager_ = std::make_unique<app::net::NetworkManager>(factory_.get(), &errors_);
        manager_->Start(app::net::NetworkManager::kModeInternet);
        guest_ = std::make_unique<app::net::MatchingInet_Win>(guestClient_.get());
        NetFrame();
        host_ = static_cast<app::net::MatchingInet_Win*>(manager_->GetMatching());
        ASSERT_NE(host_, nullptr);
        app::net::RoomRecord room{};
        room.bytes[app::net::room::kMaxPlayers] = 2;
        host_->CreateRoom(room);
        for (int i = 0; i < 4; ++i) NetFrame();
        guest_->JoinLobby(host_->GetLobbyId());
        for (int i = 0; i < 6; ++i) NetFrame();
        host_->BeginMatch();
        guest_->BeginMatch();
    }
    void TearDown() override {
        for (Machine* m : {&hostMachine_, &guestMachine_}) {
            if (m->game == nullptr) continue;
            GameState::SetThreadRecord(m->state.get());
            m->game->KillAllGameObjects();
            m->game->RemoveKilledObjects();
            m->game->Release();
        }
        GameState::SetThreadRecord(nullptr);
        OnlineMenuState::Reset();
        manager_->StopAndWait();
        guest_.reset();
        manager_.reset();
        CharacterSelectFixture::TearDown();
    }

    void NetFrame() {
        hostClient_->RunCallbacks();
        manager_->Update();
        guestClient_->RunCallbacks();
        guest_->Update();
    }

    void Boot(Machine& m, app::net::BaseMatching* matching, app::net::NetworkManager* manager, uint8_t local,
              int32_t gameKind = kOnlineKindNoStyle) {
        m.game = new (&heap_) rk::game::GameManager(&heap_, nullptr);
        m.game->AddRef();
        m.state = std::make_unique<GameState>();
        GameState::SetThreadRecord(m.state.get());
        GameState::Reset();
        GameState::MatchSettings settings = *GetGameState();
        settings.playContext = kOnlineRoom;
        settings.link = 1;
        settings.gameKind = gameKind;
        settings.localPlayerIndex = local;
        settings.playerCount = 2;
        SetMatchSettings(&settings);
        SetPlayerCount(2);
        for (uint32_t i = 0; i < 2; ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.control = 0;
            setup.characterId = static_cast<uint8_t>(i);
            SetPlayerSetup(&i, &setup);
        }
        m.session = std::make_unique<CharacterSelectMatchingSession>(matching, manager);
        m.screen = static_cast<UICharacterSelect*>(UICharacterSelect::Create(&heap_));
        m.screen->SetInput(&m.input);
        m.screen->SetSound(&m.sound);
        m.screen->SetSession(m.session.get());
        m.game->AddGameObject(m.screen);
    }

    void MachineFrame(Machine& m) {
        GameState::SetThreadRecord(m.state.get());
        const auto& objects = m.game->GetLayer(kCharacterSelectLayer)->GetObjects();
        rk::game::StepTiming timing;
        timing.deltaTime = kFrameSeconds;
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (!objects[i]->IsKilled()) objects[i]->Update(timing, 0);
        }
        m.input.EndFrame();
    }
    void BothFrames(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            NetFrame();
            MachineFrame(hostMachine_);
            MachineFrame(guestMachine_);
        }
    }
    // Runs both machines until the condition holds; false when it never did.
    template <typename Condition>
    bool RunUntil(Condition done, uint32_t limit = 600) {
        for (uint32_t i = 0; i < limit; ++i) {
            if (done()) return true;
            BothFrames(1);
        }
        return done();
    }
    void Pick(Machine& m, uint32_t player, uint8_t character) {
        GameState::SetThreadRecord(m.state.get());
        UICharacterSelectIcon* grid = m.screen->GetGrid();
        for (int i = 0; i < 40 && grid->GetCursorCharacter(player) != character; ++i) {
            m.input.Press(0, button::kRight);
            BothFrames(1);
        }
        ASSERT_EQ(grid->GetCursorCharacter(player), character);
        m.input.Press(0, button::kDecide);
        BothFrames(1);
    }

    online::OnlineHub hub_;
    std::unique_ptr<online::OnlineClient> hostClient_;
    std::unique_ptr<online::OnlineClient> guestClient_;
    std::unique_ptr<InternetFactory> factory_;
    NoErrors errors_;
    std::unique_ptr<app::net::NetworkManager> manager_;
    std::unique_ptr<app::net::MatchingInet_Win> guest_;
    app::net::MatchingInet_Win* host_ = nullptr;
    Machine hostMachine_;
    Machine guestMachine_;
};

TEST_F(CharacterSelectOnlineTest, BothMachinesMeetChooseSeeEachOtherAndLeaveTogether) {
    Boot(hostMachine_, host_, manager_.get(), 0);
    Boot(guestMachine_, guest_.get(), nullptr, 1);
    ASSERT_TRUE(RunUntil([&] {
        return hostMachine_.screen->GetState() == UICharacterSelect::StateSelect &&
               guestMachine_.screen->GetState() == UICharacterSelect::StateSelect;
    })) << "both pass the entry barrier";
    BothFrames(2);

    Pick(hostMachine_, 0, kHostPick);
    ASSERT_TRUE(RunUntil([&] { return guestMachine_.screen->GetGrid()->GetCursorCharacter(0) == kHostPick; }))
        << "the guest's grid follows the host's cursor";
    EXPECT_NE(hostMachine_.screen->GetState(), UICharacterSelect::StateOnlineEnd) << "the guest has not chosen";

    Pick(guestMachine_, 1, kGuestPick);
    ASSERT_TRUE(RunUntil([&] {
        return hostMachine_.screen->GetState() == UICharacterSelect::StateExit &&
               guestMachine_.screen->GetState() == UICharacterSelect::StateExit;
    })) << "both pass the leaving barrier and fade out";

    const uint32_t zero = 0;
    const uint32_t one = 1;
    GameState::SetThreadRecord(hostMachine_.state.get());
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, kHostPick);
    EXPECT_EQ(GetPlayerSetup(&one)->characterId, kGuestPick) << "the remote player's choice is written back";
    EXPECT_EQ(hostMachine_.screen->GetNextScene(), 16u) << "a two-player blob match";
    GameState::SetThreadRecord(guestMachine_.state.get());
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, kHostPick);
    EXPECT_EQ(GetPlayerSetup(&one)->characterId, kGuestPick);
    EXPECT_EQ(errors_.shown, -1);
}

// A remote panel finishes only through the exchange: the guest's own input never drives it.
TEST_F(CharacterSelectOnlineTest, ARemotePanelFollowsItsRecordOnly) {
    Boot(hostMachine_, host_, manager_.get(), 0);
    Boot(guestMachine_, guest_.get(), nullptr, 1);
    ASSERT_TRUE(RunUntil([&] { return guestMachine_.screen->GetState() == UICharacterSelect::StateSelect; }));
    BothFrames(2);
    guestMachine_.input.Press(0, button::kCancel);
    BothFrames(3);
    GameState::SetThreadRecord(guestMachine_.state.get());
    EXPECT_NE(guestMachine_.screen->GetState(), UICharacterSelect::StateOut) << "online cancel never leaves";
    Pick(hostMachine_, 0, kHostPick);
    ASSERT_TRUE(RunUntil([&] { return guestMachine_.screen->GetPanel(0)->IsFinished(); }));
    EXPECT_FALSE(guestMachine_.screen->GetPanel(1)->IsFinished());
    EXPECT_EQ(guestMachine_.screen->GetPanel(0)->GetCharacter(), kHostPick);
}

// The league's rating mode fixes the style of a rated match (outside a club room): the
// style step is decided before it starts and the style is the league's.
struct RatedStyleCase {
    int32_t ratingMode;
    uint8_t clubRoom;
    bool locked;
    uint8_t style;
};
class RatedStyleTest : public CharacterSelectOnlineTest, public ::testing::WithParamInterface<RatedStyleCase> {};

TEST_P(RatedStyleTest, TheRatingModeFixesTheStyleOfARatedMatch) {
    const RatedStyleCase& c = GetParam();
    OnlineMenuState::SetRatingMode(c.ratingMode);
    host_->SetClubRoomFlag(c.clubRoom);
    Boot(hostMachine_, host_, manager_.get(), 0, kOnlineKindWithStyle);
    Boot(guestMachine_, guest_.get(), nullptr, 1, kOnlineKindWithStyle);
    ASSERT_TRUE(RunUntil([&] { return hostMachine_.screen->GetState() == UICharacterSelect::StateSelect; }));
    GameState::SetThreadRecord(hostMachine_.state.get());
    const UICharacterSelectPlayer* panel = hostMachine_.screen->GetPanel(0);
    EXPECT_EQ((panel->GetDecidedSteps() & UICharacterSelectPlayer::kStepStyle) != 0, c.locked);
    if (c.locked) {
        EXPECT_EQ(panel->GetStyle(), c.style);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RatedStyleTest,
                         ::testing::Values(RatedStyleCase{1, 0, true, 0}, RatedStyleCase{2, 0, true, 1},
                                           RatedStyleCase{2, 1, false, 0}, RatedStyleCase{OnlineMenuState::kNoRatingMode, 0, false, 0},
                                           RatedStyleCase{3, 0, false, 0}));

}  // namespace
}  // namespace app::ui::test
