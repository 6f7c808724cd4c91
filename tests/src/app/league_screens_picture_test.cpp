// The league select and the league screen drawn with the game's layouts over the menu
// background. Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LeagueScreensPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/internet_matching_task.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league_select.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using LeagueSelect = app::ui::ObjInternetPuzzleLeagueSelect;
using League = app::ui::ObjInternetPuzzleLeague;

class LeagueScreensPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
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
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
        OnlineMenuState::Reset();
        GameState::Reset();
    }
};

// A later visit (the explanation seen), the cursor moved right twice from the puzzle league:
// the four-block league's panel lit and its explanation below.
TEST_F(LeagueScreensPicture, TheLeagueSelectWithTheCursorOnTheFourBlockLeague) {
    GetPrimarySaveProfile()[4 * LeagueSelect::kExplainedProfileWord] |= LeagueSelect::kExplainedProfileBit;
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<LeagueSelect*>(LeagueSelect::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), LeagueSelect::State::kSelection);
    screen->Step(1u << action::kRight);
    Frames(10);
    screen->Step(1u << action::kRight);
    Frames(20);
    ASSERT_EQ(screen->GetLeague(), 2);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_select"), "");
}

// The league's quick match of a player whose next win may move them up a class: the waiting
// window with the class-up tip and its speaker, while the search runs.
TEST_F(LeagueScreensPicture, TheLeagueSearchTellsAPlayerNearAClassUp) {
    platform::online::OnlineHub hub;
    platform::online::OnlineClient client(&hub, 1);
    ASSERT_TRUE(hub.SignIn(1, "player"));
    app::net::NetworkResult result(1, nullptr);
    app::net::MatchingInet_Win matching(&client);
    matching.SetResult(&result);
    app::net::LeagueBlock block{};
    app::net::InitLeagueBlock(block);
    app::net::LeagueRecord& record = block.records[app::net::GetMatchLeagueRuleIndex()];
    record.bytes[app::net::league::kClass] = 1;
    record.SetU16(app::net::league::kClassWins, 3);
    app::net::StoreLeagueBlock(block);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<app::ui::InternetMatchingTask*>(app::ui::InternetMatchingTask::Create(&heap_));
    screen->SetMatching(&matching);
    Add(screen);
    // The hub is never stepped: the search is under way for as long as the picture needs.
    Frames(30);
    ASSERT_EQ(screen->GetTip(), app::ui::InternetMatchingTask::kClassUpTip);
    ASSERT_EQ(screen->GetState(), app::ui::InternetMatchingTask::State::kWaiting);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_matching_class_up_tip"), "");
}

// The blob league of a rated player: the card with the name, the rating and the league's
// note, the search button lit.
TEST_F(LeagueScreensPicture, TheBlobLeagueScreenShowsThePlayersCard) {
    const std::u16string name = u"Seven";
    std::copy(name.begin(), name.end(), GameState::Get().slots[0].name);
    app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    block.records[1].SetRating(1820);
    block.records[1].bytes[app::net::league::kValid] = 1;
    app::net::StoreLeagueBlock(block);
    OnlineMenuState::SetRatingMode(1);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<League*>(League::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), League::State::kSelection);
    ASSERT_EQ(screen->GetShownRate(), "1820");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_screen"), "");
}

// The puzzle league's settings opened from its button, the swap rule switched off and the
// cursor moved down to the distance filter.
TEST_F(LeagueScreensPicture, ThePuzzleLeagueSettingsWindow) {
    OnlineMenuState::SetRatingMode(0);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<League*>(League::Create(&heap_));
    Add(screen);
    Frames(40);
    ASSERT_EQ(screen->GetState(), League::State::kSelection);
    screen->Step(1u << action::kUp);
    Frames(10);
    screen->Step(1u << action::kAdvance);
    Frames(20);
    ASSERT_EQ(screen->GetState(), League::State::kSettings);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kDown);
    screen->Step(1u << action::kLeft);
    for (int i = 0; i < 3; ++i) screen->Step(1u << action::kDown);
    Frames(10);
    ASSERT_EQ(screen->GetSettingsRow(), app::ui::LeagueRuleSelection::kFilterRow);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_settings"), "");
}

}  // namespace
