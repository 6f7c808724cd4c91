#include "src/ui/teamselect/obj_team_select_boss_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/game_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/teamselect/obj_team_select_online_player_plate.h"
#include "src/ui/teamselect/team_setup.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::teamselect {
namespace {

using BossState = ObjTeamSelectBossPanel::State;
using PlateState = ObjTeamSelectOnlinePlayerPlate::State;

// The boss-battle panel and its plates without their layout (every animation ends at once).
class ObjTeamSelectBossPanelTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
    }
    void Make(uint8_t own, uint8_t humans) {
        panel_ = static_cast<ObjTeamSelectBossPanel*>(ObjTeamSelectBossPanel::Create(&heap_));
        BossPanelSetupDesc desc;
        desc.ownPlayer = own;
        desc.humanCount = humans;
        desc.ownTeam = 1;
        panel_->Configure(desc);
        game_->AddGameObject(panel_);
    }
    // One step of the panel and of each of its plates.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            panel_->Step();
            for (uint32_t slot = 0; slot < 3; ++slot) {
                if (ObjTeamSelectOnlinePlayerPlate* plate = panel_->GetPlate(slot)) plate->Step();
            }
        }
    }
    void OpenToShown() {
        panel_->Open();
        for (int i = 0; i < 8 && panel_->GetState() != BossState::kShown; ++i) Steps(1);
        ASSERT_EQ(panel_->GetState(), BossState::kShown);
    }
    static void Arrive(uint32_t player) {
        GameState::TeamTable table = *GetTeamDataTable();
        TeamData team;
        ASSERT_TRUE(ConvertSavedTeam(2, &team));
        ReceivedOf(team) = 1;
        table.teams[player] = team;
        SetTeamDataTable(&table);
    }
    ObjTeamSelectBossPanel* panel_ = nullptr;
};

TEST_F(ObjTeamSelectBossPanelTest, ThePlatesHoldTheOtherPlayersInOrderAndComputersNeverShow) {
    struct Case {
        uint8_t own;
        uint8_t humans;
        std::vector<uint8_t> players;
        std::vector<bool> computers;
    };
    const Case cases[] = {
        {2, 4, {0, 1, 3}, {false, false, false}},
        {0, 2, {1, 2, 3}, {false, true, true}},
    };
    for (const Case& c : cases) {
        Make(c.own, c.humans);
        for (uint32_t slot = 0; slot < 3; ++slot) {
            const ObjTeamSelectOnlinePlayerPlate* plate = panel_->GetPlate(slot);
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->GetPlayer(), c.players[slot]) << "own " << int{c.own} << " slot " << slot;
            EXPECT_EQ(plate->IsComputer(), c.computers[slot]);
        }
        OpenToShown();
        Steps(4);
        for (uint32_t slot = 0; slot < 3; ++slot) {
            const ObjTeamSelectOnlinePlayerPlate* plate = panel_->GetPlate(slot);
            EXPECT_EQ(plate->GetState(), c.computers[slot] ? PlateState::kHidden : PlateState::kShown);
            EXPECT_TRUE(plate->IsVoiceFinished()) << "no voice played yet";
        }
        EXPECT_TRUE(panel_->IsSettled());
        panel_->KillWithPlates();
        game_->RemoveKilledObjects();
    }
}

TEST_F(ObjTeamSelectBossPanelTest, ARedrawOfAnotherPlayerWaitsForShownAndTheLoadingGoesOnce) {
    Make(0, 4);
    panel_->SetTeam(1, 3);
    ObjTeamSelectOnlinePlayerPlate* second = panel_->FindPlate(1);
    ASSERT_NE(second, nullptr);
    OpenToShown();
    Steps(3);
    EXPECT_TRUE(second->IsLoadingShown()) << "player 1's team has not come yet";
    const uint32_t draws = second->GetDrawCount();
    EXPECT_GE(draws, 2u) << "the pending redraw was carried out once the panel showed";
    Arrive(1);
    panel_->SetTeam(1, 3);
    Steps(2);
    EXPECT_FALSE(second->IsLoadingShown());
    EXPECT_EQ(second->GetLoadingOutCount(), 1u);
    panel_->SetTeam(1, 3);
    Steps(2);
    EXPECT_EQ(second->GetLoadingOutCount(), 1u) << "later redraws leave the loading layers alone";
}

TEST_F(ObjTeamSelectBossPanelTest, AnotherPlayersDecisionMarksItsPlateWhileThePanelStaysShown) {
    Make(0, 4);
    OpenToShown();
    panel_->Decide(3);
    Steps(4);
    EXPECT_EQ(panel_->FindPlate(3)->GetState(), PlateState::kDecided);
    EXPECT_EQ(panel_->GetState(), BossState::kShown);
    EXPECT_FALSE(panel_->IsUndecided(3));
    EXPECT_TRUE(panel_->IsUndecided(0));
    panel_->Decide(0);
    Steps(3);
    EXPECT_EQ(panel_->GetState(), BossState::kDecided);
    panel_->Undecide(3, 0);
    Steps(3);
    EXPECT_EQ(panel_->FindPlate(3)->GetState(), PlateState::kShown);
    panel_->Decide(9);
    EXPECT_EQ(panel_->GetDecidedPlayers(), 0x1) << "players past the four change nothing";
}

}  // namespace
}  // namespace app::ui::teamselect
