#include "src/overlay/internet_menu/internet_club_prev_task.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/network_manager.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/overlay/internet_menu/club_registration.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/popup/obj_hint.h"
#include "src/system/rich_presence.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using ClubPrev = InternetClubPrevTask;
using PrevState = ClubPrev::State;
using PrevExit = ClubPrev::Exit;
constexpr uint32_t PrevSlot(uint32_t slot) { return 1u << slot; }
constexpr uint64_t kPrevOwnUser = 9;

class InternetClubPrevTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        // The tutorial has been seen unless a test clears the mark.
        MarkTutorialSeen(true);
        RegisterClubScreens();
    }
    void TearDown() override {
        (void)MainMenuSeq::SetScreenCreator(ClubPrev::kMenuId, nullptr);
        MenuSequenceWorld::TearDown();
    }
    static void MarkTutorialSeen(bool seen) {
        uint8_t& flags = GetPrimarySaveProfile()[4 * ClubPrev::kTutorialProfileWord];
        flags = static_cast<uint8_t>(seen ? flags | ClubPrev::kTutorialProfileBit : flags & ~ClubPrev::kTutorialProfileBit);
    }
    ClubPrev* Open() {
        auto* screen = static_cast<ClubPrev*>(ClubPrev::Create(&heap_));
        game_->AddGameObject(screen);
        screen->Step(0);
        return screen;
    }
    ClubPrev* OpenAt(int32_t roomRule) {
        OnlineMenuState::SetRoomRule(roomRule);
        ClubPrev* screen = Open();
        EXPECT_EQ(screen->GetState(), PrevState::kSelection);
        return screen;
    }
    // Plays the press and the leaving out (no layout: each ends at once).
    static void Finish(ClubPrev* screen) {
        for (int frame = 0; frame < 4 && screen->GetState() != PrevState::kIdle; ++frame) screen->Step(0);
    }
};

// Choosing a club's rule shows as being in the menus, whatever the presence said before.
TEST_F(InternetClubPrevTest, OpeningPublishesTheMenusPresence) {
    RichPresence::GetInstance().SetActivity(27);
    (void)Open();
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), RichPresence::kMenuActivity);
    EXPECT_TRUE(RichPresence::GetInstance().IsPublished());
}

TEST_F(InternetClubPrevTest, ArrowsFollowTheTwoWrappingRows) {
    struct Case {
        int32_t from;
        uint32_t slot;
        int32_t to;
    };
    const Case cases[] = {
        {0, action::kUp, 3},    {0, action::kDown, 3},  {0, action::kLeft, 2},  {0, action::kRight, 1},
        {1, action::kUp, 4},    {1, action::kDown, 5},  {2, action::kRight, 0}, {2, action::kDown, 6},
        {3, action::kLeft, 6},  {3, action::kRight, 4}, {4, action::kUp, 1},    {5, action::kRight, 6},
        {5, action::kUp, 1},    {6, action::kRight, 3}, {6, action::kUp, 2},    {6, action::kLeft, 5},
    };
    // The room rule that puts the cursor on each panel.
    const int32_t ruleOf[] = {1, 6, 3, 4, 2, 5, 8};
    for (const Case& c : cases) {
        ClubPrev* screen = OpenAt(ruleOf[c.from]);
        ASSERT_EQ(screen->GetCursor(), c.from);
        screen->Step(PrevSlot(c.slot));
        EXPECT_EQ(screen->GetCursor(), c.to) << c.from << " by slot " << c.slot;
        EXPECT_EQ(screen->GetNoteItem(), c.to);
        EXPECT_STREQ(screen->GetPanelAnimation(c.to), "on");
        EXPECT_STREQ(screen->GetPanelAnimation(c.from), "off");
        EXPECT_EQ(screen->GetSounds().cursor, 1u);
        screen->Step(0);
        EXPECT_STREQ(screen->GetPanelAnimation(c.to), "loop_on") << "the move settles into the lit loop";
        EXPECT_STREQ(screen->GetPanelAnimation(c.from), "loop_off");
        Close(screen);
    }
}

TEST_F(InternetClubPrevTest, TheStartingPanelComesFromTheRoomRuleElseTheLastGameMode) {
    struct Case {
        uint32_t gameMode;
        int32_t roomRule;
        int32_t cursor;
    };
    const Case cases[] = {
        {0, 0, 0},   {22, 0, 0},  {22, 7, 1},  {9, 7, 2},   {17, 7, 3},  {6, 7, 4},  {26, 7, 5},
        {13, 7, 6},  {20, 14, 6}, {27, 7, 0},  {1, 6, 1},   {1, 3, 2},   {1, 4, 3},  {1, 2, 4},
        {1, 5, 5},   {1, 8, 6},   {1, 13, 6},  {1, 1, 0},
    };
    for (const Case& c : cases) {
        MenuSelectionState::SetMode(c.gameMode);
        ClubPrev* screen = OpenAt(c.roomRule);
        EXPECT_EQ(screen->GetCursor(), c.cursor) << "mode " << c.gameMode << ", rule " << c.roomRule;
        EXPECT_EQ(screen->GetNoteItem(), c.cursor);
        Close(screen);
    }
}

TEST_F(InternetClubPrevTest, DecidingAPanelStoresItsRuleAndGoesOnToItsScreen) {
    struct Case {
        int32_t panelRule;  // the room rule that puts the cursor on the panel
        int32_t storedRule;
        uint32_t screen;
    };
    const Case cases[] = {{1, 1, 26}, {6, 6, 26}, {3, 3, 26}, {4, 4, 26}, {2, 2, 26}, {5, 5, 26}, {8, 0, 30}};
    for (const Case& c : cases) {
        MenuSelectionState::SetMode(0);
        ClubPrev* screen = OpenAt(c.panelRule);
        screen->Step(PrevSlot(action::kAdvance));
        EXPECT_EQ(screen->GetState(), PrevState::kPressing);
        EXPECT_STREQ(screen->GetPanelAnimation(screen->GetCursor()), "press");
        EXPECT_EQ(OnlineMenuState::GetRoomRule(), c.storedRule);
        EXPECT_EQ(screen->GetSounds().decide, 1u);
        screen->Step(0);
        ASSERT_EQ(screen->GetState(), PrevState::kLeaving) << "no play-or-watch question outside a session";
        EXPECT_EQ(OnlineMenuState::GetClubStep(), 2);
        EXPECT_STREQ(screen->GetPanelAnimation(screen->GetCursor()), "next_on");
        Finish(screen);
        EXPECT_EQ(OnlineMenuState::GetClubStep(), 3);
        EXPECT_EQ(RequestedScreen(), c.screen) << "rule " << c.panelRule;
        if (c.screen == ClubPrev::kEndlessMenuId) {
            EXPECT_EQ(MenuSelectionState::GetMode(), ClubPrev::kEndlessGameMode);
        }
        Close(screen);
        MainMenuSeq::PopHistory();
    }
}

TEST_F(InternetClubPrevTest, BackLeavesBackwardsAndTheNextVisitComesInPlainly) {
    ClubPrev* screen = OpenAt(3);
    screen->Step(PrevSlot(action::kBack));
    EXPECT_EQ(screen->GetState(), PrevState::kLeaving);
    EXPECT_EQ(screen->GetExit(), PrevExit::kCancelled);
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    EXPECT_EQ(OnlineMenuState::GetClubStep(), 1);
    EXPECT_STREQ(screen->GetPanelAnimation(2), "out_on");
    EXPECT_STREQ(screen->GetPanelAnimation(0), "out_off");
    // A second back while the panels go out changes nothing.
    screen->Step(PrevSlot(action::kBack));
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    Finish(screen);
    EXPECT_EQ(OnlineMenuState::GetClubStep(), 0);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
    Close(screen);

    auto* again = static_cast<ClubPrev*>(ClubPrev::Create(&heap_));
    game_->AddGameObject(again);
    EXPECT_STREQ(again->GetPanelAnimation(2), "in_on");
    EXPECT_STREQ(again->GetPanelAnimation(0), "in_off");
}

TEST_F(InternetClubPrevTest, AScreenLeftOnwardComesBackWithTheReturnAnimations) {
    OnlineMenuState::SetClubStep(3);
    OnlineMenuState::SetRoomRule(5);
    auto* screen = static_cast<ClubPrev*>(ClubPrev::Create(&heap_));
    game_->AddGameObject(screen);
    EXPECT_STREQ(screen->GetPanelAnimation(5), "back_in_on");
    EXPECT_STREQ(screen->GetPanelAnimation(1), "back_in_off");
    screen->Step(0);
    EXPECT_STREQ(screen->GetPanelAnimation(5), "loop_on");
    EXPECT_STREQ(screen->GetPanelAnimation(1), "loop_off");
}

TEST_F(InternetClubPrevTest, TheTutorialOpensOnTheFirstVisitOnly) {
    MarkTutorialSeen(false);
    ClubPrev* first = Open();
    EXPECT_EQ(first->GetState(), PrevState::kTutorial);
    ASSERT_NE(first->GetTutorial(), nullptr);
    first->Step(PrevSlot(action::kAdvance));
    EXPECT_EQ(first->GetSounds().decide, 0u) << "the panels take no keys under the tutorial";
    first->GetTutorial()->Kill();
    game_->RemoveKilledObjects();
    first->Step(0);
    EXPECT_EQ(first->GetState(), PrevState::kSelection);
    Close(first);

    ClubPrev* second = Open();
    EXPECT_EQ(second->GetState(), PrevState::kSelection);
    EXPECT_EQ(second->GetTutorial(), nullptr);
}

TEST_F(InternetClubPrevTest, TheHintButtonOpensThePanelsRuleHintExceptOnTheEndlessPanel) {
    const int32_t ruleOf[] = {1, 6, 3, 4, 2, 5};
    const uint32_t hintOf[] = {3, 0, 4, 5, 1, 2};
    for (int32_t panel = 0; panel < 6; ++panel) {
        ClubPrev* screen = OpenAt(ruleOf[panel]);
        screen->Step(PrevSlot(action::kHint));
        ASSERT_EQ(screen->GetState(), PrevState::kHint) << panel;
        ASSERT_NE(screen->GetHint(), nullptr);
        EXPECT_EQ(screen->GetHint()->GetHintIndex(), hintOf[panel]);
        // The first decide answers the hint; a second one decides nothing, before the hint
        // has gone or as it goes.
        screen->Step(PrevSlot(action::kAdvance));
        EXPECT_EQ(screen->GetSounds().decide, 1u);
        if (ObjHint* hint = screen->GetHint()) {
            EXPECT_TRUE(hint->IsPressed());
            screen->Step(PrevSlot(action::kAdvance));
            EXPECT_EQ(screen->GetState(), PrevState::kHint);
            hint->Kill();
            game_->RemoveKilledObjects();
        }
        screen->Step(PrevSlot(action::kAdvance));
        EXPECT_EQ(screen->GetSounds().decide, 1u);
        EXPECT_EQ(screen->GetState(), PrevState::kSelection);
        EXPECT_EQ(OnlineMenuState::GetRoomRule(), ruleOf[panel]) << "answering the hint decides no panel";
        Close(screen);
    }
    ClubPrev* endless = OpenAt(8);
    endless->Step(PrevSlot(action::kHint));
    EXPECT_EQ(endless->GetState(), PrevState::kSelection);
    EXPECT_EQ(endless->GetHint(), nullptr);
}

// In an internet session the first two families ask whether to play or to watch.
class InternetClubPrevSessionTest : public InternetClubPrevTest {
protected:
    void SetUp() override {
        InternetClubPrevTest::SetUp();
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        hub_.AttachBoards(&boards_);
        ASSERT_TRUE(hub_.SignIn(kPrevOwnUser, "nine"));
        connection_.Start(app::net::NetworkManager::kModeInternet);
        for (int i = 0; i < 10 && connection_.IsBusy(); ++i) connection_.Update();
        ASSERT_TRUE(connection_.IsInternetMode());
    }
    void TearDown() override {
        connection_.StopAndWait();
        InternetClubPrevTest::TearDown();
    }
    // Opens the question on a panel and answers it: the decide slots, or none to cancel.
    ClubPrev* AskAndAnswer(int32_t roomRule, uint32_t slots) {
        ClubPrev* screen = OpenAt(roomRule);
        screen->Step(PrevSlot(action::kAdvance));
        screen->Step(0);
        EXPECT_EQ(screen->GetState(), PrevState::kPlayOrWatch);
        InternetClubPrevSpectatePopup* popup = screen->GetPlayOrWatch();
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return screen;
        const rk::game::StepTiming frame{1.0f / 60.0f};
        popup->Update(frame, 1);
        popup->Update(frame, 1);
        EXPECT_EQ(popup->GetSelection(), InternetClubPrevSpectatePopup::kPlay) << "the question starts on play";
        popup->HandleInput(slots);
        popup->Update(frame, 1);
        popup->Update(frame, 1);
        EXPECT_TRUE(popup->IsClosed());
        screen->Step(0);
        return screen;
    }

    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::OnlineClient client_{&hub_, kPrevOwnUser};
    Platform::PlatformBoards ownBoards_{&client_, ""};
    app::net::InternetSessionFactory factory_{&client_, &ownBoards_};
    app::net::NetworkManager connection_{&factory_, nullptr};
};

TEST_F(InternetClubPrevSessionTest, PlayOrWatchLeadsToTheClubSelectInItsMode) {
    struct Case {
        int32_t roomRule;
        uint32_t slots;
        uint32_t screen;
    };
    const Case cases[] = {
        {1, PrevSlot(TwoButtonPopup::kSlotDecide), ClubPrev::kClubSelectMenuId},
        {6, PrevSlot(TwoButtonPopup::kSlotRight) | PrevSlot(TwoButtonPopup::kSlotDecide),
         ClubPrev::kSpectateSelectMenuId},
    };
    for (const Case& c : cases) {
        ClubPrev* screen = AskAndAnswer(c.roomRule, c.slots);
        EXPECT_EQ(screen->GetState(), PrevState::kLeaving);
        Finish(screen);
        EXPECT_EQ(RequestedScreen(), c.screen) << "rule " << c.roomRule;
        Close(screen);
        MainMenuSeq::PopHistory();
    }
}

TEST_F(InternetClubPrevSessionTest, ClosingTheQuestionWithoutAChoiceStaysAndOtherPanelsNeverAsk) {
    ClubPrev* screen = AskAndAnswer(1, PrevSlot(TwoButtonPopup::kSlotCancel));
    EXPECT_EQ(screen->GetState(), PrevState::kSelection);
    EXPECT_EQ(screen->GetCursor(), 0);
    Close(screen);
    for (const int32_t rule : {3, 4, 2, 5, 8}) {
        ClubPrev* other = OpenAt(rule);
        other->Step(PrevSlot(action::kAdvance));
        other->Step(0);
        EXPECT_EQ(other->GetState(), PrevState::kLeaving) << "rule " << rule;
        EXPECT_EQ(other->GetPlayOrWatch(), nullptr);
        Close(other);
    }
}

}  // namespace
}  // namespace app::ui
