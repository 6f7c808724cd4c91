#include "src/overlay/internet_menu/club_standby_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/state/game_state.h"
#include "src/system/rich_presence.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"

namespace app::ui {
namespace {

namespace online = platform::online;
using FlowState = ClubStandbyFlow::State;

struct StandbyMachine {
    StandbyMachine(online::OnlineHub* hub, online::UserId id) : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, "player" + std::to_string(id)));
        matching.SetResult(&result);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
        flow.Step();
    }
    online::OnlineClient client;
    net::NetworkResult result;
    net::MatchingInet_Win matching;
    ClubStandbyFlow flow{&matching};
};

// A host's two-player room of the settings kind, joined by a guest; both in the waiting room.
class ClubStandbyFlowTest : public ::testing::Test {
protected:
    void Meet(uint8_t settingsKind) {
        GameState::Reset();
        net::RoomRecord room{};
        room.bytes[net::room::kRule] = settingsKind;
        room.bytes[net::room::kMaxPlayers] = 2;
        host_.matching.CreateRoom(room);
        Frames(6);
        guest_.matching.SearchClubRooms(settingsKind, 0, false, false);
        Frames(6);
        ASSERT_EQ(guest_.matching.GetFoundRoomCount(), 1u);
        ASSERT_TRUE(guest_.matching.JoinFoundRoom(0));
        Frames(20);
        ASSERT_EQ(host_.flow.GetState(), FlowState::kWaiting);
        ASSERT_EQ(guest_.flow.GetState(), FlowState::kWaiting);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host_.Step();
            guest_.Step();
            if (host_.flow.IsCountdownShown()) digits_.insert(host_.flow.GetCountdownDigits());
        }
    }
    // Frames until both machines have handed the match over (or a limit).
    int RunToHandOver() {
        int frames = 0;
        while (frames < 1200 && (host_.flow.GetState() != FlowState::kHandedOver ||
                                 guest_.flow.GetState() != FlowState::kHandedOver)) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    online::OnlineHub hub_;
    StandbyMachine host_{&hub_, 1};
    StandbyMachine guest_{&hub_, 2};
    std::set<int32_t> digits_;
};

TEST_F(ClubStandbyFlowTest, TheHostsStartBringsBothMachinesThroughTheCountdownIntoTheMatch) {
    Meet(2);
    host_.flow.StartAsHost();
    const int frames = RunToHandOver();
    ASSERT_EQ(host_.flow.GetState(), FlowState::kHandedOver);
    ASSERT_EQ(guest_.flow.GetState(), FlowState::kHandedOver);
    EXPECT_GE(frames, 300) << "the countdown runs its five seconds first";
    EXPECT_EQ(digits_, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(host_.flow.GetHandOver().gameKind, 2) << "a swap room plays the swap game";
    EXPECT_EQ(GetGameState()->gameKind, 2);
    EXPECT_EQ(GetGameState()->link, ClubStandbyFlow::kOnlineRoomLink);
    EXPECT_EQ(host_.flow.GetFallBacks(), 0u);
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), 33u) << "the players' presence names the club's swap match";
    EXPECT_EQ(RichPresence::GetInstance().GetDetails()[0], 2) << "with the room's member count";
}

TEST_F(ClubStandbyFlowTest, AGuestsStartDoesNothing) {
    Meet(0);
    guest_.flow.StartAsHost();
    Frames(200);
    EXPECT_EQ(host_.flow.GetState(), FlowState::kWaiting);
    EXPECT_EQ(guest_.flow.GetState(), FlowState::kWaiting);
}

TEST_F(ClubStandbyFlowTest, EveryPlayerReadyStartsTooAndAMemberLeavingDuringTheCountdownReopensTheRoom) {
    Meet(0);
    host_.flow.SetReady(true);
    guest_.flow.SetReady(true);
    for (int i = 0; i < 300 && !host_.flow.IsCountdownShown(); ++i) Frames(1);
    ASSERT_TRUE(host_.flow.IsCountdownShown());
    guest_.matching.LeaveRoom();
    for (int i = 0; i < 300 && host_.flow.GetFallBacks() == 0; ++i) Frames(1);
    EXPECT_EQ(host_.flow.GetFallBacks(), 1u);
    EXPECT_EQ(host_.flow.GetState(), FlowState::kWaiting);
    EXPECT_FALSE(host_.flow.IsCountdownShown());
}

TEST(ClubStandbyHandOverTest, EachSettingsKindNamesItsPresence) {
    struct Case {
        uint8_t kind;
        uint32_t presence;
    };
    const Case cases[] = {{0, 31},  {1, 32},  {2, 33},  {3, 34},  {4, 35},  {5, 36},  {6, 43}, {7, 37},
                          {8, 39},  {9, 38},  {10, 41}, {11, 40}, {12, 42}, {13, 31}, {255, 31}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClubStandbyFlow::HandOverFor(c.kind).presence, c.presence) << int{c.kind};
        EXPECT_NE(RichPresence::KeyOf(c.presence), nullptr);
    }
    EXPECT_STREQ(RichPresence::KeyOf(33), "PRESENCE_club_swap");
    EXPECT_STREQ(RichPresence::KeyOf(43), "PRESENCE_coop_bossbattle");
    EXPECT_STREQ(RichPresence::KeyOf(48), "PRESENCE_club_spectate");
}

TEST(ClubStandbyHandOverTest, EachSettingsKindPlaysItsGame) {
    struct Case {
        uint8_t kind;
        int32_t gameKind;
        uint32_t menuId;
    };
    const Case cases[] = {{0, 1, 18},  {1, 9, 18},  {2, 2, 18},   {3, 4, 18},   {4, 3, 18},
                          {5, 5, 18},  {6, 6, 20},  {7, 0, 18},   {8, 10, 18},  {9, 11, 18},
                          {10, 12, 18}, {11, 13, 18}, {12, 14, 18}, {13, 1, 18}, {255, 1, 18}};
    for (const Case& c : cases) {
        const ClubMatchHandOver handOver = ClubStandbyFlow::HandOverFor(c.kind);
        EXPECT_EQ(handOver.gameKind, c.gameKind) << int{c.kind};
        EXPECT_EQ(handOver.menuId, c.menuId) << int{c.kind};
    }
}

}  // namespace
}  // namespace app::ui
