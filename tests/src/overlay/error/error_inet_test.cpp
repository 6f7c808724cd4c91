// The internet error screen without a network session: each error kind's messages in turn,
// the player's OK at each step, and the menu the screen leaves to.
#include "src/overlay/error/error_inet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/outgameobject/accepted_invitation.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kEnoughFrames = 200;

class ErrorInetTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        MenuSelectionState::Reset();
        OutgameObject::ResetSharedPointer();
        ScreenFade::SetBrightness(0, 0.0f);
    }
    void TearDown() override {
        SetErrorInetKind(0, 0);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }

    ErrorInet* Open(uint32_t kind) {
        SetErrorInetKind(kind, 7);
        screen_ = static_cast<ErrorInet*>(ErrorInet::Create(&heap_));
        screen_->SetInput(&input_);
        game_->AddGameObject(screen_);
        return screen_;
    }

    // Frames until the screen waits for OK (or has closed), with the messages it showed.
    void RunToOk() {
        for (int32_t i = 0; i < kEnoughFrames; ++i) {
            Remember();
            if (screen_->IsCloseRequested() || (screen_->IsOkEnabled() && screen_->GetScreenState() > 1)) return;
            screen_->UpdateScreen(kFrame);
        }
        Remember();
    }
    void PressOk() {
        ASSERT_TRUE(screen_->IsOkEnabled());
        screen_->OnDecide(0);
        screen_->UpdateScreen(kFrame);
    }
    void Remember() {
        const char* message = screen_->GetMessage();
        if (message != nullptr && (messages_.empty() || messages_.back() != message)) messages_.push_back(message);
    }

    test::ScriptedInput input_;
    ErrorInet* screen_ = nullptr;
    std::vector<std::string> messages_;
};

TEST_F(ErrorInetTest, OpeningTakesTheErrorAndClearsIt) {
    Open(3);
    EXPECT_EQ(screen_->GetKind(), 3u);
    EXPECT_EQ(screen_->GetDetail(), 7u);
    EXPECT_EQ(GetErrorInetKind(), 0u);
    EXPECT_EQ(GetErrorInetDetail(), 0u);
    EXPECT_STREQ(screen_->GetMessage(), "network_error_transmitting");
    EXPECT_NE(screen_->GetIndicator(), nullptr);
}

// Kind 0 shows its three messages in turn and ends in the main menu with the first
// remembered value 4.
TEST_F(ErrorInetTest, ALostConnectionLeavesTheSessionInThreeMessages) {
    Open(0);
    RunToOk();
    EXPECT_EQ(screen_->GetScreenState(), 9u);
    PressOk();
    EXPECT_EQ(screen_->GetScreenState(), 10u);
    EXPECT_FALSE(screen_->IsOkEnabled());
    RunToOk();
    EXPECT_EQ(screen_->GetCountdown(), 0u);
    EXPECT_EQ(screen_->GetScreenState(), 11u);
    PressOk();
    EXPECT_TRUE(screen_->IsCloseRequested());
    EXPECT_EQ(messages_, (std::vector<std::string>{"network_error_transmitting", "network_error_exit_2",
                                                   "network_exit_1", "network_exit_2"}));
    EXPECT_EQ(screen_->GetReturnScene(), SceneSequence::kSceneMainMenu);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), ErrorInet::kReturnedMenuValue);
    EXPECT_EQ(MenuSelectionState::GetReturnedFromError(), 1u);
}

struct MenuCase {
    uint32_t kind;
    const char* message;
};

class ErrorInetMenuTest : public ErrorInetTest, public ::testing::WithParamInterface<MenuCase> {};

// Errors that only go back to a menu: the message, one OK, and without a matching service
// the online menu.
TEST_P(ErrorInetMenuTest, OneOkLeavesForTheOnlineMenu) {
    Open(GetParam().kind);
    RunToOk();
    EXPECT_STREQ(screen_->GetMessage(), GetParam().message);
    EXPECT_EQ(screen_->GetScreenState(), 5u);
    EXPECT_FALSE(screen_->IsCloseRequested()) << "it waits for the player";
    PressOk();
    screen_->UpdateScreen(kFrame);
    EXPECT_TRUE(screen_->IsCloseRequested());
    EXPECT_EQ(screen_->GetReturnScene(), SceneSequence::kSceneOnlineMenu);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ErrorInetMenuTest,
                         ::testing::Values(MenuCase{3, "error_room_lost"}, MenuCase{6, "club_password_miss"},
                                           MenuCase{10, "error_party_roommax"}, MenuCase{17, "watching_lostroom"}));

// Kind 13 has no message of its own: it shows the network error and leaves the session
// instead of waiting for ever.
TEST_F(ErrorInetTest, KindThirteenShowsTheNetworkErrorAndCanBeLeft) {
    Open(13);
    RunToOk();
    EXPECT_STREQ(screen_->GetMessage(), "network_error");
    EXPECT_EQ(screen_->GetScreenState(), 9u);
    EXPECT_TRUE(screen_->IsOkEnabled());
}

TEST_F(ErrorInetTest, TheSinkHandsTheErrorToTheScreenScene) {
    ErrorInetSink sink;
    sink.ShowNetworkError(4, 12);
    EXPECT_EQ(GetErrorInetKind(), 4u);
    EXPECT_EQ(sink.GetNetworkErrorSubKind(), 12);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneInternetError);
}

// An error while an invitation is being accepted waits for no OK: the screen fades to black,
// goes, and lets the running mode leave for the invitation.
TEST_F(ErrorInetTest, DuringAnAcceptedInvitationTheScreenFadesOutWithoutWaitingForOk) {
    test::AcceptedInvitation invitation;
    ASSERT_TRUE(invitation.IsAccepting());
    const uint32_t requested = SceneSequence::GetRequestedScene();
    Open(3);
    int32_t frames = 0;
    while (!screen_->IsKilled() && frames < kEnoughFrames) {
        screen_->UpdateScreen(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, OutgameObject::kFadeFrames);
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack);
    EXPECT_FALSE(screen_->IsOkEnabled());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), requested) << "no menu is asked for";
    game_->RemoveKilledObjects();
    EXPECT_EQ(invitation.GetChecker()->GetState(), 2u) << "the running mode was told to leave";
}

}  // namespace
}  // namespace app::ui
