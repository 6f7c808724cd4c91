#include "src/overlay/internet_menu/internet_room_making_task.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_tables.h"

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/internet_room_making_cancel_popup.h"
#include "src/overlay/internet_menu/internet_room_making_info_popup.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using Screen = InternetRoomMakingTask;
using ScreenState = Screen::State;
constexpr uint32_t RoomSlot(uint32_t slot) { return 1u << slot; }

// The screen without its layout: every animation ends at once.
class InternetRoomMakingTaskTest : public test::MenuSequenceWorld {
protected:
    void TearDown() override {
        MenuSequenceWorld::TearDown();
        OnlineMenuState::Reset();
    }
    Screen* Open(int32_t roomRule) {
        OnlineMenuState::SetRoomRule(roomRule);
        auto* screen = static_cast<Screen*>(Screen::Create(&heap_));
        game_->AddGameObject(screen);
        screen->Step(0);
        EXPECT_EQ(screen->GetState(), ScreenState::kOptions) << "the room options come first";
        AnswerOptions(screen, RoomSlot(action::kAdvance));
        EXPECT_EQ(screen->GetState(), ScreenState::kEditing);
        return screen;
    }
    // Runs the room options to their end: decide twice (a row, then OK) or back.
    static void AnswerOptions(Screen* screen, uint32_t slots) {
        InternetRoomMakingInfoPopup* popup = screen->GetOptionsPopup();
        ASSERT_NE(popup, nullptr);
        popup->Step(0);
        ASSERT_EQ(popup->GetPhase(), InternetRoomMakingInfoPopup::Phase::kOpen);
        popup->Step(slots);
        if (slots == RoomSlot(action::kAdvance)) popup->Step(slots);
        for (int frame = 0; frame < 4 && !popup->IsClosed(); ++frame) popup->Step(0);
        ASSERT_TRUE(popup->IsClosed());
        screen->Step(0);
    }
    // Answers the stop question with one frame of its keys: YES (right, then decide) or NO.
    static void Answer(Screen* screen, bool yes) {
        InternetRoomMakingCancelPopup* popup = screen->GetCancelPopup();
        ASSERT_NE(popup, nullptr);
        const rk::game::StepTiming frame{1.0f / 60.0f};
        popup->Update(frame, 1);
        popup->Update(frame, 1);
        ASSERT_EQ(popup->GetSelection(), InternetRoomMakingCancelPopup::kNo) << "each question starts on NO";
        const uint32_t decide = RoomSlot(TwoButtonPopup::kSlotDecide);
        popup->HandleInput(yes ? RoomSlot(TwoButtonPopup::kSlotRight) | decide : decide);
        popup->Update(frame, 1);
        popup->Update(frame, 1);
        ASSERT_TRUE(popup->IsClosed());
    }

};

TEST_F(InternetRoomMakingTaskTest, TheOptionsGoIntoTheRoomAndTheirCancelLeaves) {
    Screen* screen = Open(1);
    EXPECT_EQ(screen->GetOptionsPopup(), nullptr) << "asked once";
    EXPECT_EQ(screen->GetEditor().GetSettings().keyFlag, 1) << "the options' first values";
    EXPECT_EQ(screen->GetEditor().GetSettings().style, 3);
    screen->Kill();
    game_->RemoveKilledObjects();

    OnlineMenuState::SetRoomRule(1);
    auto* cancelled = static_cast<Screen*>(Screen::Create(&heap_));
    game_->AddGameObject(cancelled);
    cancelled->Step(0);
    AnswerOptions(cancelled, RoomSlot(action::kBack));
    EXPECT_EQ(cancelled->GetState(), ScreenState::kLeaving);
    cancelled->Step(0);
    EXPECT_EQ(cancelled->GetState(), ScreenState::kIdle);
    sequence_->Update();
    EXPECT_EQ(OnlineMenuState::GetRoomMakingReturn(), 1) << "leaving keeps the edits";
}

// Offline, in any connection mode, each frame reports the lost connection and does nothing else:
// the keys edit nothing until the platform is online again.
TEST_F(InternetRoomMakingTaskTest, AnOfflineUserReportsTheLostConnectionEachFrameAndEditsNothing) {
    for (const net::NetworkManager::Mode mode : {net::NetworkManager::kModeInternet, net::NetworkManager::kModeLan}) {
        SCOPED_TRACE(mode);
        Platform::Connectivity link;
        net::NetworkManager manager(nullptr, nullptr);
        manager.Start(mode);
        Screen* screen = Open(1);
        OutgameContext::Current().onlineConnectivity = &link;
        const int32_t cursor = screen->GetEditor().GetCursor();
        for (int i = 0; i < Platform::Connectivity::kOfflineChecks; ++i) (void)link.Check(false, false);
        for (int frame = 0; frame < 3; ++frame) {
            screen->Step(RoomSlot(action::kDown));
            ASSERT_NE(manager.GetResult(), nullptr);
            ASSERT_TRUE(manager.GetResult()->HasPending());
            EXPECT_EQ(manager.GetResult()->GetShownEntry().code, -1);
            for (int i = 0; i < net::NetworkResult::kEntryCount && manager.GetResult()->HasPending(); ++i) {
                manager.GetResult()->Dismiss();
            }
        }
        EXPECT_EQ(screen->GetEditor().GetCursor(), cursor) << "no key acted while offline";

        (void)link.Check(true, false);
        screen->Step(RoomSlot(action::kDown));
        EXPECT_FALSE(manager.GetResult()->HasPending()) << "online again: nothing reported";
        EXPECT_NE(screen->GetEditor().GetCursor(), cursor);
        OutgameContext::Current().onlineConnectivity = nullptr;
        screen->Kill();
        game_->RemoveKilledObjects();
        manager.StopAndWait();
    }
}

TEST_F(InternetRoomMakingTaskTest, KeysEditTheRoomAndSoundAsTheyMove) {
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kRight));
    EXPECT_EQ(screen->GetEditor().GetCursor(), 1);
    EXPECT_EQ(screen->GetEditor().RuleValue(1), 3) << "wins needed raised from 2";
    EXPECT_EQ(screen->GetSounds().cursor, 3u);
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kRight));
    EXPECT_EQ(screen->GetEditor().GetTab(), RoomMakingEditor::kTabPeople);
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kAdvance));
    EXPECT_EQ(screen->GetEditor().GetSettings().people, 0);
    EXPECT_EQ(screen->GetSounds().decide, 1u);
}

// Shapes: 0 and 1 the tab arrows, 2 the header, 3 OK, 4.. the rule rows, 13.. the players and
// tag rows, 18.. and 27.. the rule rows' left and right value arrows.
TEST_F(InternetRoomMakingTaskTest, ThePointerPointsAtRowsAndItsArrowsStepValues) {
    Screen* screen = Open(3);
    screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, 4 + 2);
    EXPECT_EQ(screen->GetEditor().GetCursor(), 2);
    screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, 13 + 1);
    EXPECT_EQ(screen->GetEditor().GetCursor(), 2) << "a players row is no row of the match rules";
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 27 + 1);
    EXPECT_EQ(screen->GetEditor().GetCursor(), 1);
    EXPECT_EQ(screen->GetEditor().RuleValue(1), 3) << "wins needed raised from 2";
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 18 + 1);
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 18 + 1);
    EXPECT_EQ(screen->GetEditor().RuleValue(1), 1);
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 1);
    EXPECT_EQ(screen->GetEditor().GetTab(), RoomMakingEditor::kTabPeople) << "the right tab arrow";
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 13 + 0);
    EXPECT_EQ(screen->GetEditor().GetSettings().people, 0) << "a click decides a players row";
}

TEST_F(InternetRoomMakingTaskTest, BackOnARowGoesToTheHeaderAndNoKeepsTheScreen) {
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kBack));
    EXPECT_EQ(screen->GetEditor().GetCursor(), RoomMakingEditor::kHeader);
    EXPECT_EQ(screen->GetState(), ScreenState::kEditing);
    screen->Step(RoomSlot(action::kBack));
    EXPECT_EQ(screen->GetState(), ScreenState::kCancelQuestion);
    Answer(screen, false);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kEditing);
}

TEST_F(InternetRoomMakingTaskTest, YesLeavesBackAndTheNextVisitRestoresTheEdits) {
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kRight));  // wins needed of the first row: 1 -> 2
    screen->Step(RoomSlot(action::kBack));
    screen->Step(RoomSlot(action::kBack));
    Answer(screen, true);
    for (int frame = 0; frame < 4 && screen->GetState() != ScreenState::kIdle; ++frame) screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kIdle);
    EXPECT_EQ(OnlineMenuState::GetRoomMakingReturn(), 1);
    screen->Kill();
    game_->RemoveKilledObjects();

    Screen* again = Open(3);
    EXPECT_EQ(again->GetEditor().RuleValue(0), 2);
    EXPECT_EQ(again->GetEditor().GetCursor(), RoomMakingEditor::kHeader);
}

TEST_F(InternetRoomMakingTaskTest, OkShowsTheNoticeAndComesBackToEditing) {
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kUp));
    ASSERT_TRUE(screen->GetEditor().IsOnOkPanel());
    screen->Step(RoomSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), ScreenState::kOkPressing);
    screen->Step(RoomSlot(action::kAdvance));
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kNotice);
    ASSERT_NE(screen->GetNotice(), nullptr);
    screen->GetNotice()->Kill();
    game_->RemoveKilledObjects();
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kEditing);
}

// An internet session on the in-memory hub: the session's matching makes the room's lobby.
struct RoomMakingHubErrors final : net::INetworkErrorSink {
    void StopAllSound() override {}
    [[nodiscard]] int32_t GetNetworkErrorSubKind() const override { return 0; }
    void ShowNetworkError(int32_t kind, int32_t) override { shown = kind; }
    int32_t shown = -1;
};

struct RoomMakingHubFactory final : net::INetworkObjectFactory {
    explicit RoomMakingHubFactory(platform::online::OnlineClient* client) : client(client) {}
    std::unique_ptr<net::NetworkObject> Create(net::NetworkRole role) override {
        if (role != net::NetworkRole::kMatching) return nullptr;
        return std::make_unique<net::MatchingInet_Win>(client);
    }
    platform::online::OnlineClient* client;
};

CommonMenuTask* NoClubMatching(TaskBase*, rk::game::GameManager*, uint32_t, const MenuScreenSetup&) { return nullptr; }

class InternetRoomMakingHubTest : public InternetRoomMakingTaskTest {
protected:
    void SetUp() override {
        InternetRoomMakingTaskTest::SetUp();
        ASSERT_TRUE(hub_.SignIn(1, "host"));
        client_ = std::make_unique<platform::online::OnlineClient>(&hub_, 1);
        factory_ = std::make_unique<RoomMakingHubFactory>(client_.get());
        manager_ = std::make_unique<net::NetworkManager>(factory_.get(), &errors_);
        manager_->Start(net::NetworkManager::kModeInternet);
        for (int i = 0; i < 4 && manager_->IsBusy(); ++i) NetFrame();
        ASSERT_TRUE(MainMenuSeq::SetScreenCreator(Screen::kClubMatchingId, &NoClubMatching));
    }
    void TearDown() override {
        (void)MainMenuSeq::SetScreenCreator(Screen::kClubMatchingId, nullptr);
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        manager_->StopAndWait();
        manager_.reset();
        InternetRoomMakingTaskTest::TearDown();
    }
    void NetFrame() {
        client_->RunCallbacks();
        manager_->Update();
    }
    // The screen's and the session's frames together until the screen leaves or the frames run out.
    void RunUntilLeft(Screen* screen) {
        for (int frame = 0; frame < 40 && screen->GetState() != ScreenState::kIdle; ++frame) {
            NetFrame();
            screen->Step(0);
        }
    }

    platform::online::OnlineHub hub_;
    std::unique_ptr<platform::online::OnlineClient> client_;
    std::unique_ptr<RoomMakingHubFactory> factory_;
    RoomMakingHubErrors errors_;
    std::unique_ptr<net::NetworkManager> manager_;
};

TEST_F(InternetRoomMakingHubTest, OkMakesTheRoomsLobbyAndGoesOnToClubMatching) {
    GameState::MatchSettings settings = GameState::Get().matchSettings;
    settings.localPlayerIndex = 1;
    SetMatchSettings(&settings);
    GameState::PlayerSetup& local = GameState::Get().playerSetups[1];
    local.iconChara = 7;
    local.iconFrame = 3;
    local.iconBg = 12;
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kRight));  // the players tab
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kDown));
    screen->Step(RoomSlot(action::kAdvance));  // three players
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kUp));
    ASSERT_TRUE(screen->GetEditor().IsOnOkPanel());
    screen->Step(RoomSlot(action::kAdvance));
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kMakingLobby);
    screen->Step(RoomSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), ScreenState::kAwaitingLobby) << "a second OK starts nothing";
    RunUntilLeft(screen);
    ASSERT_EQ(screen->GetState(), ScreenState::kIdle);
    EXPECT_EQ(hub_.GetLobbyCount(), 1u);
    auto* matching = static_cast<net::MatchingInet_Win*>(manager_->GetMatching());
    EXPECT_TRUE(matching->IsInLobby());
    const OnlineRoomSettings& room = OnlineMenuState::GetCurrentRoomSettings();
    EXPECT_EQ(room.settingsKind, 2);
    EXPECT_EQ(room.playerLimit, 3);
    EXPECT_EQ(room.roomTag, 1);
    EXPECT_EQ(room.passwordFlag, 1) << "the options' first key value";
    EXPECT_EQ(room.hostIconCharacter, 7) << "the host's own icon";
    EXPECT_EQ(room.hostIconFrame, 3);
    EXPECT_EQ(room.hostIconBackground, 12);
    EXPECT_EQ(hub_.GetLobbyMemberLimit(matching->GetLobbyId()), 3u) << "no spectator seats for this rule";
    sequence_->Update();
    sequence_->Update();
    ASSERT_GT(sequence_->GetHistoryCount(), 0u);
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), Screen::kClubMatchingId);
}

// The hub never answers (its callbacks never run): after a minute of frames the request is left
// and editing comes back, the OK panel decidable again.
TEST_F(InternetRoomMakingHubTest, AnUnansweredLobbyRequestGivesUpAndEditingComesBack) {
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kAdvance));
    screen->Step(0);
    screen->Step(0);
    ASSERT_EQ(screen->GetState(), ScreenState::kAwaitingLobby);
    for (int32_t frame = 0; frame < Screen::kCreateTimeOutFrames; ++frame) screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kAwaitingLobby) << "still waiting at the limit";
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kEditing);
    EXPECT_FALSE(manager_->GetMatching()->IsInLobby());
    screen->Step(RoomSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), ScreenState::kOkPressing) << "OK can be decided again";
}

TEST_F(InternetRoomMakingHubTest, WithoutTheClubMatchingScreenOkShowsTheNoticeAndMakesNoLobby) {
    (void)MainMenuSeq::SetScreenCreator(Screen::kClubMatchingId, nullptr);
    Screen* screen = Open(3);
    screen->Step(RoomSlot(action::kUp));
    screen->Step(RoomSlot(action::kAdvance));
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), ScreenState::kNotice);
    EXPECT_EQ(hub_.GetLobbyCount(), 0u);
}

}  // namespace
}  // namespace app::ui
