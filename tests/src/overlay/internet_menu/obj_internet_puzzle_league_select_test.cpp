#include "src/overlay/internet_menu/obj_internet_puzzle_league_select.h"

#include <gtest/gtest.h>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/league_registration.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using LeagueSelect = ObjInternetPuzzleLeagueSelect;
using SelectState = LeagueSelect::State;
constexpr uint32_t SelectSlot(uint32_t slot) { return 1u << slot; }

class LeagueSelectTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        MarkExplained(true);
        RegisterLeagueScreens();
    }
    void TearDown() override {
        (void)MainMenuSeq::SetScreenCreator(LeagueSelect::kMenuId, nullptr);
        (void)MainMenuSeq::SetScreenCreator(LeagueSelect::kLeagueMenuId, nullptr);
        MenuSequenceWorld::TearDown();
    }
    static uint8_t& ProfileFlags() { return GetPrimarySaveProfile()[4 * LeagueSelect::kExplainedProfileWord]; }
    static void MarkExplained(bool seen) {
        ProfileFlags() = static_cast<uint8_t>(seen ? ProfileFlags() | LeagueSelect::kExplainedProfileBit
                                                   : ProfileFlags() & ~LeagueSelect::kExplainedProfileBit);
    }
    LeagueSelect* Open(int32_t ratingMode = 13) {
        OnlineMenuState::SetRatingMode(ratingMode);
        auto* screen = static_cast<LeagueSelect*>(LeagueSelect::Create(&heap_));
        game_->AddGameObject(screen);
        screen->Step(0);
        return screen;
    }
    // Plays the press and the leaving out (no layout: each ends at once).
    static void Finish(LeagueSelect* screen) {
        for (int frame = 0; frame < 4 && screen->GetState() != SelectState::kIdle; ++frame) screen->Step(0);
    }
};

TEST_F(LeagueSelectTest, OnlyTheLeagueSearchFlagsChooseTheStartingLeague) {
    const int32_t modes[] = {13, 14, 15, 16, 0, 2, 3, 12, 17, -1};
    const int32_t leagues[] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < std::size(modes); ++i) {
        EXPECT_EQ(LeagueSelect::LeagueForRatingMode(modes[i]), leagues[i]) << modes[i];
    }
    LeagueSelect* screen = Open(15);
    EXPECT_EQ(screen->GetState(), SelectState::kSelection);
    EXPECT_EQ(screen->GetLeague(), 2);
    EXPECT_EQ(screen->GetNoteLeague(), 2);
    EXPECT_STREQ(screen->GetPanelAnimation(2), "loop_on");
    EXPECT_STREQ(screen->GetPanelAnimation(0), "loop_off");
}

TEST_F(LeagueSelectTest, LeftAndRightGoRoundTheRingAndUpAndDownDoNothing) {
    struct Case {
        int32_t ratingMode;
        uint32_t slot;
        int32_t to;
    };
    const Case cases[] = {{13, action::kLeft, 3},  {16, action::kRight, 0}, {13, action::kRight, 1},
                          {15, action::kLeft, 1},  {14, action::kUp, 1},    {14, action::kDown, 1}};
    for (const Case& c : cases) {
        LeagueSelect* screen = Open(c.ratingMode);
        const int32_t from = screen->GetLeague();
        screen->Step(SelectSlot(c.slot));
        EXPECT_EQ(screen->GetLeague(), c.to) << c.ratingMode << " by slot " << c.slot;
        EXPECT_EQ(screen->GetNoteLeague(), c.to);
        if (c.to != from) {
            EXPECT_STREQ(screen->GetPanelAnimation(c.to), "on");
            EXPECT_STREQ(screen->GetPanelAnimation(from), "off");
            EXPECT_EQ(screen->GetSounds().cursor, 1u);
            screen->Step(0);
            EXPECT_STREQ(screen->GetPanelAnimation(c.to), "loop_on");
            EXPECT_STREQ(screen->GetPanelAnimation(from), "loop_off");
        } else {
            EXPECT_EQ(screen->GetSounds().cursor, 0u);
        }
        Close(screen);
    }
}

TEST_F(LeagueSelectTest, DecidingStoresTheLeagueAndOpensTheLeagueScreen) {
    for (int32_t league = 0; league < LeagueSelect::kLeagueCount; ++league) {
        GetGameState()->leagueKind = LeagueSelect::kNoLeague;
        LeagueSelect* screen = Open(13 + league);
        screen->Step(SelectSlot(action::kAdvance));
        EXPECT_EQ(screen->GetState(), SelectState::kPressing);
        EXPECT_STREQ(screen->GetPanelAnimation(league), "press");
        EXPECT_EQ(screen->GetSounds().decide, 1u);
        screen->Step(0);
        EXPECT_EQ(screen->GetLeaving(), LeagueSelect::Leaving::kDecided);
        EXPECT_EQ(GetGameState()->leagueKind, league);
        EXPECT_EQ(OnlineMenuState::GetRatingMode(), league);
        EXPECT_STREQ(screen->GetPanelAnimation(league), "out_on");
        Finish(screen);
        EXPECT_EQ(RequestedScreen(), LeagueSelect::kLeagueMenuId) << league;
        Close(screen);
        MainMenuSeq::PopHistory();
    }
    // The stored league is 0 to 3, which names no league search flag: the next visit starts
    // on the puzzle league.
    OnlineMenuState::SetRatingMode(2);
    auto* again = static_cast<LeagueSelect*>(LeagueSelect::Create(&heap_));
    game_->AddGameObject(again);
    EXPECT_EQ(again->GetLeague(), 0);
}

TEST_F(LeagueSelectTest, BackClearsTheLeagueFromTheMatchSettings) {
    GetGameState()->leagueKind = 2;
    LeagueSelect* screen = Open(14);
    screen->Step(SelectSlot(action::kBack));
    EXPECT_EQ(screen->GetState(), SelectState::kLeaving);
    EXPECT_EQ(screen->GetLeaving(), LeagueSelect::Leaving::kCancelled);
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    EXPECT_STREQ(screen->GetPanelAnimation(1), "out_on");
    EXPECT_STREQ(screen->GetPanelAnimation(3), "out_off");
    screen->Step(SelectSlot(action::kBack));
    EXPECT_EQ(screen->GetSounds().cancel, 1u) << "a second back while leaving changes nothing";
    Finish(screen);
    EXPECT_EQ(GetGameState()->leagueKind, LeagueSelect::kNoLeague);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

TEST_F(LeagueSelectTest, TheExplanationOpensOnceAndItsMarkSurvivesACancelledVisit) {
    MarkExplained(false);
    LeagueSelect* first = Open();
    EXPECT_EQ(first->GetState(), SelectState::kExplaining);
    ASSERT_NE(first->GetExplanation(), nullptr);
    EXPECT_NE(ProfileFlags() & LeagueSelect::kExplainedProfileBit, 0) << "marked as soon as it opens";
    first->Step(SelectSlot(action::kAdvance));
    EXPECT_EQ(first->GetSounds().decide, 0u) << "the panels take no keys under the explanation";
    first->GetExplanation()->Kill();
    game_->RemoveKilledObjects();
    first->Step(0);
    EXPECT_EQ(first->GetState(), SelectState::kSelection);
    first->Step(SelectSlot(action::kBack));
    Finish(first);
    Close(first);

    LeagueSelect* second = Open();
    EXPECT_EQ(second->GetState(), SelectState::kSelection);
    EXPECT_EQ(second->GetExplanation(), nullptr);
}

}  // namespace
}  // namespace app::ui
