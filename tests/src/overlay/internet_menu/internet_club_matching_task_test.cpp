#include "src/overlay/internet_menu/internet_club_matching_task.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace online = platform::online;
using ClubMatching = InternetClubMatchingTask;
using MatchingState = ClubMatching::State;
constexpr uint32_t kClubSelectScreen = 26;

struct MatchingMachine {
    MatchingMachine(online::OnlineHub* hub, online::UserId id) : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, "player" + std::to_string(id)));
        matching.SetResult(&result);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
    }
    online::OnlineClient client;
    net::NetworkResult result;
    net::MatchingInet_Win matching;
};

class InternetClubMatchingTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        // The way here: the club select, then this screen.
        for (const uint32_t id : {kClubSelectScreen, ClubMatching::kMenuId}) {
            MainMenuSeq::RequestScreen(id);
            sequence_->Update();
            sequence_->Update();
        }
        net::RoomRecord room{};
        room.bytes[net::room::kMaxPlayers] = 2;
        host_.matching.CreateRoom(room);
        Settle();
        guest_.matching.SearchClubRooms(0, 0, false, false);
        Settle();
        ASSERT_EQ(guest_.matching.GetFoundRoomCount(), 1u);
    }
    void Settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            host_.Step();
            guest_.Step();
        }
    }
    ClubMatching* Open() {
        auto* screen = static_cast<ClubMatching*>(ClubMatching::Create(&heap_));
        screen->SetMatching(&guest_.matching);
        game_->AddGameObject(screen);
        screen->Step(0);
        return screen;
    }
    // Frames with the hub answering, until the screen has left.
    void RunToTheEnd(ClubMatching* screen) {
        for (int frame = 0; frame < 40 && screen->GetState() != MatchingState::kDone; ++frame) {
            Settle(1);
            screen->Step(0);
            if (rk::game::GameObject* popup = screen->GetErrorPopup()) {
                popup->Kill();
                game_->RemoveKilledObjects();
            }
        }
        ASSERT_EQ(screen->GetState(), MatchingState::kDone);
        sequence_->Update();
        sequence_->Update();
    }
    uint32_t TopScreen() const { return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1); }

    online::OnlineHub hub_;
    MatchingMachine host_{&hub_, 1};
    MatchingMachine guest_{&hub_, 2};
};

TEST_F(InternetClubMatchingTest, AJoinedRoomGoesOnToTheStandbyInThisScreensPlace) {
    ASSERT_TRUE(guest_.matching.JoinFoundRoom(0));
    ClubMatching* screen = Open();
    RunToTheEnd(screen);
    EXPECT_TRUE(screen->HasSucceeded());
    EXPECT_TRUE(guest_.matching.IsInLobby());
    EXPECT_EQ(TopScreen(), ClubMatching::kClubStandbyMenuId);
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 2), kClubSelectScreen);
}

TEST_F(InternetClubMatchingTest, ARoomGoneBeforeTheJoinShowsTheLostRoomAndReturns) {
    host_.matching.LeaveRoom();
    Settle();
    (void)guest_.matching.JoinFoundRoom(0);
    ClubMatching* screen = Open();
    for (int frame = 0; frame < 20 && screen->GetState() == MatchingState::kWaiting; ++frame) {
        Settle(1);
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), MatchingState::kErrorShown);
    ASSERT_NE(screen->GetErrorPopup(), nullptr);
    EXPECT_STREQ(screen->GetErrorKey(), "error_room_lost");
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), MatchingState::kErrorShown) << "the screen waits for the window";
    RunToTheEnd(screen);
    EXPECT_FALSE(screen->HasSucceeded());
    EXPECT_FALSE(guest_.matching.IsInLobby());
    EXPECT_EQ(TopScreen(), kClubSelectScreen);
}

TEST_F(InternetClubMatchingTest, AJoinWithoutAnswerTimesOutAsALostRoom) {
    ASSERT_TRUE(guest_.matching.JoinFoundRoom(0));
    ClubMatching* screen = Open();
    // The hub never answers: the matching object stays busy.
    for (int frame = 0; frame < ClubMatching::kTimeoutFrames; ++frame) screen->Step(0);
    EXPECT_EQ(screen->GetState(), MatchingState::kWaiting);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), MatchingState::kErrorShown);
}

TEST(InternetClubMatchingErrorTest, AFailedJoinTellsWhyByTheLastRoomError) {
    struct ErrorCase {
        int32_t code;
        const char* key;
    };
    const ErrorCase cases[] = {
        {-15, "club_password_miss"}, {-16, "online_service_error"},       {-21, "error_netspeed"}, {-14, "error_room_lost"},
        {-19, "error_room_lost"},    {-20, "error_room_lost"}, {0, "error_room_lost"},  {-22, "error_room_lost"},
        {net::error::kJoinTimedOut, "error_join_timeout"},
    };
    for (const ErrorCase& c : cases) EXPECT_STREQ(ClubMatching::JoinErrorKey(c.code), c.key) << c.code;
}

// The tip fits the rule of the room being joined (room rule = settings kind + 1).
TEST_F(InternetClubMatchingTest, TheTipFitsTheRoomsRule) {
    struct Case {
        int32_t rule;
        int32_t first;
    };
    const int32_t savedRule = OnlineMenuState::GetRoomRule();
    for (const Case& c : {Case{1, 6}, Case{2, 9}, Case{5, 18}, Case{7, 21}}) {
        SCOPED_TRACE(c.rule);
        OnlineMenuState::SetRoomRule(c.rule);
        ClubMatching* screen = Open();
        EXPECT_GE(screen->GetTip(), c.first);
        EXPECT_LE(screen->GetTip(), c.first + 2);
        screen->Kill();
        game_->RemoveKilledObjects();
    }
    OnlineMenuState::SetRoomRule(savedRule);
}

}  // namespace
}  // namespace app::ui
