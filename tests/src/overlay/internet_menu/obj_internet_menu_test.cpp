#include "src/overlay/internet_menu/obj_internet_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/overlay/internet_menu/internet_menu_popup_disconnect_main_menu.h"
#include "src/overlay/internet_menu/internet_room_making_task.h"
#include "src/overlay/internet_menu/rankings_registration.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using TopMenu = ObjInternetMenu;
using TopState = TopMenu::State;
constexpr uint32_t TopSlot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kTopClubSelectId = 26;
constexpr uint32_t kTopClubRuleSelectId = 28;

CommonMenuTask* NoClubScreen(TaskBase*, rk::game::GameManager*, uint32_t, const MenuScreenSetup&) { return nullptr; }

class InternetMenuTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        RegisterRankingScreens();
    }
    void TearDown() override {
        (void)MainMenuSeq::SetScreenCreator(kTopClubSelectId, nullptr);
        (void)MainMenuSeq::SetScreenCreator(kTopClubRuleSelectId, nullptr);
        (void)MainMenuSeq::SetScreenCreator(InternetRoomMakingTask::kMenuId, nullptr);
        MenuSequenceWorld::TearDown();
    }
    TopMenu* Open(int32_t item = 0) {
        OnlineMenuState::SetTopMenuItem(item);
        auto* menu = static_cast<TopMenu*>(TopMenu::Create(&heap_));
        game_->AddGameObject(menu);
        menu->Step(0);
        EXPECT_EQ(menu->GetState(), TopState::kSelection);
        return menu;
    }
    // Plays the press and the leaving out (no layout: each ends at once).
    static void Finish(TopMenu* menu) {
        for (int frame = 0; frame < 4 && menu->GetState() != TopState::kIdle; ++frame) menu->Step(0);
    }
};

TEST_F(InternetMenuTest, ArrowsFollowTheNavigationTable) {
    struct Case {
        int32_t from;
        uint32_t slot;
        int32_t to;
    };
    const Case cases[] = {
        {0, action::kUp, 3},    {0, action::kLeft, 2},  {0, action::kRight, 1}, {1, action::kDown, 5},
        {1, action::kUp, 4},    {2, action::kRight, 0}, {2, action::kDown, 6},  {3, action::kLeft, 6},
        {3, action::kRight, 4}, {4, action::kUp, 1},    {5, action::kRight, 6}, {6, action::kRight, 3},
        {6, action::kUp, 2},    {5, action::kLeft, 4},
    };
    for (const Case& c : cases) {
        TopMenu* menu = Open(c.from);
        menu->Step(TopSlot(c.slot));
        EXPECT_EQ(menu->GetCursor(), c.to) << c.from << " by slot " << c.slot;
        EXPECT_EQ(menu->GetHelpItem(), c.to);
        EXPECT_STREQ(menu->GetItemAnimation(c.to), "on");
        EXPECT_STREQ(menu->GetItemAnimation(c.from), "off");
        EXPECT_EQ(menu->GetSounds().cursor, 1u);
        Close(menu);
    }
}

TEST_F(InternetMenuTest, ItemsKeepTheirHelpKeysAndScreens) {
    const std::string help[] = {"internet_note00", "internet_note01", "internet_note02", "internet_note03",
                                "internet_note04", "internet_note06", "internet_note05"};
    const uint32_t screens[] = {24, 28, 40, TopMenu::kNoMenuId, 7, 38, 26};
    for (int32_t i = 0; i < TopMenu::kItemCount; ++i) {
        EXPECT_EQ(TopMenu::GetItem(i).helpKey, help[i]) << i;
        EXPECT_EQ(TopMenu::GetItem(i).menuId, screens[i]) << i;
    }
}

TEST_F(InternetMenuTest, RankingItemOpensTheScoreRankingMenuAndTheNextVisitPlaysTheReturn) {
    TopMenu* menu = Open(5);
    menu->Step(TopSlot(action::kAdvance));
    EXPECT_EQ(menu->GetState(), TopState::kPressing);
    EXPECT_EQ(menu->GetSounds().decide, 1u);
    Finish(menu);
    EXPECT_EQ(menu->GetState(), TopState::kIdle);
    EXPECT_EQ(RequestedScreen(), 38u);
    EXPECT_EQ(OnlineMenuState::GetMenuPage(), OnlineMenuState::kPageFromOnlineScreen);
    EXPECT_EQ(OnlineMenuState::GetTopMenuItem(), 5);
    Close(menu);

    auto* again = static_cast<TopMenu*>(TopMenu::Create(&heap_));
    game_->AddGameObject(again);
    EXPECT_EQ(again->GetCursor(), 5);
    EXPECT_STREQ(again->GetItemAnimation(5), "back_in_on");
    EXPECT_STREQ(again->GetItemAnimation(0), "back_in_off");
}

TEST_F(InternetMenuTest, ItemWithoutItsScreenShowsTheNoticeAndComesBack) {
    for (const int32_t item : {0, 1}) {
        TopMenu* menu = Open(item);
        menu->Step(TopSlot(action::kAdvance));
        menu->Step(0);
        EXPECT_EQ(menu->GetState(), TopState::kNotice) << item;
        ASSERT_NE(menu->GetNotice(), nullptr) << item;
        menu->GetNotice()->Kill();
        game_->RemoveKilledObjects();
        menu->Step(0);
        EXPECT_EQ(menu->GetState(), TopState::kSelection) << item;
        EXPECT_EQ(OnlineMenuState::GetRoomRule(), 0) << "no room is set up for a screen that did not open";
        Close(menu);
    }
}

// The friends panel has no platform overlay to open: a window says how friends meet through
// the hub, and the panels take input again once it has closed.
TEST_F(InternetMenuTest, TheFriendsPanelSaysHowFriendsMeetAndComesBack) {
    TopMenu* menu = Open(TopMenu::kFriendsItem);
    menu->Step(TopSlot(action::kAdvance));
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), TopState::kFriendsNote);
    EXPECT_EQ(menu->GetNotice(), nullptr) << "not the notice of a screen to come";
    ASSERT_NE(menu->GetMessagePopup(), nullptr);
    menu->Step(TopSlot(action::kAdvance));
    EXPECT_EQ(menu->GetState(), TopState::kFriendsNote) << "the window takes the keys while it shows";
    menu->GetMessagePopup()->Kill();
    game_->RemoveKilledObjects();
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), TopState::kSelection);
    EXPECT_EQ(menu->GetCursor(), TopMenu::kFriendsItem);
    Close(menu);
}

TEST_F(InternetMenuTest, ClubItemsSetTheirRoomRuleAndANewVisitClearsIt) {
    ASSERT_TRUE(MainMenuSeq::SetScreenCreator(kTopClubSelectId, &NoClubScreen));
    TopMenu* menu = Open(6);
    menu->Step(TopSlot(action::kAdvance));
    Finish(menu);
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 7);
    Close(menu);
    OnlineMenuState::SetRoomMakingReturn(1);
    (void)Open(0);
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 0);
    EXPECT_EQ(OnlineMenuState::GetRoomMakingReturn(), 0);
}

// Opens the question, answers it with one frame of its keys and runs it closed.
void AnswerLeave(TopMenu* menu, uint32_t slots) {
    InternetMenuPopupDisconnectMainMenu* popup = menu->GetLeavePopup();
    ASSERT_NE(popup, nullptr);
    const rk::game::StepTiming frame{1.0f / 60.0f};
    popup->Update(frame, 1);
    popup->Update(frame, 1);
    ASSERT_EQ(popup->GetSelection(), InternetMenuPopupDisconnectMainMenu::kNo) << "each question starts on NO";
    popup->HandleInput(slots);
    popup->Update(frame, 1);
    popup->Update(frame, 1);
    ASSERT_TRUE(popup->IsClosed());
    menu->Step(0);
}

// While the club rule select is not built, the club panel makes a room of the club rule; once
// it is, the panel opens it.
TEST_F(InternetMenuTest, ClubPanelMakesARoomUntilTheClubRuleSelectExists) {
    RegisterRoomMaking();
    TopMenu* menu = Open(1);
    menu->Step(TopSlot(action::kAdvance));
    Finish(menu);
    EXPECT_EQ(RequestedScreen(), InternetRoomMakingTask::kMenuId);
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 1);
    Close(menu);

    ASSERT_TRUE(MainMenuSeq::SetScreenCreator(kTopClubRuleSelectId, &NoClubScreen));
    EXPECT_EQ(TopMenu::GetItemMenuId(1), kTopClubRuleSelectId);
}

TEST_F(InternetMenuTest, BackAsksAndNoKeepsTheLeaveAskedUntilAnItemIsDecided) {
    TopMenu* menu = Open(2);
    menu->Step(TopSlot(action::kBack));
    EXPECT_EQ(menu->GetState(), TopState::kLeaveQuestion);
    EXPECT_TRUE(menu->IsLeaving());
    EXPECT_EQ(menu->GetSounds().cancel, 1u);
    AnswerLeave(menu, TopSlot(TwoButtonPopup::kSlotDecide));
    EXPECT_EQ(menu->GetState(), TopState::kSelection) << "NO comes back to the panels";
    EXPECT_TRUE(menu->IsLeaving());
    menu->Step(TopSlot(action::kAdvance));
    EXPECT_FALSE(menu->IsLeaving()) << "deciding an item clears the leave";
}

TEST_F(InternetMenuTest, BackAndYesLeaveForTheMainMenu) {
    TopMenu* menu = Open(2);
    menu->Step(TopSlot(action::kBack));
    AnswerLeave(menu, TopSlot(TwoButtonPopup::kSlotRight) | TopSlot(TwoButtonPopup::kSlotDecide));
    EXPECT_STREQ(menu->GetItemAnimation(2), "out_on");
    EXPECT_STREQ(menu->GetItemAnimation(0), "out_off");
    EXPECT_EQ(OnlineMenuState::GetMenuPage(), OnlineMenuState::kPageToMainMenu);
    Finish(menu);
    EXPECT_EQ(OnlineMenuState::GetTopMenuItem(), 0);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

// A sign-in object whose busy state and penalty notices the test sets.
class TopMenuSignIn final : public net::BaseAuthentication {
public:
    bool IsBusy() const override { return busy; }
    uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    void SignIn() override {}
    void CheckProfile() override {}
    bool IsSignedIn() const override { return true; }
    void InviteFriends() override {}
    uint32_t GetTimestamp() const override { return 0; }
    void OnLobbyJoinRequested(uint64_t, uint64_t) override {}
    bool HasPenaltyNotice(uint32_t league) const override { return league < 4 && notices[league]; }
    void ClearPenaltyNotice(uint32_t league) override {
        if (league < 4) notices[league] = false;
    }
    bool busy = false;
    std::array<bool, 4> notices{};
};

class InternetMenuSessionTest : public InternetMenuTest {
protected:
    TopMenu* OpenWithSignIn(int32_t item) {
        OnlineMenuState::SetTopMenuItem(item);
        auto* menu = static_cast<TopMenu*>(TopMenu::Create(&heap_));
        menu->SetSignIn(&signIn_);
        game_->AddGameObject(menu);
        menu->Step(0);
        return menu;
    }
    // The notice window read and closed.
    void CloseMessage(TopMenu* menu) {
        ASSERT_NE(menu->GetMessagePopup(), nullptr);
        menu->GetMessagePopup()->Kill();
        game_->RemoveKilledObjects();
        menu->Step(0);
    }
    TopMenuSignIn signIn_;
};

TEST_F(InternetMenuSessionTest, TheClubsAndTheFriendsPanelFirstHaveACommandSent) {
    for (int32_t item = 0; item < TopMenu::kItemCount; ++item) {
        EXPECT_EQ(TopMenu::ItemSendsCommand(item), item == 1 || item == 3 || item == 6) << item;
    }
    ASSERT_TRUE(MainMenuSeq::SetScreenCreator(kTopClubSelectId, &NoClubScreen));
    signIn_.busy = true;
    TopMenu* menu = OpenWithSignIn(6);
    ASSERT_EQ(menu->GetState(), TopState::kSelection);
    menu->Step(TopSlot(action::kAdvance));
    for (int frame = 0; frame < 10; ++frame) menu->Step(0);
    EXPECT_EQ(menu->GetState(), TopState::kCommandRequest) << "a busy sign-in holds the club select back";
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 0);
    signIn_.busy = false;
    menu->Step(0);
    menu->Step(0);
    Finish(menu);
    EXPECT_EQ(menu->GetState(), TopState::kIdle);
    EXPECT_EQ(OnlineMenuState::GetRoomRule(), 7);
    EXPECT_EQ(RequestedScreen(), kTopClubSelectId);
}

TEST_F(InternetMenuSessionTest, EachPendingPenaltyIsToldOnceBeforeThePanelsTakeInput) {
    signIn_.notices[1] = true;
    signIn_.notices[3] = true;
    TopMenu* menu = OpenWithSignIn(0);
    ASSERT_EQ(menu->GetState(), TopState::kPenaltyNotice);
    EXPECT_EQ(menu->GetNoticeLeague(), 1);
    EXPECT_STREQ(TopMenu::GetPenaltyNoticeKey(1), "error_disconnect_penalty_gumo");
    menu->Step(TopSlot(action::kAdvance));
    EXPECT_EQ(menu->GetState(), TopState::kPenaltyNotice) << "the panels wait for the notice";
    CloseMessage(menu);
    EXPECT_FALSE(signIn_.notices[1]);
    ASSERT_EQ(menu->GetState(), TopState::kPenaltyNotice);
    EXPECT_EQ(menu->GetNoticeLeague(), 3);
    CloseMessage(menu);
    EXPECT_FALSE(signIn_.notices[3]);
    EXPECT_EQ(menu->GetState(), TopState::kSelection);
    Close(menu);
    // A later visit has nothing left to tell.
    TopMenu* again = OpenWithSignIn(0);
    EXPECT_EQ(again->GetState(), TopState::kSelection);
}

}  // namespace
}  // namespace app::ui
