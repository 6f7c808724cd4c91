#include "src/overlay/internet_menu/internet_club_standby_task.h"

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

namespace action = menu_action;
namespace online = platform::online;
using Standby = InternetClubStandByTask;
constexpr uint32_t StandbySlot(uint32_t slot) { return 1u << slot; }

struct StandbyRoomMachine {
    StandbyRoomMachine(online::OnlineHub* hub, online::UserId id, const char* name)
        : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, name));
        matching.SetResult(&result);
    }
    online::OnlineClient client;
    net::NetworkResult result;
    net::MatchingInet_Win matching;
    Standby* screen = nullptr;
};

// A host's two-player swap room joined by a guest, each machine showing its standby.
class InternetClubStandbyTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        net::RoomRecord room{};
        room.bytes[net::room::kRule] = 2;
        room.bytes[net::room::kMaxPlayers] = 2;
        host_.matching.CreateRoom(room);
        Frames(6);
        guest_.matching.SearchClubRooms(2, 0, false, false);
        Frames(6);
        ASSERT_EQ(guest_.matching.GetFoundRoomCount(), 1u);
        ASSERT_TRUE(guest_.matching.JoinFoundRoom(0));
        Frames(10);
        for (StandbyRoomMachine* machine : {&host_, &guest_}) {
            machine->screen = static_cast<Standby*>(Standby::Create(&heap_));
            machine->screen->SetMatching(&machine->matching);
            game_->AddGameObject(machine->screen);
        }
        Frames(20);
    }
    // Frames of both machines, with the keys of the first frame on one of them.
    void Frames(int count, StandbyRoomMachine* pressing = nullptr, uint32_t slots = 0) {
        for (int i = 0; i < count; ++i) {
            for (StandbyRoomMachine* machine : {&host_, &guest_}) {
                machine->client.RunCallbacks();
                machine->matching.Update();
                if (machine->screen != nullptr) machine->screen->Step(i == 0 && machine == pressing ? slots : 0);
            }
        }
    }

    online::OnlineHub hub_;
    StandbyRoomMachine host_{&hub_, 1, "Hana"};
    StandbyRoomMachine guest_{&hub_, 2, "Gil"};
};

TEST_F(InternetClubStandbyTest, EachMachineShowsTheMembersAndTheGuestsReadyMark) {
    for (StandbyRoomMachine* machine : {&host_, &guest_}) {
        EXPECT_EQ(machine->screen->GetPanelName(0), "Hana");
        EXPECT_EQ(machine->screen->GetPanelName(1), "Gil");
        EXPECT_EQ(machine->screen->GetPanelName(2), "") << "a room for two shows two seats";
    }
    Frames(30, &guest_, StandbySlot(action::kAdvance));
    EXPECT_TRUE(host_.screen->IsPanelReady(1));
    EXPECT_TRUE(guest_.screen->IsPanelReady(1));
    EXPECT_FALSE(host_.screen->IsPanelReady(0));
    Frames(30, &guest_, StandbySlot(action::kAdvance));
    EXPECT_FALSE(host_.screen->IsPanelReady(1)) << "decide again takes the ready back";
}

TEST_F(InternetClubStandbyTest, TheHostsStartTakesBothMachinesIntoTheSwapMatch) {
    Frames(1, &guest_, StandbySlot(action::kHint));
    Frames(60);
    EXPECT_FALSE(guest_.screen->GetFlow()->IsCountdownShown()) << "only the host starts";
    Frames(1, &host_, StandbySlot(action::kHint));
    for (int i = 0; i < 600 && host_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    EXPECT_EQ(host_.screen->GetState(), Standby::State::kDone);
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kDone);
    EXPECT_EQ(GetGameState()->gameKind, 2);
    EXPECT_EQ(RequestedScreen(), 18u);
}

TEST_F(InternetClubStandbyTest, AGreetingRecordFromTheHostReachesTheGuestsPanel) {
    const StandbyPacket greeting = MakeStandbyPacket(StandbyPacketKind::kGreeting, 12);
    uint8_t bytes[StandbyPacket::kSize];
    WriteStandbyPacket(greeting, bytes);
    ASSERT_TRUE(host_.matching.SendGameDataReliableToAll(bytes, sizeof bytes));
    Frames(10);
    EXPECT_EQ(guest_.screen->GetPanelGreeting(0), 11);
    // A record cut short changes nothing.
    const StandbyPacket other = MakeStandbyPacket(StandbyPacketKind::kGreeting, 40);
    WriteStandbyPacket(other, bytes);
    ASSERT_TRUE(host_.matching.SendGameDataReliableToAll(bytes, sizeof bytes - 1));
    Frames(10);
    EXPECT_EQ(guest_.screen->GetPanelGreeting(0), 11);
}

TEST_F(InternetClubStandbyTest, AGreetingChosenInTheSelectorShowsOnBothMachines) {
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady);
    Frames(1, &host_, StandbySlot(action::kLeft));
    ASSERT_EQ(host_.screen->GetCursorButton(), Standby::Button::kGreeting);
    Frames(1, &host_, StandbySlot(action::kAdvance));
    ASSERT_NE(host_.screen->GetSelector(), nullptr);
    Frames(2);
    Frames(1, &host_, StandbySlot(action::kRight));
    Frames(1, &host_, StandbySlot(action::kAdvance));
    EXPECT_FALSE(host_.screen->IsPanelReady(0)) << "the selector took the decide";
    Frames(10);
    EXPECT_EQ(host_.screen->GetSelector(), nullptr);
    const int32_t greeting = host_.screen->GetPanelGreeting(0);
    EXPECT_GE(greeting, 0);
    EXPECT_EQ(guest_.screen->GetPanelGreeting(0), greeting);
    EXPECT_EQ(guest_.screen->GetPanelGreeting(1), -1);
}

TEST_F(InternetClubStandbyTest, TheRowOfButtonsWrapsAndAGuestHasNoStart) {
    Frames(1, &host_, StandbySlot(action::kRight));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kStart);
    Frames(1, &host_, StandbySlot(action::kRight));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kGreeting);
    Frames(1, &guest_, StandbySlot(action::kRight));
    EXPECT_EQ(guest_.screen->GetCursorButton(), Standby::Button::kGreeting);
    // Back while the selector is open closes it with the room.
    Frames(1, &guest_, StandbySlot(action::kAdvance));
    ASSERT_NE(guest_.screen->GetSelector(), nullptr);
    Frames(2);
    Frames(1, &guest_, StandbySlot(action::kBack));
    Frames(6);
    EXPECT_EQ(guest_.screen->GetSelector(), nullptr);
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kRoom) << "back closed the selector, not the room";
    // So does the return button's touch, which is not kept for the room after it.
    Frames(1, &guest_, StandbySlot(action::kAdvance));
    ASSERT_NE(guest_.screen->GetSelector(), nullptr);
    Frames(2);
    EXPECT_TRUE(guest_.screen->OnFooterTouch(0));
    Frames(10);
    EXPECT_EQ(guest_.screen->GetSelector(), nullptr);
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kRoom);
}

// A room for two players and one spectator, the spectator's machine showing its standby too.
class InternetClubStandbySpectatorTest : public InternetClubStandbyTest {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        net::RoomRecord room{};
        room.bytes[net::room::kRule] = 2;
        room.bytes[net::room::kMaxPlayers] = 2;
        room.bytes[net::room::kMaxSpectators] = 1;
        host_.matching.CreateRoom(room);
        Frames(6);
        watcher_.matching.SetSpectatorMode(1);
        for (StandbyRoomMachine* joining : {&guest_, &watcher_}) {
            joining->matching.SearchClubRooms(2, 0, joining == &watcher_, false);
            FramesOfAll(6);
            ASSERT_EQ(joining->matching.GetFoundRoomCount(), 1u);
            ASSERT_TRUE(joining->matching.JoinFoundRoom(0));
            FramesOfAll(30);
        }
        for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
            machine->screen = static_cast<Standby*>(Standby::Create(&heap_));
            machine->screen->SetMatching(&machine->matching);
            game_->AddGameObject(machine->screen);
        }
        FramesOfAll(20);
    }
    void FramesOfAll(int count, StandbyRoomMachine* pressing = nullptr, uint32_t slots = 0) {
        for (int i = 0; i < count; ++i) {
            for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
                machine->client.RunCallbacks();
                machine->matching.Update();
                if (machine->screen != nullptr) machine->screen->Step(i == 0 && machine == pressing ? slots : 0);
            }
        }
    }

    StandbyRoomMachine watcher_{&hub_, 3, "Wren"};
};

TEST_F(InternetClubStandbySpectatorTest, ASpectatorsCheerShowsInTheBalloonsOfEveryMachine) {
    ASSERT_EQ(watcher_.matching.GetOwnPlayerNo(), 2) << watcher_.matching.GetRoomPlayerCount() << " players, "
                                                       << watcher_.matching.GetRoomSpectatorCount() << " spectators";
    EXPECT_EQ(watcher_.screen->GetCursorButton(), Standby::Button::kCheer) << "a spectator has only the cheer";
    FramesOfAll(1, &watcher_, StandbySlot(action::kAdvance));
    ASSERT_NE(watcher_.screen->GetSelector(), nullptr);
    FramesOfAll(2);
    FramesOfAll(1, &watcher_, StandbySlot(action::kLeft));
    FramesOfAll(1, &watcher_, StandbySlot(action::kAdvance));
    FramesOfAll(10);
    EXPECT_EQ(watcher_.screen->GetSelector(), nullptr);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        const CheerPanel& cheers = machine->screen->GetCheers();
        int32_t shown = 0;
        for (int32_t slot = 0; slot < cheers.GetSlotCount(); ++slot) {
            const CheerPanel::Slot& balloon = cheers.GetSlot(slot);
            if (balloon.free) continue;
            ++shown;
            EXPECT_EQ(balloon.stamp, 4);
            EXPECT_EQ(balloon.spectator, 0);
            EXPECT_EQ(balloon.senderName, "Wren");
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(machine->screen->GetPanelGreeting(0), -1) << "a cheer is no player's greeting";
    }
}

TEST_F(InternetClubStandbyTest, BackLeavesTheRoomForTheClubSelect) {
    Frames(1, &guest_, StandbySlot(action::kBack));
    for (int i = 0; i < 30 && guest_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kDone);
    EXPECT_FALSE(guest_.matching.IsInLobby());
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

TEST_F(InternetClubStandbyTest, AHostLeftAloneCannotStartAndTheCursorPassesOverStart) {
    Frames(1, &host_, StandbySlot(action::kRight));
    ASSERT_EQ(host_.screen->GetCursorButton(), Standby::Button::kStart);
    EXPECT_TRUE(host_.screen->IsButtonEnabled(Standby::Button::kStart));
    Frames(1, &guest_, StandbySlot(action::kBack));
    for (int i = 0; i < 30 && guest_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    ASSERT_EQ(guest_.screen->GetState(), Standby::State::kDone);
    Frames(30);
    ASSERT_EQ(host_.matching.GetMemberCount(), 1u);
    EXPECT_FALSE(host_.screen->IsButtonEnabled(Standby::Button::kStart));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady) << "the cursor left the start it was on";
    Frames(1, &host_, StandbySlot(action::kRight));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kGreeting) << "right passes over start and wraps";
    Frames(1, &host_, StandbySlot(action::kLeft));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady) << "left wraps past start too";
    Frames(1, &host_, StandbySlot(action::kHint));
    Frames(60);
    EXPECT_FALSE(host_.screen->GetFlow()->IsCountdownShown()) << "a host alone does not start";
    EXPECT_EQ(host_.screen->GetState(), Standby::State::kRoom);
}

TEST_F(InternetClubStandbyTest, BackFromAReadyPlayerTakesTheReadyBackAndASecondBackLeaves) {
    Frames(30, &guest_, StandbySlot(action::kAdvance));
    ASSERT_TRUE(host_.screen->IsPanelReady(1));
    Frames(30, &guest_, StandbySlot(action::kBack));
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kRoom) << "the first back only took the ready back";
    EXPECT_FALSE(host_.screen->IsPanelReady(1));
    EXPECT_FALSE(guest_.screen->IsPanelReady(1));
    Frames(1, &guest_, StandbySlot(action::kBack));
    for (int i = 0; i < 30 && guest_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    EXPECT_EQ(guest_.screen->GetState(), Standby::State::kDone);
}

}  // namespace
}  // namespace app::ui
