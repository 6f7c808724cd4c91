#include "src/overlay/mydata/mydata_top.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_radio_manager.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/rich_presence.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using State = MydataMenuTask::State;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }

constexpr int32_t kPlayer = 0;
constexpr int32_t kTeam = 1;
constexpr int32_t kShop = 2;
constexpr int32_t kGallery = 3;
constexpr int32_t kRecords = 4;
constexpr int32_t kOptions = 5;

class MydataTopTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        MydataMenuTask::ResetRememberedCursor();
        MydataMenuTask::FirstEntry() = 1;
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        MydataMenuTask::ResetRememberedCursor();
        MydataMenuTask::FirstEntry() = 1;
        net::NetworkRadioManager::ReleaseAll();
        MydataMenuTask::SetBroadcastManagerHeld(false);
        UiGameWorld::TearDown();
    }
    // The menu as the sequence adds it; without its layout every animation ends at once, so
    // the first frame settles the entry.
    MydataMenuTask* Open() {
        auto* menu = static_cast<MydataMenuTask*>(MydataMenuTask::Create(&heap_));
        game_->AddGameObject(menu);
        return menu;
    }
    static void Settle(MydataMenuTask* menu) {
        menu->Step(0);
        ASSERT_EQ(menu->GetState(), State::kSelection);
    }
    static void Frames(MydataMenuTask* menu, int count) {
        for (int i = 0; i < count; ++i) menu->Step(0);
    }
    // The screen the menu asked the sequence for (the sequence's first screen closes, then
    // the request is made).
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    MainMenuSeq* sequence_ = nullptr;
};

struct MoveCase {
    int32_t from;
    uint32_t slot;
    int32_t to;
};

class MydataTopMoveTest : public MydataTopTest, public ::testing::WithParamInterface<MoveCase> {};

// Two rows of three wrapping round both ways.
TEST_P(MydataTopMoveTest, ArrowsFollowThePanelGrid) {
    MydataMenuTask::RememberedCursor() = GetParam().from;
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Step(Slot(GetParam().slot));
    EXPECT_EQ(menu->GetCursor(), GetParam().to);
    EXPECT_STREQ(menu->GetPanelAnimation(GetParam().to), "on");
    EXPECT_STREQ(menu->GetPanelAnimation(GetParam().from), "off");
    EXPECT_EQ(menu->GetHelpPanel(), GetParam().to);
    EXPECT_EQ(menu->GetSounds().cursor, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, MydataTopMoveTest,
    ::testing::Values(MoveCase{kShop, action::kRight, kPlayer}, MoveCase{kPlayer, action::kUp, kGallery},
                      MoveCase{kPlayer, action::kLeft, kShop}, MoveCase{kPlayer, action::kRight, kTeam},
                      MoveCase{kTeam, action::kDown, kRecords}, MoveCase{kRecords, action::kUp, kTeam},
                      MoveCase{kGallery, action::kLeft, kOptions}, MoveCase{kOptions, action::kRight, kGallery},
                      MoveCase{kOptions, action::kDown, kShop}));

TEST_F(MydataTopTest, TheFirstVisitOpensOnTheFirstPanel) {
    MydataMenuTask* menu = Open();
    EXPECT_EQ(menu->GetTransition(), MydataMenuTask::Transition::kFirstEntry);
    EXPECT_STREQ(menu->GetPanelAnimation(kPlayer), "in_on");
    EXPECT_STREQ(menu->GetPanelAnimation(kShop), "in_off");
    Settle(menu);
    EXPECT_STREQ(menu->GetPanelAnimation(kPlayer), "loop_on");
    EXPECT_STREQ(menu->GetPanelAnimation(kOptions), "loop_off");
    EXPECT_EQ(menu->GetHelpPanel(), kPlayer);
}

// Friends see where the player is while the player-data area is open.
TEST_F(MydataTopTest, OpeningTheMenuPublishesThePlayerDataPresence) {
    RichPresence::GetInstance().SetActivity(0);
    (void)Open();
    EXPECT_EQ(RichPresence::GetInstance().GetActivity(), MydataMenuTask::kPresenceActivity);
    EXPECT_TRUE(RichPresence::GetInstance().IsPublished());
}

// Coming back from the shop shows the return on the shop's panel with its help text.
TEST_F(MydataTopTest, ComingBackFromAScreenReturnsToItsPanel) {
    OutgameContext::Current().galleryTabIndex = 2;
    MydataMenuTask* first = Open();
    EXPECT_EQ(OutgameContext::Current().galleryTabIndex, 0) << "the first entry forgets the gallery's tab";
    OutgameContext::Current().galleryTabIndex = 2;
    Settle(first);
    first->Step(Slot(action::kLeft));
    first->Step(Slot(action::kAdvance));
    Frames(first, 3);
    ASSERT_EQ(RequestedScreen(), MydataMenuTask::GetPanel(kShop).menuId);
    first->Kill();

    MydataMenuTask* back = Open();
    EXPECT_EQ(back->GetTransition(), MydataMenuTask::Transition::kReturn);
    EXPECT_EQ(OutgameContext::Current().galleryTabIndex, 2) << "a return keeps it";
    OutgameContext::Current().galleryTabIndex = 0;
    EXPECT_STREQ(back->GetPanelAnimation(kShop), "back_in_on");
    EXPECT_STREQ(back->GetPanelAnimation(kPlayer), "back_in_off");
    EXPECT_EQ(back->GetHelpPanel(), kShop);
    Settle(back);
    EXPECT_STREQ(back->GetPanelAnimation(kShop), "loop_on");
}

struct OpenCase {
    int32_t panel;
    uint32_t menuId;
};
class MydataTopOpenTest : public MydataTopTest, public ::testing::WithParamInterface<OpenCase> {};

// Decide presses the panel, the panels leave, and the sequence is asked for the screen.
TEST_P(MydataTopOpenTest, DecideOpensThePanelsScreen) {
    MydataMenuTask::RememberedCursor() = GetParam().panel;
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Step(Slot(action::kAdvance));
    EXPECT_EQ(menu->GetState(), State::kPressing);
    EXPECT_STREQ(menu->GetPanelAnimation(GetParam().panel), "press");
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kLeaving);
    EXPECT_STREQ(menu->GetPanelAnimation(GetParam().panel), "next_on");
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(RequestedScreen(), GetParam().menuId);
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), GetParam().panel);
    EXPECT_EQ(MydataMenuTask::FirstEntry(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MydataTopOpenTest,
                         ::testing::Values(OpenCase{kPlayer, 8}, OpenCase{kTeam, 9}, OpenCase{kShop, 10},
                                           OpenCase{kGallery, 13}, OpenCase{kRecords, 11}, OpenCase{kOptions, 12}));

// The gallery opened from its panel starts on its first tab; the other panels leave the tab
// the gallery was last on alone.
TEST_F(MydataTopTest, TheGalleryPanelOpensTheGalleryOnItsFirstTab) {
    constexpr int32_t kLastShownTab = 2;
    for (const auto& [panel, tabAfter] : {std::pair{kGallery, 0}, std::pair{kRecords, kLastShownTab}}) {
        MydataMenuTask::RememberedCursor() = panel;
        MydataMenuTask::FirstEntry() = 0;
        MydataMenuTask* menu = Open();
        Settle(menu);
        OutgameContext::Current().galleryTabIndex = kLastShownTab;
        menu->Step(Slot(action::kAdvance));
        Frames(menu, 3);
        ASSERT_EQ(menu->GetState(), State::kIdle) << panel;
        EXPECT_EQ(OutgameContext::Current().galleryTabIndex, tabAfter) << panel;
        menu->Kill();
        game_->RemoveKilledObjects();
    }
    OutgameContext::Current().galleryTabIndex = 0;
}

TEST_F(MydataTopTest, ASecondDecideDuringThePressIsIgnored) {
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Step(Slot(action::kAdvance));
    menu->Step(Slot(action::kAdvance) | Slot(action::kBack) | Slot(action::kRight));
    Frames(menu, 3);
    EXPECT_EQ(menu->GetSounds().decide, 1u);
    EXPECT_EQ(menu->GetSounds().cancel, 0u);
    EXPECT_EQ(menu->GetCursor(), kPlayer);
    EXPECT_EQ(RequestedScreen(), MydataMenuTask::GetPanel(kPlayer).menuId);
}

// Back leaves for the main menu; the next visit is a first entry on the first panel.
TEST_F(MydataTopTest, BackReturnsToTheMainMenuAndForgetsThePanel) {
    MainMenuSeq::RequestScreen(MydataMenuTask::kMenuId);
    ASSERT_EQ(RequestedScreen(), MydataMenuTask::kMenuId);
    MydataMenuTask::RememberedCursor() = kRecords;
    MydataMenuTask::FirstEntry() = 0;
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Step(Slot(action::kBack));
    EXPECT_EQ(menu->GetSounds().cancel, 1u);
    EXPECT_STREQ(menu->GetPanelAnimation(kRecords), "out_on");
    EXPECT_STREQ(menu->GetPanelAnimation(kPlayer), "out_off");
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), MydataMenuTask::kNoPanel);
    menu->Step(Slot(action::kAdvance));
    EXPECT_EQ(menu->GetSounds().decide, 0u);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), 0);
    EXPECT_EQ(MydataMenuTask::FirstEntry(), 1);
    EXPECT_EQ(RequestedScreen(), 1u) << "back on the main menu";
    EXPECT_EQ(sequence_->GetHistoryCount(), 1u);
}

TEST_F(MydataTopTest, ARememberedPanelOutOfRangeOpensOnTheFirst) {
    for (const int32_t remembered : {-1, 6, 1000}) {
        MydataMenuTask::RememberedCursor() = remembered;
        MydataMenuTask* menu = Open();
        EXPECT_EQ(menu->GetCursor(), kPlayer) << remembered;
        EXPECT_EQ(MydataMenuTask::RememberedCursor(), kPlayer) << remembered;
        menu->Kill();
        game_->RemoveKilledObjects();
    }
}

// The menu holds the player-data area's one reference on the broadcast manager: taken as it
// opens (with the saved replays' listing started), kept from screen to screen, never taken
// twice.
TEST_F(MydataTopTest, TheMenuHoldsTheBroadcastManagerFromScreenToScreen) {
    MydataMenuTask* menu = Open();
    net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);
    EXPECT_TRUE(MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_TRUE(manager->IsMenuOpen());
    EXPECT_TRUE(manager->IsBusy()) << "the saved replays are being listed";
    Settle(menu);
    menu->Step(Slot(action::kAdvance));
    Frames(menu, 3);
    ASSERT_EQ(RequestedScreen(), MydataMenuTask::GetPanel(kPlayer).menuId);
    EXPECT_FALSE(manager->IsMenuOpen());
    menu->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), manager) << "a screen of the area keeps the hold";
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);

    MydataMenuTask* back = Open();
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u) << "taken once per stay";
    back->Kill();
    game_->RemoveKilledObjects();

    // The online layer let the manager go meanwhile: the menu makes it again for its hold.
    net::NetworkRadioManager::ReleaseAll();
    back = Open();
    EXPECT_NE(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);
    EXPECT_TRUE(MydataMenuTask::IsBroadcastManagerHeld());
}

// The online layer may let every reference on the manager go at once. The area's hold went with
// that manager: dropping it later must not give back a reference of the manager's next user.
TEST_F(MydataTopTest, AHoldOnAManagerLetGoTakesNoReferenceOfALaterOne) {
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Kill();
    game_->RemoveKilledObjects();
    ASSERT_TRUE(MydataMenuTask::IsBroadcastManagerHeld());
    net::NetworkRadioManager::ReleaseAll();
    EXPECT_FALSE(MydataMenuTask::IsBroadcastManagerHeld()) << "no manager, no hold";

    net::NetworkRadioManager* later = net::NetworkRadioManager::Acquire();
    EXPECT_FALSE(MydataMenuTask::IsBroadcastManagerHeld()) << "the later manager is another user's";
    EXPECT_FALSE(MydataMenuTask::ReleaseHeldBroadcastManager());
    EXPECT_FALSE(MydataMenuTask::ReleaseBroadcastManagerOnError(true));
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), later);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);

    // Opened again, the menu takes a hold of its own on that manager.
    menu = Open();
    EXPECT_TRUE(MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 2u);
    EXPECT_TRUE(MydataMenuTask::ReleaseHeldBroadcastManager());
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), later);
    EXPECT_EQ(net::NetworkRadioManager::GetShareCount(), 1u);
}

// Back to the main menu waits for the manager's running request to end, then the hold goes
// with the menu.
TEST_F(MydataTopTest, BackWaitsForTheBroadcastManagerThenDropsTheHold) {
    std::vector<uint8_t> image(ExtSaveDataUtility::kImageSize, 0);
    ExtSaveDataUtility::InitImage(image.data(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::SetSaveBuffer(image.data(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::Create();
    ExtSaveDataUtility* saves = ExtSaveDataUtility::GetInstance();
    MainMenuSeq::RequestScreen(MydataMenuTask::kMenuId);
    ASSERT_EQ(RequestedScreen(), MydataMenuTask::kMenuId);
    MydataMenuTask* menu = Open();
    Settle(menu);
    net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsBusy()) << "the store is reading the replays' headers";

    menu->Step(Slot(action::kBack));
    Frames(menu, 5);
    EXPECT_TRUE(menu->IsWaitingForBroadcast());
    EXPECT_EQ(menu->GetState(), State::kLeaving) << "the panels' exit waits";
    for (int i = 0; i < 100 && saves->IsBusy(); ++i) saves->Update();
    Frames(menu, 2);
    EXPECT_FALSE(menu->IsWaitingForBroadcast());
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(RequestedScreen(), 1u) << "back on the main menu";
    EXPECT_NE(net::NetworkRadioManager::GetShared(), nullptr) << "held until the menu goes";
    menu->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_FALSE(MydataMenuTask::IsBroadcastManagerHeld());
    ExtSaveDataUtility::Destroy();
    ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
}

// The menus made afresh (after the title, a match or a scene) are outside the player-data
// area: its hold goes, the panel to come back to stays.
TEST_F(MydataTopTest, AFreshMenuSequenceEndsTheHoldAndKeepsThePanel) {
    RegisterPlayerDataScreens();
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Kill();
    game_->RemoveKilledObjects();
    MydataMenuTask::RememberedCursor() = kShop;
    ASSERT_TRUE(MydataMenuTask::IsBroadcastManagerHeld());
    TaskBase::Kill(sequence_);
    sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
    sequence_->Update();
    EXPECT_FALSE(MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), kShop);
}

// An error report drops the hold and what the area remembers; without one (and unforced) the
// release does nothing.
TEST_F(MydataTopTest, TheReleaseOnErrorDropsTheHoldAndTheRememberedPlaces) {
    MydataMenuTask* menu = Open();
    Settle(menu);
    menu->Kill();
    game_->RemoveKilledObjects();
    MydataMenuTask::RememberedCursor() = kRecords;
    MydataMenuTask::FirstEntry() = 0;
    OutgameContext::Current().galleryTabIndex = 2;
    EXPECT_FALSE(MydataMenuTask::ReleaseBroadcastManagerOnError(false)) << "no error is pending";
    EXPECT_NE(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), kRecords);

    EXPECT_TRUE(MydataMenuTask::ReleaseBroadcastManagerOnError(true));
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_FALSE(MydataMenuTask::IsBroadcastManagerHeld());
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), 0);
    EXPECT_EQ(MydataMenuTask::FirstEntry(), 1);
    EXPECT_EQ(OutgameContext::Current().galleryTabIndex, 0);
    EXPECT_FALSE(MydataMenuTask::ReleaseBroadcastManagerOnError(true)) << "nothing is held any more";
}

}  // namespace
}  // namespace app::ui
