#include "src/overlay/internet_menu/internet_matching_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_tables.h"
#include "src/network/wire.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/sound/sound_front_end.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace online = platform::online;
using LeagueMatching = InternetMatchingTask;
using SearchState = LeagueMatching::State;
constexpr uint32_t kLeagueScreen = 25;

struct LeagueMatchingMachine {
    LeagueMatchingMachine(online::OnlineHub* hub, online::UserId id)
        : client(hub, id), result(1, nullptr), matching(&client) {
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

CommonMenuTask* CreateNoStandby(TaskBase*, rk::game::GameManager*, uint32_t, const MenuScreenSetup&) { return nullptr; }

class InternetMatchingTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        for (const uint32_t id : {kLeagueScreen, LeagueMatching::kMenuId}) {
            MainMenuSeq::RequestScreen(id);
            sequence_->Update();
            sequence_->Update();
        }
        // The blob league's search.
        GetGameState()->leagueKind = 1;
        for (uint32_t i = 0; i < OnlineMenuRecord::kRoomFlagCount; ++i) {
            OnlineMenuState::SetRoomFlag(i, i == 0 || i == 14 ? 1 : 0);
        }
    }
    void TearDown() override {
        (void)MainMenuSeq::SetScreenCreator(LeagueMatching::kStandbyMenuId, nullptr);
        MenuSequenceWorld::TearDown();
    }
    LeagueMatching* Open(net::MatchingInet_Win* matching) {
        auto* screen = static_cast<LeagueMatching*>(LeagueMatching::Create(&heap_));
        screen->SetMatching(matching);
        game_->AddGameObject(screen);
        screen->Step(0);
        return screen;
    }
    // Frames with the hub answering, closing whatever window shows, until the screen left.
    void RunToTheEnd(LeagueMatching* screen, int frames = 60) {
        for (int frame = 0; frame < frames && screen->GetState() != SearchState::kDone; ++frame) {
            player_.Step();
            screen->Step(0);
            for (rk::game::GameObject* window : {screen->GetErrorPopup(), screen->GetNotice()}) {
                if (window == nullptr) continue;
                window->Kill();
                game_->RemoveKilledObjects();
            }
        }
        ASSERT_EQ(screen->GetState(), SearchState::kDone);
        sequence_->Update();
        sequence_->Update();
    }
    uint32_t TopScreen() const { return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1); }

    online::OnlineHub hub_;
    LeagueMatchingMachine player_{&hub_, 3};
};

TEST_F(InternetMatchingTest, AJoinedLeagueRoomGoesOnToTheStandby) {
    (void)MainMenuSeq::SetScreenCreator(LeagueMatching::kStandbyMenuId, &CreateNoStandby);
    LeagueMatching* screen = Open(&player_.matching);
    RunToTheEnd(screen);
    EXPECT_TRUE(screen->HasMatched());
    EXPECT_TRUE(player_.matching.IsInLobby());
    EXPECT_TRUE(player_.matching.IsLeagueRoom()) << "nobody else searched: the search made a room";
    EXPECT_GE(screen->GetSearchCount(), 1);
    EXPECT_EQ(TopScreen(), LeagueMatching::kStandbyMenuId);
}

TEST_F(InternetMatchingTest, WithoutAStandbyTheRoomIsLeftAndTheScreenGoesBack) {
    // The league's screens, registered by other tests, include the standby.
    (void)MainMenuSeq::SetScreenCreator(LeagueMatching::kStandbyMenuId, nullptr);
    LeagueMatching* screen = Open(&player_.matching);
    for (int frame = 0; frame < 30 && screen->GetState() != SearchState::kNotice; ++frame) {
        player_.Step();
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), SearchState::kNotice);
    ASSERT_NE(screen->GetNotice(), nullptr);
    RunToTheEnd(screen);
    for (int i = 0; i < 6; ++i) player_.Step();
    EXPECT_FALSE(player_.matching.IsInLobby());
    EXPECT_EQ(TopScreen(), kLeagueScreen);
}

// The hub connection counts the user offline during an internet connection: every frame of the
// wait reports the lost connection to the session and does nothing else, until the hub is back.
TEST_F(InternetMatchingTest, AnOfflineUserReportsTheLostConnectionEachFrameAndWaitsNoFurther) {
    Platform::Connectivity link;
    net::NetworkManager manager(nullptr, nullptr);
    manager.Start(net::NetworkManager::kModeInternet);
    OutgameContext::Current().onlineConnectivity = &link;
    LeagueMatching* screen = Open(&player_.matching);
    for (int i = 0; i < Platform::Connectivity::kOfflineChecks; ++i) (void)link.Check(false, false);
    const SearchState before = screen->GetState();
    const int searches = screen->GetSearchCount();
    for (int frame = 0; frame < 30; ++frame) {
        player_.Step();
        screen->Step(0);
    }
    ASSERT_NE(manager.GetResult(), nullptr);
    ASSERT_TRUE(manager.GetResult()->HasPending());
    EXPECT_EQ(manager.GetResult()->GetShownEntry().code, -1);
    EXPECT_EQ(screen->GetState(), before);
    EXPECT_EQ(screen->GetSearchCount(), searches) << "no search while offline";

    (void)link.Check(true, false);
    for (int i = 0; i < net::NetworkResult::kEntryCount && manager.GetResult()->HasPending(); ++i) manager.GetResult()->Dismiss();
    screen->Step(0);
    EXPECT_FALSE(manager.GetResult()->HasPending()) << "online again: nothing reported";
    OutgameContext::Current().onlineConnectivity = nullptr;
    manager.StopAndWait();
}

// The menus' music plays with the window; the waiting loop's sound from the window's opening
// until the window has gone out, or until the lost-room window has closed.
TEST_F(InternetMatchingTest, TheWaitingLoopPlaysWhileTheWindowWaits) {
    Sound::Initialize();
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* what;
        bool withMatching;
    };
    for (const Case& c : {Case{"joined", true}, Case{"timed out", false}}) {
        SCOPED_TRACE(c.what);
        (void)MainMenuSeq::SetScreenCreator(LeagueMatching::kStandbyMenuId, &CreateNoStandby);
        LeagueMatching* screen = Open(c.withMatching ? &player_.matching : nullptr);
        EXPECT_EQ(sound->GetMusicSlot(LeagueMatching::kMusicSlot)->requested, LeagueMatching::kMusicCue);
        for (int frame = 0; frame < 5 && screen->GetState() == SearchState::kOpening; ++frame) screen->Step(0);
        EXPECT_NE(screen->GetWaitingSound(), LeagueMatching::kNoSound) << "the window waits";
        if (!c.withMatching) {
            for (int frame = 0; frame <= LeagueMatching::kTimeoutFrames; ++frame) screen->Step(0);
            ASSERT_NE(screen->GetErrorPopup(), nullptr);
            EXPECT_NE(screen->GetWaitingSound(), LeagueMatching::kNoSound) << "it plays under the lost-room window";
        }
        RunToTheEnd(screen);
        EXPECT_EQ(screen->GetWaitingSound(), LeagueMatching::kNoSound);
        player_.matching.LeaveRoom();
        for (int i = 0; i < 6; ++i) player_.Step();
        screen->Kill();
        game_->RemoveKilledObjects();
    }
    Sound::Terminate();
}

TEST_F(InternetMatchingTest, NoMatchingObjectTimesOutWithTheLostRoomWindow) {
    LeagueMatching* screen = Open(nullptr);
    for (int frame = 0; frame < LeagueMatching::kTimeoutFrames; ++frame) screen->Step(0);
    EXPECT_EQ(screen->GetState(), SearchState::kWaiting);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), SearchState::kErrorShown);
    EXPECT_EQ(screen->GetTimeoutCount(), -1);
    ASSERT_NE(screen->GetErrorPopup(), nullptr);
    RunToTheEnd(screen);
    EXPECT_FALSE(screen->HasMatched());
    EXPECT_EQ(TopScreen(), kLeagueScreen);
}

// Where the player stands in the league's class decides first: a next win that may move them
// up a class gives tip 4; a player one loss away from a class-down match is marked once in the
// profile (word 3, bit 9).
TEST_F(InternetMatchingTest, TheLeagueStandingPicksTheClassUpTipAndMarksANearClassDown) {
    struct Case {
        const char* what;
        uint8_t leagueClass;
        uint16_t wins;
        uint16_t losses;
        uint8_t lossStreak;
        bool classUpTip;
        bool marked;
    };
    const Case cases[] = {
        {"a new player", 1, 0, 0, 0, false, false},
        {"enough wins for a class-up match", 1, 3, 0, 0, true, false},
        {"one loss from a class-down match", 4, 0, 9, 2, false, true},
        {"already in a class-down match", 4, 0, 10, 3, false, false},
    };
    const net::LeagueBlock saved = net::ReadSavedLeagueBlock();
    uint8_t* profileWord = GetPrimarySaveProfile() + 4 * LeagueMatching::kClassDownNearWord;
    const uint32_t savedFlags = net::wire::GetU32(profileWord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net::LeagueBlock block = saved;
        net::LeagueRecord& record = block.records[net::GetMatchLeagueRuleIndex()];
        record.bytes[net::league::kClass] = c.leagueClass;
        record.SetU16(net::league::kClassWins, c.wins);
        record.SetU16(net::league::kClassLosses, c.losses);
        record.bytes[net::league::kLossStreak] = c.lossStreak;
        net::StoreLeagueBlock(block);
        net::wire::PutU32(profileWord, savedFlags & ~LeagueMatching::kClassDownNearBit);
        LeagueMatching* screen = Open(&player_.matching);
        if (c.classUpTip) {
            EXPECT_EQ(screen->GetTip(), LeagueMatching::kClassUpTip);
        } else {
            EXPECT_GE(screen->GetTip(), 6) << "the blob league's versus tips";
            EXPECT_LE(screen->GetTip(), 8);
        }
        EXPECT_EQ((net::wire::GetU32(profileWord) & LeagueMatching::kClassDownNearBit) != 0, c.marked);
        EXPECT_EQ(net::wire::GetU32(profileWord) & ~LeagueMatching::kClassDownNearBit,
                  savedFlags & ~LeagueMatching::kClassDownNearBit)
            << "the word's other flags stay";
        screen->Kill();
        game_->RemoveKilledObjects();
    }
    net::StoreLeagueBlock(saved);
    net::wire::PutU32(profileWord, savedFlags);
}

// A league room whose host never takes the player in: the join is given up after the matching
// object's time-out, the window says why, and the screen goes back out of the room.
TEST_F(InternetMatchingTest, AHostThatNeverTakesThePlayerInEndsTheWaitWithANotice) {
    constexpr online::UserId kSilent = 8;
    ASSERT_TRUE(hub_.SignIn(kSilent, "silent"));
    hub_.RequestCreateLobby(kSilent, online::LobbyType::kPublic, 2);
    std::vector<online::HubEvent> events;
    hub_.TakeEvents(kSilent, &events);
    online::LobbyId lobby = online::kNoLobby;
    for (const online::HubEvent& event : events) {
        if (event.kind == online::HubEvent::Kind::kLobbyCreated && event.ok) lobby = event.lobby;
    }
    ASSERT_NE(lobby, online::kNoLobby);
    net::RoomRecord room{};
    room.bytes[net::room::kMaxPlayers] = 2;
    const int32_t league = net::GetMatchLeagueRuleIndex();
    const uint16_t rating = net::ReadSavedLeagueBlock().records[league].Rating();
    for (const auto& [key, value] : net::MatchingInet_Win::LeagueRoomLobbyData(room, kSilent, rating, nullptr)) {
        ASSERT_TRUE(hub_.SetLobbyData(kSilent, lobby, key, value)) << key;
    }

    LeagueMatching* screen = Open(&player_.matching);
    for (int frame = 0; frame < 10; ++frame) {
        player_.Step();
        screen->Step(0);
    }
    ASSERT_EQ(player_.matching.GetLobbyId(), lobby) << "the silent host's room was chosen";
    ASSERT_EQ(hub_.GetMemberCount(lobby), 2u);
    for (uint32_t frame = 0; frame < net::MatchingInet_Win::kJoinTimeoutFrames && screen->GetState() == SearchState::kWaiting;
         ++frame) {
        player_.Step();
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), SearchState::kErrorShown);
    ASSERT_NE(screen->GetErrorPopup(), nullptr);
    EXPECT_STREQ(screen->GetErrorKey(), "error_join_timeout");
    EXPECT_GE(screen->GetTimeoutCount(), 0) << "the screen's own time-out had not run out";
    RunToTheEnd(screen);
    EXPECT_FALSE(screen->HasMatched());
    EXPECT_FALSE(player_.matching.IsInLobby());
    EXPECT_EQ(hub_.GetMemberCount(lobby), 1u);
    EXPECT_EQ(TopScreen(), kLeagueScreen);
}

// The tip is chosen once, as the window opens, for the rules searched for, and stays while the
// search runs; the next opening chooses again.
TEST_F(InternetMatchingTest, TheTipFitsTheSearchedRulesAndStaysWhileTheWindowWaits) {
    struct Case {
        const char* what;
        int32_t gameKind;
        uint32_t flag;
        int32_t first;
    };
    for (const Case& c : {Case{"versus", 0, 0, 6}, Case{"swap", 0, 2, 12}, Case{"game kind 3", 3, 2, 21}}) {
        SCOPED_TRACE(c.what);
        GetGameState()->gameKind = c.gameKind;
        for (uint32_t flag = 0; flag < 5; ++flag) OnlineMenuState::SetRoomFlag(flag, flag == c.flag ? 1 : 0);
        LeagueMatching* screen = Open(nullptr);
        const int32_t tip = screen->GetTip();
        EXPECT_GE(tip, c.first);
        EXPECT_LE(tip, c.first + 2);
        for (int frame = 0; frame < 30; ++frame) screen->Step(0);
        EXPECT_EQ(screen->GetTip(), tip);
        screen->Kill();
        game_->RemoveKilledObjects();
    }
    GetGameState()->gameKind = 0;
}

}  // namespace
}  // namespace app::ui
