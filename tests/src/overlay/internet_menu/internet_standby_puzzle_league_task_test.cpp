#include "src/overlay/internet_menu/internet_standby_puzzle_league_task.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/collision/ui_pointer_message.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/internet_matching_task.h"
#include "src/overlay/internet_menu/league_registration.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league_select.h"
#include "src/overlay/internet_menu/standby_greetings.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "tests/src/overlay/internet_menu/offline_user.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
namespace online = platform::online;
using LeagueStandby = InternetStandbyPuzzleLeagueTask;
using LeagueStandbyState = LeagueStandby::State;
constexpr uint32_t LeagueStandbySlot(uint32_t slot) { return 1u << slot; }
// The puzzle league's search with only the swap rule accepted.
constexpr uint32_t kSwapPuzzleLeagueMask = (1u << 2) | (1u << 13);
constexpr int32_t kSwapGameKind = 2;
// Long enough for the 30-second countdown to run out and the start to follow.
constexpr int kCountdownFrames = (LeagueStandby::kReadyCountdown + 2) * 61;

struct LeagueStandbyMachine {
    LeagueStandbyMachine(online::OnlineHub* hub, online::UserId id, const char* name)
        : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, name));
        matching.SetResult(&result);
    }
    online::OnlineClient client;
    net::NetworkResult result;
    net::MatchingInet_Win matching;
    LeagueStandby* screen = nullptr;
};

// Two signed-in machines of the loopback hub searching the puzzle league's swap rooms.
class LeagueStandbyWorld : public test::MenuSequenceWorld {
protected:
    void Open(LeagueStandbyMachine* machine) {
        machine->screen = static_cast<LeagueStandby*>(LeagueStandby::Create(&heap_));
        machine->screen->SetMatching(&machine->matching);
        game_->AddGameObject(machine->screen);
    }
    // Frames of both machines, with the keys of the first frame on one of them.
    void Frames(int count, LeagueStandbyMachine* pressing = nullptr, uint32_t slots = 0) {
        for (int i = 0; i < count; ++i) {
            for (LeagueStandbyMachine* machine : {&host_, &guest_}) {
                machine->client.RunCallbacks();
                machine->matching.Update();
                if (machine->screen != nullptr) machine->screen->Step(i == 0 && machine == pressing ? slots : 0);
            }
        }
    }
    void Press(LeagueStandbyMachine* machine, uint32_t slot, int frames = 10) {
        Frames(frames, machine, LeagueStandbySlot(slot));
    }
    // Frames until both screens are done, at most `limit`.
    void RunUntilDone(int limit) {
        for (int i = 0; i < limit && !(Done(host_) && Done(guest_)); ++i) Frames(1);
    }
    static bool Done(const LeagueStandbyMachine& machine) { return machine.screen->GetState() == LeagueStandbyState::kDone; }
    // A raw record from the guest to the host.
    void SendFromGuest(const uint8_t (&bytes)[LeagueStandbyRecord::kSize]) {
        ASSERT_TRUE(guest_.matching.SendGameDataReliableToAll(bytes, sizeof bytes));
        Frames(5);
    }

    online::OnlineHub hub_;
    LeagueStandbyMachine host_{&hub_, 1, "Hana"};
    LeagueStandbyMachine guest_{&hub_, 2, "Gil"};
};

// A swap room of the puzzle league that the first search made and the second joined, each
// machine showing its league standby.
class InternetStandbyPuzzleLeagueTest : public LeagueStandbyWorld {
protected:
    void SetUp() override {
        LeagueStandbyWorld::SetUp();
        host_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
        Frames(20);
        ASSERT_TRUE(host_.matching.IsInLobby());
        guest_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
        Frames(30);
        ASSERT_TRUE(guest_.matching.IsInLobby());
        ASSERT_EQ(guest_.matching.GetLobbyId(), host_.matching.GetLobbyId());
        ASSERT_EQ(host_.matching.GetOwnPlayerNo(), 0);
        ASSERT_EQ(guest_.matching.GetOwnPlayerNo(), 1);
        Open(&host_);
        Open(&guest_);
        Frames(40);
    }
};

TEST_F(InternetStandbyPuzzleLeagueTest, BothMachinesShowBothCardsAndTheCountdownRuns) {
    for (LeagueStandbyMachine* machine : {&host_, &guest_}) {
        EXPECT_EQ(machine->screen->GetState(), LeagueStandbyState::kStandby);
        EXPECT_TRUE(machine->screen->IsPresent(0));
        EXPECT_TRUE(machine->screen->IsPresent(1));
        EXPECT_EQ(machine->screen->GetPlayer(0).name, "Hana");
        EXPECT_EQ(machine->screen->GetPlayer(1).name, "Gil");
        EXPECT_EQ(machine->screen->GetCountdown(), LeagueStandby::Countdown::kRunning);
        EXPECT_TRUE(machine->screen->IsTimeRunning());
    }
    EXPECT_EQ(host_.screen->GetLocalPlayer(), 0);
    EXPECT_EQ(guest_.screen->GetLocalPlayer(), 1);
}

// Offline in an internet connection, each frame reports the lost connection and the room goes
// on: a ready mark still reaches the opponent while the error screen takes over.
TEST_F(InternetStandbyPuzzleLeagueTest, AnOfflineUserReportsTheLostConnectionEachFrameAndTheRoomGoesOn) {
    test::OfflineUser user;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_TRUE(user.TakeReport()) << "frame " << frame;
    }
    Press(&guest_, action::kAdvance);
    EXPECT_TRUE(host_.screen->IsReadyMarkShown(1));
    (void)user.TakeReport();
    user.ComeOnline();
    Frames(1);
    EXPECT_FALSE(user.TakeReport());
}

TEST_F(InternetStandbyPuzzleLeagueTest, ReadyMarksReachTheOpponentAndCancelTakesThemBack) {
    Press(&guest_, action::kAdvance);
    EXPECT_TRUE(guest_.screen->IsLocalReady());
    EXPECT_TRUE(host_.screen->IsReadyMarkShown(1));
    EXPECT_FALSE(host_.screen->IsReadyMarkShown(0));
    // The first cancel only takes the mark back; the screen stays.
    Press(&guest_, action::kBack);
    EXPECT_FALSE(host_.screen->IsReadyMarkShown(1));
    EXPECT_EQ(guest_.screen->GetState(), LeagueStandbyState::kStandby);
    // A second cancel leaves the room.
    Press(&guest_, action::kBack);
    for (int i = 0; i < 60 && !Done(guest_); ++i) Frames(1);
    EXPECT_EQ(guest_.screen->GetState(), LeagueStandbyState::kDone);
    EXPECT_FALSE(guest_.matching.IsInLobby());
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
    Frames(20);
    EXPECT_FALSE(host_.screen->IsPresent(1)) << "the host's opponent seat waits again";
    EXPECT_NE(host_.screen->GetCountdown(), LeagueStandby::Countdown::kRunning);
}

TEST_F(InternetStandbyPuzzleLeagueTest, ThePointerChoosesAndDecidesTheButtons) {
    using rk::ui::UIPointerMessage;
    const uint32_t greeting = LeagueStandby::kFirstButtonShape + LeagueStandby::kGreetingButton;
    const uint32_t ready = LeagueStandby::kFirstButtonShape + LeagueStandby::kReadyButton;
    guest_.screen->HandlePointer(UIPointerMessage::kEntered, greeting);
    EXPECT_EQ(guest_.screen->GetButtonCursor(), LeagueStandby::kGreetingButton);
    EXPECT_EQ(guest_.screen->GetGreetingSelectorRequests(), 0u) << "moving over a button only chooses it";
    guest_.screen->HandlePointer(UIPointerMessage::kTapped, ready);
    EXPECT_EQ(guest_.screen->GetButtonCursor(), LeagueStandby::kReadyButton);
    Frames(10);
    EXPECT_TRUE(host_.screen->IsReadyMarkShown(1)) << "a tap on ready readies the guest";
    // A shape that is no button changes nothing.
    guest_.screen->HandlePointer(UIPointerMessage::kEntered, ready + 1);
    EXPECT_EQ(guest_.screen->GetButtonCursor(), LeagueStandby::kReadyButton);
    guest_.screen->HandlePointer(UIPointerMessage::kTapped, greeting);
    EXPECT_EQ(guest_.screen->GetGreetingSelectorRequests(), 1u);
}

TEST_F(InternetStandbyPuzzleLeagueTest, BothReadyTakeBothMachinesIntoTheSwapMatch) {
    Press(&host_, action::kAdvance);
    Press(&guest_, action::kAdvance);
    RunUntilDone(600);
    ASSERT_TRUE(Done(host_));
    ASSERT_TRUE(Done(guest_));
    EXPECT_EQ(GetGameState()->gameKind, kSwapGameKind);
    EXPECT_EQ(GetGameState()->link, 1) << "played online";
    EXPECT_EQ(GetGameState()->leagueKind, 0);
    EXPECT_EQ(RequestedScreen(), LeagueStandby::kMatchMenuId);
    EXPECT_TRUE(host_.matching.IsInRatedLeagueMatch());
}

TEST_F(InternetStandbyPuzzleLeagueTest, TheRunOutCountdownMakesBothReadyAndStarts) {
    Frames(kCountdownFrames - 100);
    EXPECT_FALSE(host_.screen->IsReadyMarkShown(0));
    EXPECT_FALSE(Done(host_));
    RunUntilDone(700);
    EXPECT_TRUE(Done(host_));
    EXPECT_TRUE(Done(guest_));
    EXPECT_EQ(RequestedScreen(), LeagueStandby::kMatchMenuId);
}

TEST_F(InternetStandbyPuzzleLeagueTest, TheCountdownShowsOneLessEachStepAndPlayerOneFollows) {
    // The countdown starts at 30 on each machine once both cards are in; a step is 61 frames.
    const int32_t before = host_.screen->GetTime();
    Frames(61);
    EXPECT_EQ(host_.screen->GetTime(), before - 1);
    EXPECT_LE(std::abs(guest_.screen->GetTime() - host_.screen->GetTime()), 1);
}

TEST_F(InternetStandbyPuzzleLeagueTest, RecordsFromTheOpponentAreReadByTheirFirstField) {
    // Only the league type field: 3 shows type 1.
    uint8_t type[LeagueStandbyRecord::kSize] = {};
    type[10] = 3;
    type[12] = 1;
    SendFromGuest(type);
    EXPECT_EQ(host_.screen->GetLeagueType(1), 1);
    // A greeting: shown for 300 frames, then taken away.
    uint8_t greeting[LeagueStandbyRecord::kSize];
    league_standby::WriteRecord(league_standby::MakeGreeting(false, 16), greeting);
    SendFromGuest(greeting);
    EXPECT_EQ(host_.screen->GetGreeting(1), 16);
    Frames(static_cast<int>(LeagueStandby::kGreetingFrames));
    EXPECT_EQ(host_.screen->GetGreeting(1), -1);
    // A start command sent to player 0 is not followed.
    uint8_t start[LeagueStandbyRecord::kSize];
    league_standby::WriteRecord(league_standby::MakeStart(false), start);
    SendFromGuest(start);
    EXPECT_EQ(host_.screen->GetState(), LeagueStandbyState::kStandby);
    // A record cut short changes nothing.
    league_standby::WriteRecord(league_standby::MakeReadyState(true), start);
    ASSERT_TRUE(guest_.matching.SendGameDataReliableToAll(start, sizeof start - 1));
    Frames(5);
    EXPECT_FALSE(host_.screen->IsReadyMarkShown(1));
}

// A card shows its player's character unless that player's greeting is a character's, whose
// own figure stands in the balloon: the character comes back when the greeting goes.
TEST_F(InternetStandbyPuzzleLeagueTest, ACharactersGreetingTakesTheCardsCharacterAwayWhileItShows) {
    struct Case {
        int32_t greeting;
        bool characterShown;
    };
    for (const Case c : {Case{3, true}, Case{16, false}, Case{kGreetingCount - 1, false}, Case{0, true}}) {
        ASSERT_TRUE(host_.screen->IsCharacterShown(1));
        uint8_t record[LeagueStandbyRecord::kSize];
        league_standby::WriteRecord(league_standby::MakeGreeting(false, c.greeting), record);
        SendFromGuest(record);
        ASSERT_EQ(host_.screen->GetGreeting(1), c.greeting);
        EXPECT_EQ(host_.screen->IsCharacterShown(1), c.characterShown) << c.greeting;
        EXPECT_TRUE(host_.screen->IsCharacterShown(0)) << "the other card keeps its character";
        Frames(static_cast<int>(LeagueStandby::kGreetingFrames));
        ASSERT_EQ(host_.screen->GetGreeting(1), -1);
        EXPECT_TRUE(host_.screen->IsCharacterShown(1)) << c.greeting;
    }
}

TEST_F(InternetStandbyPuzzleLeagueTest, AChosenGreetingShowsOnBothMachines) {
    guest_.screen->ChooseGreeting(4);
    Frames(5);
    EXPECT_EQ(guest_.screen->GetGreeting(1), 4);
    EXPECT_EQ(host_.screen->GetGreeting(1), 4);
    guest_.screen->ChooseGreeting(kGreetingCount);
    Frames(5);
    EXPECT_EQ(host_.screen->GetGreeting(1), 4) << "a greeting past the last is not sent";
    // The greeting button opens the selector; the cursor moves with left and right.
    Press(&guest_, action::kLeft);
    EXPECT_EQ(guest_.screen->GetButtonCursor(), LeagueStandby::kGreetingButton);
    Press(&guest_, action::kAdvance);
    EXPECT_EQ(guest_.screen->GetGreetingSelectorRequests(), 1u);
    ASSERT_NE(guest_.screen->GetGreetingSelector(), nullptr);
    // The selector takes the keys: its decide chooses a greeting, not the ready mark.
    Press(&guest_, action::kRight);
    Press(&guest_, action::kAdvance);
    Frames(20);
    EXPECT_EQ(guest_.screen->GetGreetingSelector(), nullptr);
    EXPECT_FALSE(guest_.screen->IsLocalReady());
    const int32_t chosen = guest_.screen->GetGreeting(1);
    EXPECT_NE(chosen, 4) << "the selector's choice replaced the earlier greeting";
    EXPECT_EQ(host_.screen->GetGreeting(1), chosen);
    // Back in the selector cancels it and leaves the room alone.
    Press(&guest_, action::kAdvance);
    ASSERT_NE(guest_.screen->GetGreetingSelector(), nullptr);
    Press(&guest_, action::kBack);
    Frames(20);
    EXPECT_EQ(guest_.screen->GetGreetingSelector(), nullptr);
    EXPECT_EQ(guest_.screen->GetState(), LeagueStandbyState::kStandby);
    EXPECT_EQ(guest_.screen->GetGreeting(1), chosen);
}

// A class change the cards announce shows with the long countdown; the host waits for the
// opponent's acknowledgement and both still go into the match.
TEST_F(LeagueStandbyWorld, AClassChangeShowsTheLongCountdownAndStillStarts) {
    // Both machines share this process's save: class 1 with three wins, equal ratings.
    net::LeagueBlock block = net::ReadSavedLeagueBlock();
    block.records[0].SetRating(1500);
    block.records[0].bytes[net::league::kClass] = 1;
    block.records[0].SetU16(net::league::kClassWins, 3);
    net::StoreLeagueBlock(block);
    host_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(20);
    guest_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(30);
    Open(&host_);
    Open(&guest_);
    Frames(40);
    Press(&host_, action::kAdvance);
    Press(&guest_, action::kAdvance, 2);
    for (int i = 0; i < 30 && host_.screen->GetState() != LeagueStandbyState::kStarting; ++i) Frames(1);
    ASSERT_EQ(host_.screen->GetState(), LeagueStandbyState::kStarting);
    EXPECT_EQ(host_.screen->GetClassChange(0), LeagueClassChange::kPromotion);
    EXPECT_TRUE(host_.screen->IsTimeRunning());
    EXPECT_EQ(host_.screen->GetTime(), LeagueStandby::kResultCountdown);
    // Input waits for the countdown: a cancel now changes nothing.
    Press(&host_, action::kBack, 1);
    EXPECT_TRUE(host_.screen->IsReadyMarkShown(0));
    RunUntilDone(900);
    EXPECT_TRUE(Done(host_));
    EXPECT_TRUE(Done(guest_));
    EXPECT_EQ(RequestedScreen(), LeagueStandby::kMatchMenuId);
}

// The host begins a rated match with a class change and waits for the opponent's
// acknowledgement, which never comes: once the countdown is over the begun match is ended
// unplayed (no record left in a match to be punished at the next sign-in) and the room waits.
TEST_F(LeagueStandbyWorld, AStartNeverAcknowledgedEndsTheBegunMatchAndTheRoomWaitsAgain) {
    net::LeagueBlock block = net::ReadSavedLeagueBlock();
    block.records[0].SetRating(1500);
    block.records[0].bytes[net::league::kClass] = 1;
    block.records[0].SetU16(net::league::kClassWins, 3);
    net::StoreLeagueBlock(block);
    host_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(20);
    guest_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(30);
    Open(&host_);
    Frames(40);
    Press(&host_, action::kAdvance);
    uint8_t ready[LeagueStandbyRecord::kSize];
    league_standby::WriteRecord(league_standby::MakeReadyState(true), ready);
    ASSERT_TRUE(guest_.matching.SendGameDataReliableToAll(ready, sizeof ready));
    for (int i = 0; i < 30 && host_.screen->GetState() != LeagueStandbyState::kStarting; ++i) Frames(1);
    ASSERT_EQ(host_.screen->GetState(), LeagueStandbyState::kStarting);
    EXPECT_TRUE(host_.matching.IsInRatedLeagueMatch());
    EXPECT_EQ(net::ReadSavedLeagueBlock().records[0].bytes[net::league::kInMatch], 1);
    for (int i = 0; i < 8 * 61 && host_.screen->GetState() == LeagueStandbyState::kStarting; ++i) Frames(1);
    EXPECT_EQ(host_.screen->GetState(), LeagueStandbyState::kStandby);
    Frames(20);
    EXPECT_FALSE(host_.matching.IsInRatedLeagueMatch());
    EXPECT_EQ(net::ReadSavedLeagueBlock().records[0].bytes[net::league::kInMatch], 0);
    EXPECT_EQ(net::ReadSavedLeagueBlock().records[0].Rating(), 1500) << "an unplayed match moves no rating";
    EXPECT_FALSE(host_.screen->IsReadyMarkShown(1));
}

// When the host leaves, the remaining player takes seat 0 with its own ready mark, and the
// other seat waits for an opponent again.
TEST_F(InternetStandbyPuzzleLeagueTest, WhenTheHostLeavesTheGuestTakesSeatZero) {
    Press(&guest_, action::kAdvance);
    ASSERT_TRUE(guest_.screen->IsReadyMarkShown(1));
    Press(&host_, action::kBack);
    for (int i = 0; i < 120 && !Done(host_); ++i) Frames(1);
    ASSERT_TRUE(Done(host_));
    Frames(60);
    EXPECT_EQ(guest_.matching.GetOwnPlayerNo(), 0);
    EXPECT_EQ(guest_.screen->GetLocalPlayer(), 0);
    EXPECT_TRUE(guest_.screen->IsPresent(0));
    EXPECT_FALSE(guest_.screen->IsPresent(1));
    EXPECT_TRUE(guest_.screen->IsReadyMarkShown(0));
    EXPECT_EQ(guest_.screen->GetPlayer(0).name, "Gil");
    EXPECT_EQ(guest_.screen->GetCountdown(), LeagueStandby::Countdown::kWaitingForMembers);
}

// Without a session the standby has no room to wait in, and back still leaves it.
TEST_F(LeagueStandbyWorld, WithoutASessionBackLeavesTheStandby) {
    auto* screen = static_cast<LeagueStandby*>(LeagueStandby::Create(&heap_));
    screen->SetMatching(nullptr);
    game_->AddGameObject(screen);
    for (int i = 0; i < 5; ++i) screen->Step(0);
    EXPECT_EQ(screen->GetState(), LeagueStandbyState::kFirstSync);
    screen->Step(LeagueStandbySlot(action::kBack));
    for (int i = 0; i < 5 && screen->GetState() != LeagueStandbyState::kDone; ++i) screen->Step(0);
    EXPECT_EQ(screen->GetState(), LeagueStandbyState::kDone);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

// The league's screens put the standby in its place of the menu sequence, where the quick
// match asks for it once it has joined a room.
TEST_F(LeagueStandbyWorld, TheMenuSequenceOpensTheStandbyForItsId) {
    RegisterLeagueScreens();
    auto* sequence = new MainMenuSeq(nullptr, game_, 1);
    MainMenuSeq::RequestScreen(LeagueStandby::kMenuId);
    sequence->Update();
    sequence->Update();
    const auto* holder = dynamic_cast<const ObjectMenuScreen*>(sequence->GetCurrentScreenTask());
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(dynamic_cast<LeagueStandby*>(holder->GetObject()), nullptr);
    TaskBase::Kill(sequence);
    // Every league screen registered here goes again: the online top menu's tests expect
    // its items without their screens.
    for (const uint32_t id : {ObjInternetPuzzleLeagueSelect::kMenuId, ObjInternetPuzzleLeague::kMenuId,
                              InternetMatchingTask::kMenuId, LeagueStandby::kMenuId}) {
        (void)MainMenuSeq::SetScreenCreator(id, nullptr);
    }
}

// The host's screen is up before anybody joined: the join's member event fills the
// opponent's card and the countdown begins.
TEST_F(LeagueStandbyWorld, AnOpponentJoiningLaterFillsItsCard) {
    host_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(20);
    Open(&host_);
    Frames(20);
    EXPECT_EQ(host_.screen->GetState(), LeagueStandbyState::kStandby);
    EXPECT_FALSE(host_.screen->IsPresent(1));
    EXPECT_EQ(host_.screen->GetPlayer(1).name, "----");
    guest_.matching.SearchLeagueRooms(kSwapPuzzleLeagueMask, 1500);
    Frames(30);
    EXPECT_TRUE(host_.screen->IsPresent(1));
    EXPECT_EQ(host_.screen->GetPlayer(1).name, "Gil");
    EXPECT_EQ(host_.screen->GetCountdown(), LeagueStandby::Countdown::kRunning);
}

}  // namespace
}  // namespace app::ui
