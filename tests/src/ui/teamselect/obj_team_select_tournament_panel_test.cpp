#include "src/ui/teamselect/obj_team_select_tournament_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/game/game_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/teamselect/obj_team_select_player_plate.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::teamselect {
namespace {

using TournamentState = ObjTeamSelectTournamentPanel::State;
using EntrantState = ObjTeamSelectPlayerPlate::State;

// The tournament panel and its eight plates without their layout (every animation ends at once).
class ObjTeamSelectTournamentPanelTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
    }
    void Make(uint8_t entrants, uint8_t computers) {
        panel_ = static_cast<ObjTeamSelectTournamentPanel*>(ObjTeamSelectTournamentPanel::Create(&heap_));
        TournamentPanelSetupDesc desc;
        desc.entrants = entrants;
        desc.computers = computers;
        panel_->Configure(desc);
        game_->AddGameObject(panel_);
        panel_->Open();
        Steps(6);
        ASSERT_EQ(panel_->GetState(), TournamentState::kChoosing);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            panel_->Step();
            for (uint32_t p = 0; p < 8; ++p) {
                if (ObjTeamSelectPlayerPlate* plate = panel_->GetPlate(p)) plate->Step();
            }
        }
    }
    ObjTeamSelectTournamentPanel* panel_ = nullptr;
};

TEST_F(ObjTeamSelectTournamentPanelTest, FourEntrantsOfWhichTwoComputersTakeTwoTurns) {
    Make(4, 2);
    const char* labels[8] = {"player_num00", "player_num01", "com_num00", "com_num01", "", "", "", ""};
    for (uint32_t p = 0; p < 8; ++p) EXPECT_EQ(std::string(panel_->GetPlate(p)->GetLabelKey()), labels[p]) << p;
    EXPECT_EQ(panel_->GetChooser(), 0);
    panel_->Decide(0);
    Steps(4);
    EXPECT_EQ(panel_->GetChooser(), 1);
    EXPECT_EQ(panel_->GetState(), TournamentState::kChoosing);
    EXPECT_EQ(panel_->GetPlate(0)->GetState(), EntrantState::kDecided);
    panel_->Decide(1);
    Steps(4);
    EXPECT_EQ(panel_->GetState(), TournamentState::kAllDecided);
    EXPECT_TRUE(panel_->IsSettled());
    // A withdrawal now clears the decision but the panel only settles again once it has closed.
    panel_->Undecide(1, 0);
    Steps(3);
    EXPECT_TRUE(panel_->IsUndecided(1));
    EXPECT_FALSE(panel_->IsSettled());
    panel_->Close();
    Steps(4);
    EXPECT_EQ(panel_->GetState(), TournamentState::kClosed);
    EXPECT_TRUE(panel_->IsSettled());
}

TEST_F(ObjTeamSelectTournamentPanelTest, WithdrawingMovesTheTurnBackButNeverBelowTheFirst) {
    Make(3, 1);
    panel_->Decide(0);
    Steps(4);
    ASSERT_EQ(panel_->GetChooser(), 1);
    panel_->Undecide(0, 5);
    Steps(4);
    EXPECT_EQ(panel_->GetChooser(), 0);
    EXPECT_EQ(panel_->GetPlate(0)->GetState(), EntrantState::kShown) << "the first entrant's mark goes";
    EXPECT_EQ(panel_->GetCurrentTeam(), 5);
    panel_->Decide(0);
    Steps(4);
    panel_->Undecide(0, 2);
    Steps(4);
    EXPECT_EQ(panel_->GetChooser(), 0);
    panel_->Undecide(0, 7);
    Steps(2);
    EXPECT_EQ(panel_->GetCurrentTeam(), 2) << "an entrant not decided has nothing to withdraw";
}

TEST_F(ObjTeamSelectTournamentPanelTest, OnePersonsDecisionEndsTheChoice) {
    Make(2, 1);
    panel_->Decide(0);
    Steps(4);
    EXPECT_EQ(panel_->GetState(), TournamentState::kAllDecided);
}

}  // namespace
}  // namespace app::ui::teamselect
