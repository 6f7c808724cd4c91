#include "src/overlay/internet_menu/internet_club_select_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/club_registration.h"
#include "src/overlay/internet_menu/watched_room_rules_popup.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
namespace online = platform::online;
using ClubSelect = InternetClubSelectTask;
using SelectState = ClubSelect::State;
constexpr uint32_t SelectSlot(uint32_t slot) { return 1u << slot; }

// One machine of the loopback hub with its internet matching.
struct ClubMachine {
    ClubMachine(online::OnlineHub* hub, online::UserId id) : client(hub, id), result(1, nullptr), matching(&client) {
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

// A versus room (settings kind 0) for two of the host's name, tag and age.
net::RoomRecord ClubRoom(const char* host, uint8_t tag, uint64_t created, uint8_t spectatorSeats = 0) {
    net::RoomRecord record{};
    for (size_t i = 0; host[i] != 0; ++i) record.bytes[net::room::kHostName + 2 * i] = static_cast<uint8_t>(host[i]);
    record.bytes[net::room::kRule] = 0;
    record.bytes[net::room::kMaxPlayers] = 2;
    record.bytes[net::room::kTag] = tag;
    record.bytes[net::room::kMaxSpectators] = spectatorSeats;
    for (int i = 0; i < 8; ++i) record.bytes[64 + i] = static_cast<uint8_t>(created >> (8 * i));
    return record;
}

class InternetClubSelectTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        OnlineMenuState::SetRoomRule(1);
        RegisterClubScreens();
    }
    void TearDown() override {
        for (const uint32_t id : {28u, ClubSelect::kMenuId}) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        MenuSequenceWorld::TearDown();
    }
    ClubMachine& Machine(online::UserId id) {
        machines_.push_back(std::make_unique<ClubMachine>(&hub_, id));
        return *machines_.back();
    }
    void Settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            for (auto& m : machines_) m->Step();
        }
    }
    // Hosts one room per name, tag and age.
    void HostRooms(const std::vector<std::tuple<const char*, uint8_t, uint64_t>>& rooms) {
        online::UserId id = 100;
        for (const auto& [host, tag, created] : rooms) Machine(id++).matching.CreateRoom(ClubRoom(host, tag, created));
        Settle();
    }
    ClubSelect* Open(bool spectate = false) {
        // A second screen of the test searches with the same machine.
        if (seeker_ == nullptr) seeker_ = &Machine(9);
        auto* screen = static_cast<ClubSelect*>(ClubSelect::Create(&heap_));
        screen->SetMatching(&seeker_->matching);
        screen->SetSpectateMode(spectate);
        game_->AddGameObject(screen);
        RunUntilIdle(screen);
        return screen;
    }
    // Frames of the screen and the hub until the search has shown its rooms.
    void RunUntilIdle(ClubSelect* screen, uint32_t slots = 0) {
        screen->Step(slots);
        for (int frame = 0; frame < 100 && screen->GetState() != SelectState::kIdle; ++frame) {
            Settle(1);
            screen->Step(0);
        }
        ASSERT_EQ(screen->GetState(), SelectState::kIdle);
    }
    std::vector<std::string> RowNames(const ClubSelect* screen) {
        std::vector<std::string> names;
        for (int32_t row = 0; row < ClubSelect::kRows; ++row) names.push_back(screen->GetRowName(row));
        return names;
    }

    online::OnlineHub hub_;
    std::vector<std::unique_ptr<ClubMachine>> machines_;
    ClubMachine* seeker_ = nullptr;
};

TEST_F(InternetClubSelectTest, TheFirstSearchListsTheRulesRoomsNewestFirstWithEmptyRowsAfter) {
    HostRooms({{"Ann", 1, 10}, {"Bo", 2, 30}, {"Cy", 1, 20}});
    ClubSelect* screen = Open();
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"Bo", "Cy", "Ann", "", ""}));
    EXPECT_STREQ(screen->GetRowAnimation(3), "loop_no_date");
    EXPECT_STREQ(screen->GetRowAnimation(0), "loop_off");
    EXPECT_FALSE(screen->IsListFocused()) << "the panel has the focus first";
    ASSERT_NE(screen->GetHeader(), nullptr);
    EXPECT_STREQ(UIIndex::GetMainPose(screen->GetHeader()->GetMainIndex()), "PRM_room_select");
}

TEST_F(InternetClubSelectTest, TabsFilterTheSearchByTagAndWrapRound) {
    HostRooms({{"Ann", 1, 10}, {"Bo", 2, 30}, {"Cy", 1, 20}});
    ClubSelect* screen = Open();
    RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_EQ(screen->GetTab(), 1);
    EXPECT_STREQ(ClubSelect::TabKey(1), "room_tag00");
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"Cy", "Ann", "", "", ""}));
    RunUntilIdle(screen, SelectSlot(action::kLeft));
    RunUntilIdle(screen, SelectSlot(action::kLeft));
    EXPECT_EQ(screen->GetTab(), 5) << "left from the first tab wraps to the last";
    EXPECT_TRUE(screen->GetRooms().empty());
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>(5, "")));
    RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_EQ(screen->GetTab(), 0);
}

TEST_F(InternetClubSelectTest, ATabChangeWaitsForTheRunningSearch) {
    HostRooms({{"Ann", 1, 10}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kRight));
    ASSERT_EQ(screen->GetState(), SelectState::kSearch);
    screen->Step(0);
    ASSERT_EQ(screen->GetState(), SelectState::kFetch);
    screen->Step(SelectSlot(action::kRight));
    EXPECT_EQ(screen->GetTab(), 1) << "the second change was refused";
}

TEST_F(InternetClubSelectTest, TheCursorScrollsThroughTheRoomsWithoutWrapping) {
    HostRooms({{"R1", 1, 60}, {"R2", 1, 50}, {"R3", 1, 40}, {"R4", 1, 30}, {"R5", 1, 20}, {"R6", 1, 10}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(screen->IsListFocused());
    EXPECT_STREQ(screen->GetRowAnimation(0), "loop_on");
    for (int i = 0; i < 7; ++i) screen->Step(SelectSlot(action::kDown));
    EXPECT_EQ(screen->GetCursorItem(), 5) << "down on the last room keeps it";
    EXPECT_EQ(screen->GetScroll(), 1);
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"R2", "R3", "R4", "R5", "R6"}));
    for (int i = 0; i < 5; ++i) screen->Step(SelectSlot(action::kUp));
    EXPECT_EQ(screen->GetCursorItem(), 0);
    EXPECT_EQ(screen->GetScroll(), 0);
    screen->Step(SelectSlot(action::kUp));
    EXPECT_FALSE(screen->IsListFocused()) << "up on the first room goes back to the panel";
}

TEST_F(InternetClubSelectTest, DecideJoinsTheRoomUnderTheCursorAndGoesOnToTheMatching) {
    HostRooms({{"Ann", 1, 10}, {"Bo", 2, 30}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    screen->Step(SelectSlot(action::kDown));
    ASSERT_EQ(screen->GetCursorItem(), 1);
    screen->Step(SelectSlot(action::kAdvance));
    EXPECT_EQ(screen->GetState(), SelectState::kJoin);
    for (int frame = 0; frame < 20 && screen->GetState() != SelectState::kDone; ++frame) {
        Settle(1);
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), SelectState::kDone);
    EXPECT_TRUE(seeker_->matching.IsInLobby());
    EXPECT_EQ(OnlineMenuState::GetCurrentRoomSettings().hostName[0], u'A');
    EXPECT_EQ(RequestedScreen(), ClubSelect::kClubMatchingMenuId);
}

TEST_F(InternetClubSelectTest, BackFromTheListReturnsToThePanelAndFromThePanelLeaves) {
    HostRooms({{"Ann", 1, 10}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    screen->Step(SelectSlot(action::kBack));
    EXPECT_FALSE(screen->IsListFocused());
    EXPECT_EQ(screen->GetState(), SelectState::kIdle);
    screen->Step(SelectSlot(action::kBack));
    EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kBack);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), SelectState::kDone);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

TEST_F(InternetClubSelectTest, TheBossRuleHasFourTabs) {
    OnlineMenuState::SetRoomRule(7);
    ClubSelect* screen = Open();
    EXPECT_EQ(screen->GetTabCount(), ClubSelect::kBossRuleTabCount);
    for (int i = 0; i < 4; ++i) RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_EQ(screen->GetTab(), 0);
}

// The top face button opens room making from the panel and from the list, by the pad's
// action and by the one with the keyboard's key; the left face button does not.
TEST_F(InternetClubSelectTest, TheTopFaceButtonOpensRoomMakingWhateverHasTheFocus) {
    HostRooms({{"Ann", 1, 10}});
    for (const uint32_t slot : {ClubSelect::kTopFaceSlot, ClubSelect::kTopFaceKeySlot}) {
        for (const bool list : {false, true}) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << (list ? " from the list" : " from the panel"));
            ClubSelect* screen = Open();
            if (list) screen->Step(SelectSlot(action::kDown));
            ASSERT_EQ(screen->IsListFocused(), list);
            screen->Step(SelectSlot(action::kHint));
            EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kNone) << "the left face button reloads";
            RunUntilIdle(screen);
            screen->Step(SelectSlot(slot));
            EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kRoomMaking);
            screen->Step(0);
            EXPECT_EQ(RequestedScreen(), ClubSelect::kRoomMakingMenuId);
            screen->Kill();
            game_->RemoveKilledObjects();
        }
    }
}

// The left face button searches again: the list gives the focus to the panel, the rows go out
// and come back in with the rooms the hub has now. Only an idle list reloads.
TEST_F(InternetClubSelectTest, TheLeftFaceButtonSearchesAgainAndTheRowsComeBackIn) {
    HostRooms({{"Ann", 1, 10}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(screen->IsListFocused());
    Machine(150).matching.CreateRoom(ClubRoom("Bo", 1, 30));
    Settle();
    screen->Step(SelectSlot(action::kHint));
    EXPECT_FALSE(screen->IsListFocused()) << "the panel takes the focus";
    EXPECT_EQ(screen->GetState(), SelectState::kCountdown);
    EXPECT_TRUE(screen->IsReloading());
    for (int32_t row = 0; row < ClubSelect::kRows; ++row) EXPECT_STREQ(screen->GetRowAnimation(row), "out") << row;
    for (int frame = 0; frame < ClubSelect::kSearchCountdown; ++frame) {
        screen->Step(SelectSlot(action::kHint));
        ASSERT_EQ(screen->GetState(), SelectState::kCountdown) << "a reload waits out its countdown: frame " << frame;
    }
    RunUntilIdle(screen);
    EXPECT_FALSE(screen->IsReloading());
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"Bo", "Ann", "", "", ""}));
    EXPECT_STREQ(screen->GetRowAnimation(0), "loop_off");
    EXPECT_STREQ(screen->GetRowAnimation(2), "loop_no_date");
    // A tab's search is running: the button waits for it.
    screen->Step(SelectSlot(action::kRight));
    ASSERT_EQ(screen->GetState(), SelectState::kSearch);
    screen->Step(SelectSlot(action::kHint));
    EXPECT_FALSE(screen->IsReloading());
}

// Every button name the footer's guide shows on the club select does what that button does
// there, and only those: the normal mode's guide, and watching's for the panel and the list.
TEST_F(InternetClubSelectTest, EveryButtonTheFootersGuideNamesIsTakenWhereItShows) {
    Machine(200).matching.CreateRoom(ClubRoom("Bea", 1, 10, 2));
    Settle();
    struct Case {
        bool spectate;
        bool list;
        int32_t label;
    };
    for (const Case c : {Case{false, false, ClubSelect::kFooterLabel}, Case{false, true, ClubSelect::kFooterLabel},
                         Case{true, false, ClubSelect::kSpectatePanelFooterLabel},
                         Case{true, true, ClubSelect::kSpectateListFooterLabel}}) {
        SCOPED_TRACE(testing::Message() << "label " << c.label << (c.list ? " on the list" : " on the panel"));
        ClubSelect* screen = Open(c.spectate);
        if (c.list) screen->Step(SelectSlot(action::kDown));
        ASSERT_EQ(screen->GetFooterLabel(), c.label);
        const ObjFooter::GuideRow row = ObjFooter::GetGuideRow(c.label);
        uint32_t touchable = 0;
        for (const uint32_t code : row.codes) {
            if (code >= ObjFooter::kFirstUntouchableCode) continue;
            ++touchable;
            EXPECT_TRUE(ClubSelect::FooterNames(c.label, code)) << code;
            EXPECT_TRUE(screen->OnFooterButton(code)) << code;
        }
        EXPECT_GE(touchable, 2u) << "back and reload at least";
        for (const uint32_t code : {ClubSelect::kFooterBack, ClubSelect::kFooterDecide, ClubSelect::kFooterTopFace,
                                    ClubSelect::kFooterReload, 4u, 5u}) {
            const bool named = std::find(std::begin(row.codes), std::end(row.codes), code) != std::end(row.codes);
            EXPECT_EQ(ClubSelect::FooterNames(c.label, code), named) << "code " << code;
        }
        screen->Kill();
        game_->RemoveKilledObjects();
    }
}

// A tap on a real footer reaches the club select, its receiver while it lives: the guide's
// names act as their buttons in the next step.
TEST_F(InternetClubSelectTest, TheFootersTappedNamesActAsTheirButtons) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    game_->AddGameObject(footer);
    HostRooms({{"Ann", 1, 10}, {"Bo", 2, 30}});
    const auto tap = [footer](uint32_t code) {
        rk::ui::PolygonShape shape(nullptr, 0);
        shape.SetKindId(code);
        rk::ui::UIPointerMessage message(rk::ui::UIPointerMessage::kTapped, shape);
        EXPECT_TRUE(footer->DispatchMessage(message));
    };
    ClubSelect* screen = Open();
    ASSERT_EQ(footer->GetReceiver(), screen);
    tap(ClubSelect::kFooterReload);
    screen->Step(0);
    EXPECT_TRUE(screen->IsReloading()) << "reload";
    RunUntilIdle(screen);
    screen->Step(SelectSlot(action::kDown));
    tap(ClubSelect::kFooterBack);
    screen->Step(0);
    EXPECT_FALSE(screen->IsListFocused()) << "back from the list";
    tap(ClubSelect::kFooterTopFace);
    screen->Step(0);
    EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kRoomMaking) << "make a room";
    screen->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(footer->GetReceiver(), nullptr);
}

// A fresh save's teams are weak: a boss at level 0 lets them in, a stronger one is refused
// with the level the teams would need, and the screen stays on the room.
TEST_F(InternetClubSelectTest, ABossRoomTheSavedTeamsAreTooWeakForIsRefusedWithItsLevel) {
    OnlineMenuState::SetRoomRule(ClubSelect::kBossRule);
    struct Case {
        uint8_t bossLevel;
        const char* notice;
    };
    // Newest first: the rows follow the table.
    const Case cases[] = {{1, "boss_need_level2"}, {2, "boss_need_level3"}, {3, "boss_need_level4"}, {0, nullptr}};
    online::UserId id = 100;
    uint64_t created = 40;
    for (const Case& c : cases) {
        net::RoomRecord record = ClubRoom("Boss", 1, created--);
        record.bytes[net::room::kRule] = ClubSelect::kBossRule - 1;
        record.bytes[72] = c.bossLevel;
        Machine(id++).matching.CreateRoom(record);
    }
    Settle();
    ClubSelect* screen = Open();
    ASSERT_EQ(screen->GetRooms().size(), std::size(cases));
    screen->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(screen->IsListFocused());
    for (const Case& c : cases) {
        ASSERT_EQ(screen->GetRooms()[static_cast<size_t>(screen->GetCursorItem())].room.ruleValues[0], c.bossLevel);
        screen->Step(SelectSlot(action::kAdvance));
        if (c.notice == nullptr) {
            EXPECT_EQ(screen->GetState(), SelectState::kJoin) << "level 0 asks for no strength";
            EXPECT_EQ(screen->GetBossLevelPopup(), nullptr);
            break;
        }
        EXPECT_EQ(screen->GetState(), SelectState::kIdle) << int{c.bossLevel};
        EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kNone);
        ASSERT_NE(screen->GetBossLevelPopup(), nullptr);
        EXPECT_STREQ(screen->GetBossLevelNotice(), c.notice);
        screen->Step(SelectSlot(action::kBack));
        EXPECT_TRUE(screen->IsListFocused()) << "the window takes the keys while it shows";
        screen->GetBossLevelPopup()->Kill();
        game_->RemoveKilledObjects();
        screen->Step(SelectSlot(action::kDown));
    }
}

// The footer names what the keys do: the normal mode's guide, and watching's for the panel
// and for the list.
TEST_F(InternetClubSelectTest, TheFooterFollowsTheModeAndTheFocus) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    game_->AddGameObject(footer);
    Machine(200).matching.CreateRoom(ClubRoom("Bea", 1, 10, 2));
    Settle();
    ClubSelect* normal = Open();
    EXPECT_EQ(footer->GetLabel(), ClubSelect::kFooterLabel);
    normal->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(normal->IsListFocused());
    EXPECT_EQ(footer->GetLabel(), ClubSelect::kFooterLabel);
    normal->Kill();
    game_->RemoveKilledObjects();
    ClubSelect* watching = Open(true);
    EXPECT_EQ(footer->GetLabel(), ClubSelect::kSpectatePanelFooterLabel);
    watching->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(watching->IsListFocused());
    EXPECT_EQ(footer->GetLabel(), ClubSelect::kSpectateListFooterLabel);
    watching->Step(SelectSlot(action::kBack));
    EXPECT_EQ(footer->GetLabel(), ClubSelect::kSpectatePanelFooterLabel);
}

TEST_F(InternetClubSelectTest, WatchingListsTheRoomsThatTakeSpectatorsInTheTabsOrderAndJoinsAsASpectator) {
    online::UserId id = 100;
    Machine(id++).matching.CreateRoom(ClubRoom("Ann", 1, 10, 2));
    Machine(id++).matching.CreateRoom(ClubRoom("Bo", 2, 30));
    Machine(id++).matching.CreateRoom(ClubRoom("Cy", 1, 20, 4));
    Settle();
    ClubSelect* screen = Open(true);
    EXPECT_EQ(screen->GetTabCount(), ClubSelect::kSpectateTabCount);
    ASSERT_NE(screen->GetHeader(), nullptr);
    EXPECT_STREQ(UIIndex::GetMainPose(screen->GetHeader()->GetMainIndex()), "PRM_kansen_lobby")
        << "watching has its own title";
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"Cy", "Ann", "", "", ""})) << "only rooms with seats to watch";
    RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_EQ(ClubSelect::SpectateTabOrder(screen->GetTab()), ClubRoomOrder::kNewest);
    EXPECT_STREQ(ClubSelect::SpectateTabKey(0), "watching_sort_03");
    for (int i = 0; i < 3; ++i) RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_EQ(screen->GetTab(), 0) << "four tabs go round";
    screen->Step(SelectSlot(action::kDown));
    screen->Step(SelectSlot(action::kAdvance));
    for (int frame = 0; frame < 20 && screen->GetState() != SelectState::kDone; ++frame) {
        Settle(1);
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), SelectState::kDone);
    EXPECT_EQ(seeker_->matching.GetSpectatorMode(), 1);
    EXPECT_TRUE(seeker_->matching.IsInLobby());
}

TEST_F(InternetClubSelectTest, ThePointerFocusesARoomsRowAndATapJoinsIt) {
    HostRooms({{"Ann", 1, 10}, {"Bo", 2, 30}});
    ClubSelect* screen = Open();
    screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, 3);
    EXPECT_FALSE(screen->IsListFocused()) << "a row without a room takes no pointer";
    screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, 1);
    ASSERT_TRUE(screen->IsListFocused());
    EXPECT_EQ(screen->GetCursorItem(), 1);
    screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, ClubSelect::kRows);
    EXPECT_FALSE(screen->IsListFocused()) << "the tag panel takes the focus back";
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, 1);
    EXPECT_EQ(screen->GetState(), SelectState::kJoin);
    EXPECT_EQ(screen->GetCursorItem(), 1);
}

TEST_F(InternetClubSelectTest, ASearchWithoutAnswerIsGivenUpWithAWindow) {
    auto* screen = static_cast<ClubSelect*>(ClubSelect::Create(&heap_));
    screen->SetMatching(nullptr);
    game_->AddGameObject(screen);
    for (int frame = 0; frame < ClubSelect::kSearchCountdown + 1 + ClubSelect::kSearchTimeoutFrames; ++frame) {
        screen->Step(0);
    }
    ASSERT_EQ(screen->GetState(), SelectState::kSearch);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), SelectState::kIdle);
    ASSERT_NE(screen->GetTimeoutPopup(), nullptr);
    screen->Step(SelectSlot(action::kBack));
    EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kNone) << "the window takes the keys while it shows";
    screen->GetTimeoutPopup()->Kill();
    game_->RemoveKilledObjects();
    screen->Step(SelectSlot(action::kBack));
    EXPECT_EQ(screen->GetNext(), ClubSelect::Next::kBack);
}

TEST_F(InternetClubSelectTest, TheScrollArrowsFollowTheCursorAndATapOnOneMovesIt) {
    HostRooms({{"R1", 1, 60}, {"R2", 1, 50}, {"R3", 1, 40}, {"R4", 1, 30}, {"R5", 1, 20}, {"R6", 1, 10}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(screen->IsListFocused());
    EXPECT_FALSE(screen->GetScrollArrows().up);
    EXPECT_TRUE(screen->GetScrollArrows().down) << "a sixth room lies below the rows";
    constexpr uint32_t kUpArrow = ClubSelect::kRows + 1;
    constexpr uint32_t kDownArrow = ClubSelect::kRows + 2;
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, kUpArrow);
    EXPECT_EQ(screen->GetCursorItem(), 0) << "a hidden arrow takes no tap";
    for (int i = 0; i < 5; ++i) screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, kDownArrow);
    EXPECT_EQ(screen->GetCursorItem(), 5);
    EXPECT_EQ(screen->GetScroll(), 1);
    EXPECT_TRUE(screen->GetScrollArrows().up);
    EXPECT_FALSE(screen->GetScrollArrows().down) << "the cursor is on the last room";
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, kDownArrow);
    EXPECT_EQ(screen->GetCursorItem(), 5);
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, kUpArrow);
    EXPECT_EQ(screen->GetCursorItem(), 4);
    EXPECT_TRUE(screen->IsListFocused()) << "an arrow is no row: the list keeps the focus";
    screen->Step(SelectSlot(action::kBack));
    ASSERT_FALSE(screen->IsListFocused());
    screen->HandlePointer(rk::ui::UIPointerMessage::kTapped, kUpArrow);
    EXPECT_EQ(screen->GetCursorItem(), 4) << "the arrows take no pointer while the panel has the focus";
}

TEST_F(InternetClubSelectTest, FiveRoomsShowNoScrollArrowAnywhere) {
    HostRooms({{"R1", 1, 60}, {"R2", 1, 50}, {"R3", 1, 40}, {"R4", 1, 30}, {"R5", 1, 20}});
    ClubSelect* screen = Open();
    screen->Step(SelectSlot(action::kDown));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(screen->GetScrollArrows().up || screen->GetScrollArrows().down) << "cursor on room " << i;
        screen->Step(SelectSlot(action::kDown));
    }
}

TEST_F(InternetClubSelectTest, WatchingTheTopFaceButtonShowsTheRulesOfTheRoomUnderTheCursor) {
    // Watching lists the rooms of every rule: these two play the blob game.
    online::UserId id = 100;
    for (auto [host, created, seats] : {std::tuple{"Ann", 10, 2}, std::tuple{"Cy", 20, 4}}) {
        net::RoomRecord room = ClubRoom(host, 1, static_cast<uint64_t>(created), static_cast<uint8_t>(seats));
        room.bytes[net::room::kRule] = 1;
        Machine(id++).matching.CreateRoom(room);
    }
    Settle();
    ClubSelect* screen = Open(true);
    screen->Step(SelectSlot(ClubSelect::kTopFaceSlot));
    EXPECT_EQ(screen->GetRoomRulesPopup(), nullptr) << "the panel has no room to show";
    screen->Step(SelectSlot(action::kDown));
    screen->Step(SelectSlot(action::kDown));
    ASSERT_EQ(screen->GetCursorItem(), 1);
    screen->Step(SelectSlot(ClubSelect::kTopFaceSlot));
    InternetSpectatorGameSettingInfoPopup* popup = screen->GetRoomRulesPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetLines()[0].on) << "the room's rules fill the rows";
    screen->Step(SelectSlot(action::kUp));
    screen->Step(SelectSlot(action::kAdvance));
    EXPECT_EQ(screen->GetCursorItem(), 1) << "the window takes the keys while it shows";
    EXPECT_EQ(screen->GetState(), SelectState::kIdle);
    popup->Step(0);
    popup->Step(SelectSlot(action::kBack));
    for (int frame = 0; frame < 60 && !popup->IsClosed(); ++frame) popup->Step(0);
    ASSERT_TRUE(popup->IsClosed());
    EXPECT_EQ(screen->GetRoomRulesPopup(), nullptr);
    screen->Step(SelectSlot(action::kUp));
    EXPECT_EQ(screen->GetCursorItem(), 0) << "the keys are the list's again";
    screen->Step(SelectSlot(ClubSelect::kTopFaceSlot));
    EXPECT_EQ(screen->GetRoomRulesPopup(), popup) << "the same window shows the next room";
}

TEST_F(InternetClubSelectTest, TheTabArrowsComeWithThePanelsFocusAndPressTheWayTheTabMoves) {
    HostRooms({{"Ann", 1, 10}});
    ClubSelect* screen = Open();
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "loop") << "in, then the slow pulse";
    RunUntilIdle(screen, SelectSlot(action::kRight));
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "loop");
    screen->Step(SelectSlot(action::kLeft));
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "press_l");
    RunUntilIdle(screen);
    screen->Step(SelectSlot(action::kRight));
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "press_r");
    RunUntilIdle(screen);
    screen->Step(SelectSlot(action::kDown));
    ASSERT_TRUE(screen->IsListFocused());
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "out");
    screen->Step(SelectSlot(action::kBack));
    EXPECT_STREQ(screen->GetTabArrowsAnimation(), "in");
}

}  // namespace
}  // namespace app::ui
