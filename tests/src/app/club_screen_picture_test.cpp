// The clubs' screens drawn with the game's layouts.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ClubScreenPicture*:ClubStandbyPicture*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/internet_club_matching_task.h"
#include "src/overlay/internet_menu/internet_club_prev_task.h"
#include "src/overlay/internet_menu/internet_club_select_task.h"
#include "src/overlay/internet_menu/alert_popup.h"
#include "src/overlay/internet_menu/internet_club_standby_task.h"
#include "src/overlay/internet_menu/internet_standby_greeting.h"
#include "src/overlay/internet_menu/standby_packet.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/random.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using ClubPrevScreen = app::ui::InternetClubPrevTask;
constexpr uint32_t ClubPictureSlot(uint32_t slot) { return 1u << slot; }

class ClubScreenPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        // The tutorial has been seen: the picture shows the panels alone.
        GetPrimarySaveProfile()[4 * ClubPrevScreen::kTutorialProfileWord] |= ClubPrevScreen::kTutorialProfileBit;
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
};

// The rule select come in on the versus panel, the cursor moved once right to the skill
// battle: its panel lit, its note below.
TEST_F(ClubScreenPicture, TheRuleSelectWithTheSkillBattleChosen) {
    OnlineMenuState::SetRoomRule(1);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<ClubPrevScreen*>(ClubPrevScreen::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), ClubPrevScreen::State::kSelection);
    screen->Step(ClubPictureSlot(action::kRight));
    Frames(20);
    ASSERT_EQ(screen->GetCursor(), 1);
    ASSERT_STREQ(screen->GetPanelAnimation(1), "loop_on");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_rule_select"), "");
}

// The club matching window of a party room, in Japanese, while the join is under way: the
// waiting panel and, below it, a party tip said by its character.
TEST_F(ClubScreenPicture, TheClubMatchingWindowWithAPartyTipInJapanese) {
    constexpr int32_t kPartyRoomRule = 4;
    constexpr uint32_t kTipSeed = 7;
    modules_.Stop();
    ASSERT_TRUE(modules_.Start(world_.Game(), "ja"));
    const uint32_t savedRandom = GetGlobalRandomState();
    SetGlobalRandomState(kTipSeed);
    OnlineMenuState::SetRoomRule(kPartyRoomRule);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubMatchingTask*>(app::ui::InternetClubMatchingTask::Create(&heap_));
    screen->SetMatching(nullptr);
    Add(screen);
    Frames(30);
    EXPECT_GE(screen->GetTip(), 15);
    EXPECT_LE(screen->GetTip(), 17);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_matching_tip"), "");
    SetGlobalRandomState(savedRandom);
}

// A room joined whose host never took the player in: once the join has been given up, the
// club matching window says so.
TEST_F(ClubScreenPicture, TheClubMatchingWindowAfterAHostThatNeverAnswered) {
    platform::online::OnlineHub hub;
    constexpr platform::online::UserId kSilent = 7;
    ASSERT_TRUE(hub.SignIn(kSilent, "silent"));
    hub.RequestCreateLobby(kSilent, platform::online::LobbyType::kPublic, 2);
    std::vector<platform::online::HubEvent> events;
    hub.TakeEvents(kSilent, &events);
    platform::online::LobbyId lobby = platform::online::kNoLobby;
    for (const platform::online::HubEvent& event : events) {
        if (event.kind == platform::online::HubEvent::Kind::kLobbyCreated && event.ok) lobby = event.lobby;
    }
    ASSERT_NE(lobby, platform::online::kNoLobby);
    app::net::RoomRecord room{};
    room.bytes[app::net::room::kMaxPlayers] = 2;
    for (const auto& [key, value] : app::net::MatchingInet_Win::ClubRoomLobbyData(room, kSilent, nullptr)) {
        ASSERT_TRUE(hub.SetLobbyData(kSilent, lobby, key, value)) << key;
    }
    platform::online::OnlineClient client(&hub, 2);
    ASSERT_TRUE(hub.SignIn(2, "player"));
    app::net::NetworkResult result(1, nullptr);
    app::net::MatchingInet_Win matching(&client);
    matching.SetResult(&result);
    matching.JoinLobby(lobby);
    for (uint32_t frame = 0; frame <= app::net::MatchingInet_Win::kJoinTimeoutFrames + 1 && matching.IsBusy(); ++frame) {
        client.RunCallbacks();
        matching.Update();
    }
    ASSERT_FALSE(matching.IsBusy());
    ASSERT_EQ(matching.GetLastRoomError(), app::net::error::kJoinTimedOut);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubMatchingTask*>(app::ui::InternetClubMatchingTask::Create(&heap_));
    screen->SetMatching(&matching);
    Add(screen);
    for (int frame = 0; frame < 40 && screen->GetErrorPopup() == nullptr; ++frame) Frames(1);
    ASSERT_NE(screen->GetErrorPopup(), nullptr);
    ASSERT_STREQ(screen->GetErrorKey(), "error_join_timeout");
    objects_.push_back(screen->GetErrorPopup());  // the screen added it to the game; the frames step it too
    Frames(40);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_matching_join_timeout"), "");
}

// One machine of the loopback hub with its internet matching.
struct ClubPictureMachine {
    ClubPictureMachine(platform::online::OnlineHub* hub, platform::online::UserId id, const char* name)
        : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, name));
        matching.SetResult(&result);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
    }
    platform::online::OnlineClient client;
    app::net::NetworkResult result;
    app::net::MatchingInet_Win matching;
};

// Three versus rooms of the hub, the list focused on the second: its row lit and its host,
// tag and players beside the list.
TEST_F(ClubScreenPicture, TheClubSelectWithThreeRooms) {
    OnlineMenuState::SetRoomRule(1);
    platform::online::OnlineHub hub;
    std::vector<std::unique_ptr<ClubPictureMachine>> machines;
    struct Host {
        const char* name;
        uint8_t tag;
        uint8_t players;
    };
    const Host hosts[] = {{"Aster", 1, 1}, {"Brisk", 3, 1}, {"Cobalt", 5, 1}};
    platform::online::UserId id = 100;
    uint64_t created = 30;
    for (const Host& host : hosts) {
        machines.push_back(std::make_unique<ClubPictureMachine>(&hub, id++, host.name));
        app::net::RoomRecord record{};
        for (size_t i = 0; host.name[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(host.name[i]);
        record.bytes[app::net::room::kMaxPlayers] = 2;
        record.bytes[app::net::room::kTag] = host.tag;
        record.bytes[64] = static_cast<uint8_t>(created--);
        machines.back()->matching.CreateRoom(record);
    }
    machines.push_back(std::make_unique<ClubPictureMachine>(&hub, 9, "nine"));
    auto settle = [&machines] {
        for (auto& machine : machines) machine->Step();
    };
    for (int i = 0; i < 6; ++i) settle();
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubSelectTask*>(app::ui::InternetClubSelectTask::Create(&heap_));
    screen->SetMatching(&machines.back()->matching);
    Add(screen);
    for (int frame = 0; frame < 80 && screen->GetState() != app::ui::InternetClubSelectTask::State::kIdle; ++frame) {
        settle();
        Frames(1);
    }
    ASSERT_EQ(screen->GetState(), app::ui::InternetClubSelectTask::State::kIdle);
    ASSERT_EQ(screen->GetRooms().size(), 3u);
    screen->Step(ClubPictureSlot(action::kDown));
    screen->Step(ClubPictureSlot(action::kDown));
    Frames(20);
    ASSERT_EQ(screen->GetCursorItem(), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_select"), "");
}

// The co-op boss battle's rooms: the panel with the boss mark, each row's boss-level badge
// (levels 1, 3 and 4 as shown), the room asking for a minimum connection marked, the list
// focused on the first.
TEST_F(ClubScreenPicture, TheBossRulesClubSelectWithItsLevels) {
    OnlineMenuState::SetRoomRule(app::ui::InternetClubSelectTask::kBossRule);
    platform::online::OnlineHub hub;
    std::vector<std::unique_ptr<ClubPictureMachine>> machines;
    struct Host {
        const char* name;
        uint8_t bossLevel;
        uint8_t flags;
    };
    const Host hosts[] = {{"Dune", 0, 0x00}, {"Ember", 2, 0x20}, {"Frost", 3, 0x00}};
    platform::online::UserId id = 100;
    uint64_t created = 30;
    for (const Host& host : hosts) {
        machines.push_back(std::make_unique<ClubPictureMachine>(&hub, id++, host.name));
        app::net::RoomRecord record{};
        for (size_t i = 0; host.name[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(host.name[i]);
        record.bytes[app::net::room::kRule] = app::ui::InternetClubSelectTask::kBossRule - 1;
        record.bytes[app::net::room::kMaxPlayers] = 2;
        record.bytes[app::net::room::kTag] = 1;
        record.bytes[48] = host.flags;
        record.bytes[64] = static_cast<uint8_t>(created--);
        record.bytes[72] = host.bossLevel;
        machines.back()->matching.CreateRoom(record);
    }
    machines.push_back(std::make_unique<ClubPictureMachine>(&hub, 9, "nine"));
    auto settle = [&machines] {
        for (auto& machine : machines) machine->Step();
    };
    for (int i = 0; i < 6; ++i) settle();
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubSelectTask*>(app::ui::InternetClubSelectTask::Create(&heap_));
    screen->SetMatching(&machines.back()->matching);
    Add(screen);
    for (int frame = 0; frame < 80 && screen->GetState() != app::ui::InternetClubSelectTask::State::kIdle; ++frame) {
        settle();
        Frames(1);
    }
    ASSERT_EQ(screen->GetState(), app::ui::InternetClubSelectTask::State::kIdle);
    ASSERT_EQ(screen->GetRooms().size(), 3u);
    screen->Step(ClubPictureSlot(action::kDown));
    Frames(20);
    ASSERT_TRUE(screen->IsListFocused());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_select_boss"), "");
}

// Watching: two rooms that take spectators, the list focused on the newest, whose players
// panel shows its host's card and its open place.
TEST_F(ClubScreenPicture, TheWatchingLobbyShowsTheRoomsPlayers) {
    OnlineMenuState::SetRoomRule(1);
    platform::online::OnlineHub hub;
    std::vector<std::unique_ptr<ClubPictureMachine>> machines;
    const char* hosts[] = {"Garnet", "Hazel"};
    platform::online::UserId id = 100;
    uint64_t created = 30;
    for (const char* host : hosts) {
        machines.push_back(std::make_unique<ClubPictureMachine>(&hub, id++, host));
        app::net::RoomRecord record{};
        for (size_t i = 0; host[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(host[i]);
        record.bytes[app::net::room::kMaxPlayers] = 2;
        record.bytes[app::net::room::kMaxSpectators] = 6;
        record.bytes[app::net::room::kTag] = 2;
        record.bytes[64] = static_cast<uint8_t>(created--);
        machines.back()->matching.CreateRoom(record);
    }
    machines.push_back(std::make_unique<ClubPictureMachine>(&hub, 9, "nine"));
    auto settle = [&machines] {
        for (auto& machine : machines) machine->Step();
    };
    for (int i = 0; i < 6; ++i) settle();
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubSelectTask*>(app::ui::InternetClubSelectTask::Create(&heap_));
    screen->SetMatching(&machines.back()->matching);
    screen->SetSpectateMode(true);
    Add(screen);
    for (int frame = 0; frame < 80 && screen->GetState() != app::ui::InternetClubSelectTask::State::kIdle; ++frame) {
        settle();
        Frames(1);
    }
    ASSERT_EQ(screen->GetState(), app::ui::InternetClubSelectTask::State::kIdle);
    ASSERT_EQ(screen->GetRooms().size(), 2u);
    screen->Step(ClubPictureSlot(action::kDown));
    Frames(20);
    ASSERT_TRUE(screen->IsListFocused());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_select_watching"), "");
}

// Seven rooms, the cursor taken down to the sixth: the rows have scrolled by one, so both
// scroll arrows show beside them.
TEST_F(ClubScreenPicture, TheClubSelectScrolledWithBothArrows) {
    OnlineMenuState::SetRoomRule(1);
    platform::online::OnlineHub hub;
    std::vector<std::unique_ptr<ClubPictureMachine>> machines;
    const char* const hosts[] = {"Aster", "Brisk", "Cobalt", "Dune", "Ember", "Flint", "Gale"};
    platform::online::UserId id = 100;
    uint64_t created = 70;
    for (const char* host : hosts) {
        machines.push_back(std::make_unique<ClubPictureMachine>(&hub, id++, host));
        app::net::RoomRecord record{};
        for (size_t i = 0; host[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(host[i]);
        record.bytes[app::net::room::kMaxPlayers] = 2;
        record.bytes[app::net::room::kTag] = 1;
        record.bytes[64] = static_cast<uint8_t>(created--);
        machines.back()->matching.CreateRoom(record);
    }
    machines.push_back(std::make_unique<ClubPictureMachine>(&hub, 9, "nine"));
    auto settle = [&machines] {
        for (auto& machine : machines) machine->Step();
    };
    for (int i = 0; i < 6; ++i) settle();
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubSelectTask*>(app::ui::InternetClubSelectTask::Create(&heap_));
    screen->SetMatching(&machines.back()->matching);
    Add(screen);
    for (int frame = 0; frame < 80 && screen->GetState() != app::ui::InternetClubSelectTask::State::kIdle; ++frame) {
        settle();
        Frames(1);
    }
    ASSERT_EQ(screen->GetState(), app::ui::InternetClubSelectTask::State::kIdle);
    ASSERT_EQ(screen->GetRooms().size(), 7u);
    for (int press = 0; press < 6; ++press) screen->Step(ClubPictureSlot(action::kDown));
    Frames(20);
    ASSERT_EQ(screen->GetCursorItem(), 5);
    ASSERT_EQ(screen->GetScroll(), 1);
    ASSERT_TRUE(screen->GetScrollArrows().up && screen->GetScrollArrows().down);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_select_scrolled"), "");
}

// The same rooms with the tag panel focused and moved one tab right: the tab arrows at the
// panel's sides, the rows unlit and no scroll arrow.
TEST_F(ClubScreenPicture, TheClubSelectPanelWithItsTabArrows) {
    OnlineMenuState::SetRoomRule(1);
    platform::online::OnlineHub hub;
    std::vector<std::unique_ptr<ClubPictureMachine>> machines;
    const char* const hosts[] = {"Aster", "Brisk", "Cobalt", "Dune", "Ember", "Flint", "Gale"};
    platform::online::UserId id = 100;
    uint64_t created = 70;
    for (const char* host : hosts) {
        machines.push_back(std::make_unique<ClubPictureMachine>(&hub, id++, host));
        app::net::RoomRecord record{};
        for (size_t i = 0; host[i] != 0; ++i) record.bytes[2 * i] = static_cast<uint8_t>(host[i]);
        record.bytes[app::net::room::kMaxPlayers] = 2;
        record.bytes[app::net::room::kTag] = 1;
        record.bytes[64] = static_cast<uint8_t>(created--);
        machines.back()->matching.CreateRoom(record);
    }
    machines.push_back(std::make_unique<ClubPictureMachine>(&hub, 9, "nine"));
    auto settle = [&machines] {
        for (auto& machine : machines) machine->Step();
    };
    for (int i = 0; i < 6; ++i) settle();
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetClubSelectTask*>(app::ui::InternetClubSelectTask::Create(&heap_));
    screen->SetMatching(&machines.back()->matching);
    Add(screen);
    auto runUntilIdle = [&] {
        for (int frame = 0; frame < 80 && screen->GetState() != app::ui::InternetClubSelectTask::State::kIdle;
             ++frame) {
            settle();
            Frames(1);
        }
    };
    runUntilIdle();
    screen->Step(ClubPictureSlot(action::kRight));
    runUntilIdle();
    ASSERT_EQ(screen->GetState(), app::ui::InternetClubSelectTask::State::kIdle);
    ASSERT_EQ(screen->GetTab(), 1);
    ASSERT_EQ(screen->GetRooms().size(), 7u);
    Frames(20);
    ASSERT_FALSE(screen->IsListFocused());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_select_panel"), "");
}

// The host's standby of a swap room for two, with its guest joined, over the menu background.
class ClubStandbyPicture : public ClubScreenPicture {
protected:
    void Settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            host_.Step();
            guest_.Step();
        }
    }
    app::ui::InternetClubStandByTask* ShowHostsStandby(uint8_t spectatorSeats = 0) {
        app::net::RoomRecord room{};
        room.bytes[app::net::room::kRule] = 2;
        room.bytes[app::net::room::kMaxPlayers] = 2;
        room.bytes[app::net::room::kMaxSpectators] = spectatorSeats;
        host_.matching.CreateRoom(room);
        Settle(6);
        guest_.matching.SearchClubRooms(2, 0, false, false);
        Settle(6);
        EXPECT_TRUE(guest_.matching.JoinFoundRoom(0));
        Settle(10);
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        screen_ = static_cast<app::ui::InternetClubStandByTask*>(app::ui::InternetClubStandByTask::Create(&heap_));
        screen_->SetMatching(&host_.matching);
        Add(screen_);
        return screen_;
    }
    // Frames of the screen with the machines' own between them.
    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Settle(1);
            Frames(1);
        }
    }
    void TearDown() override {
        // The screen goes before the machines it was shown with.
        if (screen_ != nullptr) screen_->Kill();
        world_.Game()->RemoveKilledObjects();
        ClubScreenPicture::TearDown();
    }

    platform::online::OnlineHub hub_;
    ClubPictureMachine host_{&hub_, 1, "Aster"};
    ClubPictureMachine guest_{&hub_, 2, "Brisk"};
    app::ui::InternetClubStandByTask* screen_ = nullptr;
};

// Both names, the guest's ready mark, the host's own panel lit, the ready button under the
// cursor.
TEST_F(ClubStandbyPicture, TheClubStandbyWithItsGuestReady) {
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby();
    guest_.matching.GetSyncManager().Begin();
    guest_.matching.GetSyncManager().SetReady(1);
    RunFrames(40);
    ASSERT_TRUE(screen->IsPanelReady(1));
    ASSERT_EQ(screen->GetPanelName(1), "Brisk");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby"), "");
}

// The guest's greeting (the fourth basic one) on its panel.
TEST_F(ClubStandbyPicture, TheClubStandbyWithTheGuestsGreeting) {
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby();
    RunFrames(20);
    const app::ui::StandbyPacket greeting = app::ui::MakeStandbyPacket(app::ui::StandbyPacketKind::kGreeting, 4);
    uint8_t bytes[app::ui::StandbyPacket::kSize];
    app::ui::WriteStandbyPacket(greeting, bytes);
    ASSERT_TRUE(guest_.matching.SendGameDataReliableToAll(bytes, sizeof bytes));
    RunFrames(20);
    ASSERT_EQ(screen->GetPanelGreeting(1), 3);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby_greeting"), "");
}

// The greeting selector opened from the host's greeting button, on the basic page with the
// second greeting under the cursor.
TEST_F(ClubStandbyPicture, TheGreetingSelectorOverTheClubStandby) {
    InitSaveSecondBlock(GetPrimarySaveSecond());
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby();
    RunFrames(20);
    screen->Step(ClubPictureSlot(action::kLeft));
    screen->Step(ClubPictureSlot(action::kAdvance));
    // The button's press plays out before the selector opens.
    for (int frame = 0; frame < 30 && screen->GetSelector() == nullptr; ++frame) RunFrames(1);
    ASSERT_NE(screen->GetSelector(), nullptr);
    objects_.push_back(screen->GetSelector());
    EXPECT_EQ(static_cast<app::ui::InternetStandbyGreeting*>(screen->GetSelector())->GetPage(), 1)
        << "a fresh save has no recent greetings";
    RunFrames(20);
    screen->Step(ClubPictureSlot(action::kRight));
    RunFrames(40);
    ASSERT_EQ(static_cast<int>(screen->GetSelector()->GetState()), 2);
    ASSERT_EQ(screen->GetSelector()->GetCursor(), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby_greeting_selector"), "");
}

// A room with a spectator seat: the host's row has four buttons, and the host waits for the
// spectator (its ready button offers to take the ready back, the cursor on the waiting).
TEST_F(ClubStandbyPicture, TheHostWaitingForASpectatorWithFourButtons) {
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby(1);
    RunFrames(20);
    ASSERT_EQ(screen->GetButtonCount(), 4);
    screen->Step(ClubPictureSlot(action::kRight));
    screen->Step(ClubPictureSlot(action::kRight));
    ASSERT_EQ(screen->GetCursorButton(), app::ui::InternetClubStandByTask::Button::kWait);
    screen->Step(ClubPictureSlot(action::kAdvance));
    RunFrames(40);
    ASSERT_TRUE(screen->IsHostWaiting());
    ASSERT_TRUE(screen->IsOwnReady());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby_waiting"), "");
}

// The guest's machine answers the host's pings 300 ms late, as a slow connection does: once
// enough have come back its panel shows the connection icon of level 2 (two bars of four),
// the host's own panel none.
void AnswerPingsLate(void* context, int32_t sender, const uint8_t* payload, uint32_t length) {
    constexpr int32_t kLateBy = 300000;
    app::ui::StandbyPacket ping;
    if (!app::ui::ReadStandbyPacket(payload, length, &ping) ||
        ping.kind != static_cast<int32_t>(app::ui::StandbyPacketKind::kPing) || ping.reply == app::ui::StandbyPacket::kFlagSet) {
        return;
    }
    app::ui::StandbyPacket answer = app::ui::MakeStandbyPacket(app::ui::StandbyPacketKind::kPing, ping.value - kLateBy);
    answer.reply = app::ui::StandbyPacket::kFlagSet;
    uint8_t bytes[app::ui::StandbyPacket::kSize];
    app::ui::WriteStandbyPacket(answer, bytes);
    (void)static_cast<app::net::MatchingInet_Win*>(context)->SendGameDataReliable(sender, bytes, sizeof bytes);
}

TEST_F(ClubStandbyPicture, TheGuestsConnectionIconOnItsPanel) {
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby();
    guest_.matching.SetGamePacketCallback(&AnswerPingsLate, &guest_.matching);
    for (int frame = 0; frame < 200 && screen->GetPanelSignalLevel(1) == 0; ++frame) RunFrames(1);
    ASSERT_EQ(screen->GetPanelSignalLevel(1), 2);
    ASSERT_EQ(screen->GetPanelSignalLevel(0), 0);
    RunFrames(2);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby_latency"), "");
}

// A room with one spectator seat, taken: the host's wait for spectators starts the match at
// once, and the notice that every seat is taken shows over the countdown.
class ClubStandbyFullPicture : public ClubStandbyPicture {
protected:
    void SettleAll(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            Settle(1);
            watcher_.Step();
        }
    }
    platform::online::UserId watcherId_ = 3;
    ClubPictureMachine watcher_{&hub_, watcherId_, "Cedar"};
};

TEST_F(ClubStandbyFullPicture, TheNoticeThatEverySpectatorSeatIsTaken) {
    app::ui::InternetClubStandByTask* screen = ShowHostsStandby(1);
    watcher_.matching.SetSpectatorMode(1);
    watcher_.matching.SearchClubRooms(2, 0, true, false);
    SettleAll(6);
    ASSERT_TRUE(watcher_.matching.JoinFoundRoom(0));
    SettleAll(30);
    // The other machines have entered the room.
    for (ClubPictureMachine* machine : {&guest_, &watcher_}) {
        machine->matching.GetSyncManager().Begin();
        machine->matching.GetSyncManager().SendPresent();
    }
    for (int frame = 0; frame < 20; ++frame) {
        SettleAll(1);
        Frames(1);
    }
    screen->Step(ClubPictureSlot(action::kRight));
    screen->Step(ClubPictureSlot(action::kRight));
    ASSERT_EQ(screen->GetCursorButton(), app::ui::InternetClubStandByTask::Button::kWait);
    screen->Step(ClubPictureSlot(action::kAdvance));
    for (int frame = 0; frame < 200 && screen->GetPopupKind() != app::ui::InternetClubStandByTask::Popup::kWatchingFull;
         ++frame) {
        SettleAll(1);
        Frames(1);
    }
    ASSERT_EQ(screen->GetPopupKind(), app::ui::InternetClubStandByTask::Popup::kWatchingFull);
    objects_.push_back(screen->GetPopup());
    for (int frame = 0; frame < 30; ++frame) {
        SettleAll(1);
        Frames(1);
    }
    ASSERT_TRUE(screen->GetFlow()->IsCountdownShown());
    ASSERT_EQ(static_cast<app::ui::AlertPopup*>(screen->GetPopup())->GetPhase(), app::ui::AlertPopup::Phase::kOpen);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("club_standby_watching_full"), "");
}

}  // namespace
