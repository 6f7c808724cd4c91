#include "src/overlay/internet_menu/internet_club_standby_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/overlay/internet_menu/alert_popup.h"
#include "src/overlay/internet_menu/internet_standby_cheer.h"
#include "src/overlay/internet_menu/profile_popup.h"
#include "src/overlay/internet_menu/watching_members_popup.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/run/framework_services.h"
#include "src/system/task_manager.h"
#include "src/system/win/input_action_tables.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/system/rich_presence.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/src/overlay/internet_menu/offline_user.h"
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
        room.bytes[kRoomFlagsByte] = RoomFlags();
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

    // The room's flags (bits 4 and 5: the minimum connection level a guest must keep).
    static constexpr uint32_t kRoomFlagsByte = 48;
    virtual uint8_t RoomFlags() const { return 0; }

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

// Offline in an internet connection, each frame reports the lost connection and the room goes
// on: a guest's ready mark still reaches the host while the error screen takes over.
TEST_F(InternetClubStandbyTest, AnOfflineUserReportsTheLostConnectionEachFrameAndTheRoomGoesOn) {
    test::OfflineUser user;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_TRUE(user.TakeReport()) << "frame " << frame;
    }
    Frames(30, &guest_, StandbySlot(action::kAdvance));
    EXPECT_TRUE(host_.screen->IsPanelReady(1));
    (void)user.TakeReport();
    user.ComeOnline();
    Frames(1);
    EXPECT_FALSE(user.TakeReport());
}

// Waiting in a room shows as being in the menus; the hand-over names the room's match.
TEST_F(InternetClubStandbyTest, ThePresenceSaysMenusInTheRoomAndTheMatchAfterIt) {
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), RichPresence::kMenuActivity);
    Frames(1, &host_, StandbySlot(action::kRight));
    Frames(1, &host_, StandbySlot(action::kAdvance));
    for (int i = 0; i < 600 && host_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    ASSERT_EQ(host_.screen->GetState(), Standby::State::kDone);
    EXPECT_STREQ(RichPresence::KeyOf(RichPresence::GetInstance().GetActivity()), "PRESENCE_club_swap");
}

TEST_F(InternetClubStandbyTest, TheHostsStartTakesBothMachinesIntoTheSwapMatch) {
    Frames(1, &guest_, StandbySlot(action::kRight));
    Frames(1, &guest_, StandbySlot(action::kAdvance));
    Frames(60);
    EXPECT_FALSE(guest_.screen->GetFlow()->IsCountdownShown()) << "only the host starts";
    Frames(1, &host_, StandbySlot(action::kRight));
    ASSERT_EQ(host_.screen->GetCursorButton(), Standby::Button::kStart);
    Frames(1, &host_, StandbySlot(action::kAdvance));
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
        room.bytes[net::room::kMaxSpectators] = SpectatorSeats();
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
        BeforeScreens();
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

    virtual uint8_t SpectatorSeats() const { return 1; }
    virtual void BeforeScreens() {}
    // Frames of every machine with each open notice stepped as the game steps it.
    void FramesWithNotices(int count) {
        for (int i = 0; i < count; ++i) {
            FramesOfAll(1);
            for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
                if (machine->screen->GetPopupKind() == Standby::Popup::kWatchingFull) {
                    static_cast<AlertPopup*>(machine->screen->GetPopup())->Step();
                }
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
    // Neither does the pointer reach the start.
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, Standby::kFirstButtonShape + 2);
    Frames(60);
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady);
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

// A sign-in object that counts the invitations it is asked to open.
class StandbyInviteSignIn final : public net::BaseAuthentication {
public:
    bool IsBusy() const override { return false; }
    uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    void SignIn() override {}
    void CheckProfile() override {}
    bool IsSignedIn() const override { return true; }
    void InviteFriends() override { ++invites; }
    uint32_t GetTimestamp() const override { return 0; }
    void OnLobbyJoinRequested(uint64_t, uint64_t) override {}
    int invites = 0;
};

TEST_F(InternetClubStandbySpectatorTest, EachMemberHasTheRowOfItsPlaceInTheRoom) {
    // The row as the cursor walks it to the right from where it starts: ready for a player,
    // the cheer for a spectator.
    struct RowCase {
        StandbyRoomMachine* machine;
        Standby::LayoutKind kind;
        std::vector<Standby::Button> walk;
    };
    using B = Standby::Button;
    const RowCase cases[] = {
        {&host_, Standby::LayoutKind::kHostWithSeats, {B::kReady, B::kStart, B::kWait, B::kGreeting, B::kReady}},
        {&guest_, Standby::LayoutKind::kGuest, {B::kReady, B::kGreeting, B::kReady}},
        {&watcher_, Standby::LayoutKind::kSpectator, {B::kCheer, B::kCheer}},
    };
    for (const RowCase& row : cases) {
        Standby* screen = row.machine->screen;
        EXPECT_EQ(screen->GetLayoutKind(), row.kind);
        EXPECT_EQ(screen->GetButtonCount(), static_cast<int32_t>(row.walk.size()) - 1);
        std::vector<B> seen;
        for (size_t i = 0; i < row.walk.size(); ++i) {
            seen.push_back(screen->GetCursorButton());
            FramesOfAll(1, row.machine, StandbySlot(action::kRight));
        }
        EXPECT_EQ(seen, row.walk) << static_cast<int>(row.kind);
    }
}

TEST_F(InternetClubStandbyTest, AHostWithoutSpectatorSeatsHasNoWaitButton) {
    EXPECT_EQ(host_.screen->GetLayoutKind(), Standby::LayoutKind::kHost);
    EXPECT_EQ(host_.screen->GetButtonCount(), 3);
    // No spectator list either: neither the right shoulder nor the balloon's place opens it.
    Frames(1, &host_, StandbySlot(8));
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, Standby::kSpectatorBalloonShape);
    EXPECT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kNone);
}

TEST_F(InternetClubStandbySpectatorTest, WaitingWithEverySeatTakenStartsTheMatchByItself) {
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    ASSERT_EQ(host_.screen->GetCursorButton(), Standby::Button::kWait);
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    EXPECT_TRUE(host_.screen->IsOwnReady()) << "waiting makes the host ready";
    const auto everyCountdownShown = [this] {
        return host_.screen->GetFlow()->IsCountdownShown() && guest_.screen->GetFlow()->IsCountdownShown() &&
               watcher_.screen->GetFlow()->IsCountdownShown();
    };
    for (int i = 0; i < 120 && !everyCountdownShown(); ++i) FramesOfAll(1);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        EXPECT_TRUE(machine->screen->GetFlow()->IsCountdownShown()) << "no start was pressed";
    }
}

// Two spectator seats, one of them taken.
class InternetClubStandbyFreeSeatTest : public InternetClubStandbySpectatorTest {
protected:
    uint8_t SpectatorSeats() const override { return 2; }
};

TEST_F(InternetClubStandbyFreeSeatTest, AWaitingHostCountsAsNotReadyUntilTheSeatsAreTaken) {
    FramesOfAll(30, &guest_, StandbySlot(action::kAdvance));
    ASSERT_TRUE(host_.screen->IsPanelReady(1));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    FramesOfAll(30);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        EXPECT_TRUE(machine->screen->IsHostWaiting());
        EXPECT_TRUE(machine->screen->IsPanelReady(0)) << "the waiting host's ready mark shows";
        EXPECT_FALSE(machine->matching.GetSyncManager().IsPlayerReady(0)) << "but the room counts it as not ready";
    }
    EXPECT_TRUE(host_.screen->IsOwnReady());
    FramesOfAll(120);
    EXPECT_FALSE(guest_.screen->GetFlow()->IsCountdownShown()) << "a free seat holds the start";
    // Waiting off again takes the host's ready back.
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    FramesOfAll(30);
    EXPECT_FALSE(host_.screen->IsOwnReady());
    EXPECT_FALSE(guest_.screen->IsHostWaiting());
    EXPECT_FALSE(guest_.screen->IsPanelReady(0));
    // Waiting on, then the guest leaves: a host alone stops waiting and is not ready.
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    FramesOfAll(30);
    ASSERT_TRUE(host_.screen->IsHostWaiting());
    FramesOfAll(1, &guest_, StandbySlot(action::kBack));
    FramesOfAll(1, &guest_, StandbySlot(action::kBack));
    for (int i = 0; i < 60 && host_.matching.GetRoomPlayerCount() > 1; ++i) FramesOfAll(1);
    FramesOfAll(30);
    EXPECT_FALSE(host_.screen->IsHostWaiting());
    EXPECT_FALSE(host_.screen->IsOwnReady());
    EXPECT_NE(host_.screen->GetCursorButton(), Standby::Button::kWait) << "waiting takes no cursor for one player";
    EXPECT_FALSE(host_.screen->IsButtonEnabled(Standby::Button::kStart)) << "a spectator is no second player";
}

TEST_F(InternetClubStandbySpectatorTest, TheShouldersAndFaceButtonsOpenTheMemberPopups) {
    StandbyInviteSignIn signIn;
    host_.screen->SetSignIn(&signIn);
    FramesOfAll(1, &host_, StandbySlot(9));
    EXPECT_EQ(signIn.invites, 1) << "the top face button invites friends";
    EXPECT_EQ(host_.screen->GetInviteRequests(), 1u);

    // The right shoulder lists the spectators; while it is open the room takes no keys.
    FramesOfAll(1, &host_, StandbySlot(8));
    ASSERT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kSpectators);
    auto* list = static_cast<InternetSpectatorListPopup*>(host_.screen->GetPopup());
    FramesOfAll(1, &host_, StandbySlot(action::kLeft));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady);
    for (int i = 0; i < 30 && list->GetPhase() != InternetSpectatorListPopup::Phase::kOpen; ++i) list->Step(0);
    ASSERT_EQ(list->GetPhase(), InternetSpectatorListPopup::Phase::kOpen);
    list->Step(StandbySlot(action::kAdvance));
    list->Step(StandbySlot(action::kBack));
    for (int i = 0; i < 30 && !list->IsClosed(); ++i) list->Step(0);
    FramesOfAll(1);
    EXPECT_EQ(host_.screen->GetPopup(), nullptr);
    EXPECT_EQ(host_.screen->GetProfileRequests(), 1u) << "decide on the spectator's row asked for a profile";
    FramesOfAll(1, &host_, StandbySlot(action::kLeft));
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kGreeting) << "the room's keys are back";

    // The left shoulder is the host's alone; a guest's opens nothing.
    FramesOfAll(1, &guest_, StandbySlot(7));
    EXPECT_EQ(guest_.screen->GetPopupKind(), Standby::Popup::kNone);
    FramesOfAll(1, &guest_, StandbySlot(action::kHint));
    EXPECT_EQ(guest_.screen->GetPopupKind(), Standby::Popup::kProfile) << "the left face button: profiles";

    // The host's remove pop-up sends the guest away.
    FramesOfAll(1, &host_, StandbySlot(7));
    ASSERT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kRemoveMember);
    auto* remove = static_cast<ProfilePopup*>(host_.screen->GetPopup());
    for (int i = 0; i < 30 && remove->GetPhase() != ProfilePopup::Phase::kOpen; ++i) remove->Step(0);
    ASSERT_EQ(remove->GetChoice().Decide(), 1) << "the guest is the one member to choose";
    remove->Step(StandbySlot(action::kAdvance));
    for (int i = 0; i < 60 && guest_.matching.GetLastRoomError() == 0; ++i) FramesOfAll(1);
    EXPECT_EQ(guest_.matching.GetLastRoomError(), net::error::kKicked) << "the host sent the guest away";
    EXPECT_EQ(host_.screen->GetProfileRequests(), 1u) << "a removal asks for no profile";
}

TEST_F(InternetClubStandbySpectatorTest, ThePointerMovesTheCursorOverEnabledButtonsAndDecides) {
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, Standby::kFirstButtonShape + 3);
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kWait);
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, Standby::kFirstButtonShape + 0);
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kGreeting);
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, Standby::kFirstButtonShape + 1);
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady);
    EXPECT_TRUE(host_.screen->IsOwnReady()) << "a tap decides the button under it";
    // A shape past the row is nothing.
    host_.screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, Standby::kFirstButtonShape + 4);
    EXPECT_EQ(host_.screen->GetCursorButton(), Standby::Button::kReady);
    // A tap on the spectators' balloon lists them, from any member's machine.
    guest_.screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, Standby::kSpectatorBalloonShape);
    EXPECT_EQ(guest_.screen->GetPopupKind(), Standby::Popup::kNone);
    guest_.screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, Standby::kSpectatorBalloonShape);
    EXPECT_EQ(guest_.screen->GetPopupKind(), Standby::Popup::kSpectators);
    // A spectator's one button opens the cheer selector by a tap.
    watcher_.screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, Standby::kFirstButtonShape);
    EXPECT_NE(watcher_.screen->GetSelector(), nullptr);
}

// The connection icons: a member's shows once the room's pings to it have come back often
// enough, this machine's own seat and an empty one never show one, and a member who leaves
// takes the icon with it.
TEST_F(InternetClubStandbyTest, AMembersConnectionIconShowsOnceItsPingsHaveComeBack) {
    for (StandbyRoomMachine* machine : {&host_, &guest_}) {
        for (int32_t slot = 0; slot < Standby::kPanelCount; ++slot) {
            EXPECT_EQ(machine->screen->GetPanelSignalLevel(slot), 0) << "too few pings yet, seat " << slot;
        }
    }
    Frames(100);
    struct Seat {
        StandbyRoomMachine* machine;
        int32_t slot;
        int32_t level;
    };
    // The hub answers at once: the best level.
    const Seat seats[] = {{&host_, 0, 0}, {&host_, 1, 4}, {&host_, 2, 0}, {&guest_, 0, 4}, {&guest_, 1, 0}};
    for (const Seat& seat : seats) {
        EXPECT_EQ(seat.machine->screen->GetPanelSignalLevel(seat.slot), seat.level)
            << (seat.machine == &host_ ? "host" : "guest") << ", seat " << seat.slot;
    }
    Frames(1, &guest_, StandbySlot(action::kBack));
    for (int i = 0; i < 30 && guest_.screen->GetState() != Standby::State::kDone; ++i) Frames(1);
    Frames(10);
    EXPECT_EQ(host_.screen->GetPanelSignalLevel(1), 0) << "the seat is empty again";
}

// A host whose answers to the guest's pings come back 400 ms late, in a room that asks for the
// best connection: the guest's icon for it is level 2, and after more than a hundred frames
// in a row below the room's level the guest's session fails with the network's error.
class InternetClubStandbySlowHostTest : public InternetClubStandbyTest {
protected:
    static constexpr uint8_t kBestConnectionOnly = 0x30;
    static constexpr int32_t kLateBy = 400000;
    uint8_t RoomFlags() const override { return kBestConnectionOnly; }
    void SetUp() override {
        InternetClubStandbyTest::SetUp();
        host_.screen->Kill();
        game_->RemoveKilledObjects();
        host_.screen = nullptr;
        host_.matching.SetGamePacketCallback(&AnswerLate, &host_.matching);
    }
    static void AnswerLate(void* context, int32_t sender, const uint8_t* payload, uint32_t length) {
        StandbyPacket ping;
        if (!ReadStandbyPacket(payload, length, &ping) || ping.kind != static_cast<int32_t>(StandbyPacketKind::kPing) ||
            ping.reply == StandbyPacket::kFlagSet) {
            return;
        }
        StandbyPacket answer = MakeStandbyPacket(StandbyPacketKind::kPing, ping.value - kLateBy);
        answer.reply = StandbyPacket::kFlagSet;
        uint8_t bytes[StandbyPacket::kSize];
        WriteStandbyPacket(answer, bytes);
        (void)static_cast<net::MatchingInet_Win*>(context)->SendGameDataReliable(sender, bytes, sizeof bytes);
    }
};

TEST_F(InternetClubStandbySlowHostTest, AGuestBelowTheRoomsMinimumConnectionFails) {
    Frames(95);
    ASSERT_EQ(guest_.screen->GetPanelSignalLevel(0), 2);
    EXPECT_GT(guest_.screen->GetPoorConnectionFrames(), 0u);
    EXPECT_LT(guest_.result.GetLastIndex(), 0) << "not yet a hundred frames";
    for (int i = 0; i < 120 && guest_.result.GetLastIndex() < 0; ++i) Frames(1);
    ASSERT_EQ(guest_.result.GetLastIndex(), 0);
    EXPECT_EQ(guest_.result.GetShownEntry().code, Standby::kPoorConnectionError);
    EXPECT_EQ(guest_.result.GetShownEntry().level, net::level::kRoomFailed);
}

// The footer's guide follows who this machine is and what takes its keys.
// Opens the pop-up the screen shows all the way, then backs out of it.
static void CloseOpenPopup(Standby& screen) {
    rk::game::GameObject* popup = screen.GetPopup();
    if (screen.GetPopupKind() == Standby::Popup::kSpectators) {
        auto* list = static_cast<InternetSpectatorListPopup*>(popup);
        for (int i = 0; i < 30 && list->GetPhase() != InternetSpectatorListPopup::Phase::kOpen; ++i) list->Step(0);
        list->Step(StandbySlot(action::kBack));
        for (int i = 0; i < 30 && !list->IsClosed(); ++i) list->Step(0);
        return;
    }
    auto* members = static_cast<ProfilePopup*>(popup);
    for (int i = 0; i < 30 && members->GetPhase() != ProfilePopup::Phase::kOpen; ++i) members->Step(0);
    members->Step(StandbySlot(action::kBack));
    for (int i = 0; i < 30 && !members->IsClosed(); ++i) members->Step(0);
}

TEST_F(InternetClubStandbySpectatorTest, TheFooterNamesTheKeysOfTheRowAndNoneWhileAPopupTakesThem) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    game_->AddGameObject(footer);
    struct Case {
        const char* what;
        StandbyRoomMachine* machine;
        uint32_t slot;  // the key pressed (none: kNoKey)
        int32_t label;
    };
    constexpr uint32_t kNoKey = 32;
    const Case cases[] = {
        {"the host", &host_, kNoKey, Standby::kHostFooterLabel},
        {"a guest", &guest_, kNoKey, Standby::kMemberFooterLabel},
        {"a spectator", &watcher_, kNoKey, Standby::kMemberFooterLabel},
        {"the host's profiles", &host_, action::kHint, Standby::kPopupFooterLabel},
        {"the host's removing", &host_, 7, Standby::kPopupFooterLabel},
        {"the host's spectator list", &host_, 8, Standby::kHostFooterLabel},
        {"a guest's greeting selector", &guest_, action::kAdvance, Standby::kPopupFooterLabel},
        {"a spectator's cheer selector", &watcher_, action::kAdvance, Standby::kMemberFooterLabel},
    };
    for (const Case& c : cases) {
        Standby* screen = c.machine->screen;
        // A guest's cursor starts on ready; its greeting is left of it.
        if (c.machine == &guest_ && c.slot == action::kAdvance) FramesOfAll(1, c.machine, StandbySlot(action::kLeft));
        if (c.slot != kNoKey) FramesOfAll(1, c.machine, StandbySlot(c.slot));
        for (int i = 0; i < 20 && c.slot == action::kAdvance && screen->GetSelector() == nullptr; ++i) FramesOfAll(1);
        FramesOfAll(1);
        EXPECT_EQ(screen->GetFooterLabel(), c.label) << c.what;
        // The host's machine changed the footer last.
        if (c.machine == &host_ && c.slot != kNoKey) {
            EXPECT_EQ(footer->GetLabel(), c.label) << c.what;
        }
        // Whatever was opened goes again.
        if (screen->GetPopup() != nullptr) {
            CloseOpenPopup(*screen);
            FramesOfAll(1);
            ASSERT_EQ(screen->GetPopup(), nullptr) << c.what;
        }
        if (screen->GetSelector() != nullptr) {
            FramesOfAll(1, c.machine, StandbySlot(action::kBack));
            FramesOfAll(10);
            ASSERT_EQ(screen->GetSelector(), nullptr) << c.what;
        }
        FramesOfAll(1);
        EXPECT_NE(screen->GetFooterLabel(), Standby::kPopupFooterLabel) << c.what << ", closed again";
        if (c.machine == &host_ && c.slot != kNoKey) {
            EXPECT_EQ(footer->GetLabel(), Standby::kHostFooterLabel) << c.what;
        }
    }
}

// A name tapped on the room's footer acts as its key on that machine, where the guide shown
// names it: the host's guide names removing, a member's the spectators.
TEST_F(InternetClubStandbySpectatorTest, ATappedFooterNameActsAsItsKey) {
    struct Case {
        const char* what;
        StandbyRoomMachine* machine;
        uint32_t code;
        bool taken;
        Standby::Popup opens;
    };
    const Case cases[] = {
        {"the host's profiles", &host_, Standby::kFooterProfiles, true, Standby::Popup::kProfile},
        {"the host's removing", &host_, Standby::kFooterRemove, true, Standby::Popup::kRemoveMember},
        {"the host's spectators (not in its guide)", &host_, Standby::kFooterSpectators, false, Standby::Popup::kNone},
        {"a guest's spectators", &guest_, Standby::kFooterSpectators, true, Standby::Popup::kSpectators},
        {"a guest's removing (not in its guide)", &guest_, Standby::kFooterRemove, false, Standby::Popup::kNone},
        {"a code no guide names", &host_, 5, false, Standby::Popup::kNone},
    };
    for (const Case& c : cases) {
        Standby* screen = c.machine->screen;
        FramesOfAll(1);
        EXPECT_EQ(screen->OnFooterButton(c.code), c.taken) << c.what;
        FramesOfAll(1);
        EXPECT_EQ(screen->GetPopup() != nullptr ? screen->GetPopupKind() : Standby::Popup::kNone, c.opens) << c.what;
        if (screen->GetPopup() != nullptr) {
            CloseOpenPopup(*screen);
            FramesOfAll(1);
            ASSERT_EQ(screen->GetPopup(), nullptr) << c.what;
        }
    }
    // Every name the footer gives a touch place in the room's two guides is one the screen takes.
    for (const auto& [machine, label] : {std::pair{&host_, Standby::kHostFooterLabel}, std::pair{&guest_, Standby::kMemberFooterLabel}}) {
        ASSERT_EQ(machine->screen->GetFooterLabel(), label);
        for (const uint32_t code : ObjFooter::GetGuideRow(label).codes) {
            if (code >= ObjFooter::kFirstUntouchableCode || code == Standby::kFooterBack || code == Standby::kFooterDecide) continue;
            EXPECT_TRUE(machine->screen->OnFooterButton(code)) << "label " << label << ", code " << code;
            FramesOfAll(1);
            if (machine->screen->GetPopup() != nullptr) CloseOpenPopup(*machine->screen);
            for (int i = 0; i < 10 && machine->screen->GetFooterLabel() != label; ++i) FramesOfAll(1);
        }
    }
}

// The host's wait for spectators, as every machine shows it: the panel saying so while it
// lasts; the spectators' balloon names the pad's key that lists them.
TEST_F(InternetClubStandbyFreeSeatTest, EveryMachineShowsTheWaitingPanelWhileTheHostWaits) {
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        EXPECT_FALSE(machine->screen->IsWaitingPanelShown());
        EXPECT_STREQ(machine->screen->GetSpectatorListKeyText(), "ADV_subheader_operation_R");
    }
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    ASSERT_EQ(host_.screen->GetCursorButton(), Standby::Button::kWait);
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    FramesOfAll(30);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) EXPECT_TRUE(machine->screen->IsWaitingPanelShown());
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    FramesOfAll(30);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) EXPECT_FALSE(machine->screen->IsWaitingPanelShown());
}

// Waiting with every seat taken: every machine says so over the countdown, and the match
// waits for the notice to go once the countdown has gone.
TEST_F(InternetClubStandbySpectatorTest, EveryMachineNoticesTheTakenSeatsUntilTheMatchBegins) {
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    const auto everyCountdownShown = [this] {
        return host_.screen->GetFlow()->IsCountdownShown() && guest_.screen->GetFlow()->IsCountdownShown() &&
               watcher_.screen->GetFlow()->IsCountdownShown();
    };
    for (int i = 0; i < 120 && !everyCountdownShown(); ++i) FramesWithNotices(1);
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        ASSERT_TRUE(machine->screen->GetFlow()->IsCountdownShown())
            << static_cast<int>(machine->screen->GetFlow()->GetState()) << " " << machine->matching.GetSyncManager().GetState();
        ASSERT_EQ(machine->screen->GetPopupKind(), Standby::Popup::kWatchingFull);
        EXPECT_EQ(static_cast<AlertPopup*>(machine->screen->GetPopup())->GetTextKey(), "watching_full");
    }
    // Keys go to the notice, which takes none: the host's back leaves nothing.
    FramesWithNotices(1);
    FramesOfAll(1, &host_, StandbySlot(action::kBack));
    EXPECT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kWatchingFull);
    bool held = false;
    for (int i = 0; i < 600 && host_.screen->GetState() != Standby::State::kDone; ++i) {
        if (host_.screen->GetFlow()->IsReadyToHandOver() && host_.screen->GetPopup() != nullptr) held = true;
        FramesWithNotices(1);
    }
    EXPECT_TRUE(held) << "the match waited for the notice";
    for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
        EXPECT_EQ(machine->screen->GetState(), Standby::State::kDone);
    }
}

// A start that falls back (the guest left during the countdown) takes the notice with it.
TEST_F(InternetClubStandbySpectatorTest, TheNoticeGoesWhenTheStartFallsBack) {
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kRight));
    FramesOfAll(1, &host_, StandbySlot(action::kAdvance));
    for (int i = 0; i < 120 && host_.screen->GetPopupKind() != Standby::Popup::kWatchingFull; ++i) FramesOfAll(1);
    ASSERT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kWatchingFull);
    guest_.screen->Kill();
    game_->RemoveKilledObjects();
    guest_.screen = nullptr;
    guest_.matching.LeaveRoom();
    for (int i = 0; i < 120 && host_.screen->GetFlow()->GetState() != ClubStandbyFlow::State::kWaiting; ++i) {
        FramesOfAll(1);
    }
    ASSERT_EQ(host_.screen->GetFlow()->GetState(), ClubStandbyFlow::State::kWaiting);
    FramesOfAll(2);
    for (StandbyRoomMachine* machine : {&host_, &watcher_}) {
        EXPECT_EQ(machine->screen->GetPopupKind(), Standby::Popup::kNone);
        EXPECT_FALSE(machine->screen->GetFlow()->IsCountdownShown());
    }
    EXPECT_FALSE(host_.screen->IsHostWaiting()) << "a host left alone waits no more";
}

// The keyboard reaches the top face button and the shoulders through the menus' own map: F
// invites, A (the host's) opens the pop-up that sends a member away, D lists the spectators.
class InternetClubStandbyKeyboardTest : public InternetClubStandbySpectatorTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr uint32_t kKeyF = 0x20009;
    static constexpr uint32_t kKeyA = 0x20004;
    static constexpr uint32_t kKeyD = 0x20007;
    // A key bound to nothing.
    static constexpr uint32_t kKeyNone = 0x20038;
    void BeforeScreens() override {
        devices_.keyboard = &keys_;
        rk::fw::GetFrameworkServices().input = &devices_;
        input_ = static_cast<rk::game::InputManager*>(
            rk::game::GameServiceClass::Instantiate(rk::game::InputManager::GetStaticClass(), &heap_));
        ASSERT_NE(input_, nullptr);
        input_->SetInputMaps({1, 1, app::input::CreateUIActionMap(&heap_, true)});
        game_->AddService(input_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (input_ != nullptr) game_->RemoveService(input_);
        rk::fw::GetFrameworkServices().input = nullptr;
        InternetClubStandbySpectatorTest::TearDown();
    }
    // One frame of every machine reading the keyboard, with the key held, then one without.
    void Press(uint32_t code) {
        for (bool down : {true, false}) {
            keys_.values[code] = down ? 1.0f : 0.0f;
            input_->Update(kFrame, false);
            for (StandbyRoomMachine* machine : {&host_, &guest_, &watcher_}) {
                machine->client.RunCallbacks();
                machine->matching.Update();
                if (machine->screen != nullptr) machine->screen->Update(rk::game::StepTiming{kFrame}, kMenuUpdatePhase);
            }
        }
    }

    rk::ui::test::FakeKeys keys_;
    rk::ui::test::FakeKeyboardDevices devices_;
    rk::game::InputManager* input_ = nullptr;
};

TEST_F(InternetClubStandbyKeyboardTest, TheLetterKeysOpenWhatTheTopFaceButtonAndTheShouldersDo) {
    // The host's machine alone reads the keyboard (the first receiver takes a key).
    for (StandbyRoomMachine* machine : {&guest_, &watcher_}) {
        machine->screen->Kill();
        machine->screen = nullptr;
    }
    game_->RemoveKilledObjects();
    StandbyInviteSignIn signIn;
    host_.screen->SetSignIn(&signIn);
    Press(kKeyF);
    EXPECT_EQ(signIn.invites, 1) << "F invites friends";
    Press(kKeyA);
    ASSERT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kRemoveMember) << "A: the host's left shoulder";
    auto* remove = static_cast<ProfilePopup*>(host_.screen->GetPopup());
    for (int i = 0; i < 30 && remove->GetPhase() != ProfilePopup::Phase::kOpen; ++i) remove->Step(0);
    remove->Step(StandbySlot(action::kBack));
    for (int i = 0; i < 30 && !remove->IsClosed(); ++i) remove->Step(0);
    // The room takes its keys back on the frame it finds the pop-up closed.
    Press(kKeyNone);
    ASSERT_EQ(host_.screen->GetPopup(), nullptr);
    Press(kKeyD);
    EXPECT_EQ(host_.screen->GetPopupKind(), Standby::Popup::kSpectators) << "D: the right shoulder";
}

}  // namespace
}  // namespace app::ui

