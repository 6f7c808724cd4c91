#include "src/overlay/adventure/adventure_stage_teams.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/param/adventure_common_param.h"
#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_stage_start.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::adventure {
namespace {

namespace teamselect = app::ui::teamselect;

constexpr int32_t kChapter = 3;
constexpr int32_t kStageNo = 4;
constexpr int32_t kStageType = 0;

class StageTeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        GameState::TeamTable table = *GetTeamDataTable();
        teamselect::ResetTeamTable(table);
        SetTeamDataTable(&table);
        common_ = std::make_unique<rfl::AdventureCommonParam>();
        book_ = {common_.get(), &session_, progress_};
        SetCurrentStage(book_, kChapter, kStageNo, kStageType);
    }

    // The stage's row: the player's side with character 25 in its dark form and a counting and
    // a not counting card; the computer's side with its own skill levels.
    rfl::AdventureAbilityBattleParam& MakeRow() {
        rfl::AdventureAbilityBattleParam& row = common_->abilityBattleParam[5];
        row.chapterNo = kChapter;
        row.stageNo = kStageNo;
        row.stageType = kStageType;
        for (uint32_t side = 0; side < 2; ++side) {
            rfl::AdventureAbilityBattleTeamData& team = row.teamData[side];
            const int8_t first = side == 0 ? 25 : 7;
            team.charaId[0] = first;
            team.charaId[1] = static_cast<int8_t>(first + 1);
            team.charaId[2] = -1;
            team.useDarkChr25[0] = true;
            team.useDarkChr25[1] = true;  // not character 25: no dark form
            for (uint32_t m = 0; m < 3; ++m) {
                team.charaAbility[m].skillType = static_cast<int32_t>(10 + m);
                team.charaAbility[m].skillLevel = 2;
                team.charaAbility[m].voiceIndex = static_cast<uint8_t>(m);
            }
            team.hp = static_cast<uint16_t>(500 + side);
            team.rec = 9;
            team.skillStyle = static_cast<int8_t>(side);
            team.itemCard[0].category = 2;
            team.itemCard[0].level = 3;
            team.itemCard[0].baseValue = 40;
            team.itemCard[0].maxLevel = true;
            team.itemCard[0].itemSkillDatas[1] = {12, 1.5f};
            team.itemCard[1].category = 2;
            team.itemCard[1].level = 16;  // past the card levels
        }
        return row;
    }

    static const TeamData& Record(uint32_t index) { return GetTeamDataTable()->skillBattleTeams[index]; }

    std::unique_ptr<rfl::AdventureCommonParam> common_;
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST_F(StageTeamsTest, TheStagesRowBuildsBothTeamsIntoTheStoryRecords) {
    MakeRow();
    GetPrimarySaveMain()->characterProgress[25].level = 3;
    SetupSkillBattleTeams(book_);
    const TeamData& player = Record(teamselect::kAdventurePlayerRecord);
    const TeamData& computer = Record(teamselect::kAdventureOpponentRecord);
    EXPECT_EQ(player.heads[0].characterId, 25);
    EXPECT_EQ(player.heads[0].flags, 1) << "character 25 in its dark form";
    EXPECT_EQ(player.heads[1].flags, 0) << "only character 25 has a dark form";
    EXPECT_EQ(player.heads[2].characterId, teamselect::kNoCharacterId);
    EXPECT_EQ(player.heads[0].level, 3) << "the player's members play at their saved levels";
    EXPECT_EQ(computer.heads[0].characterId, 7);
    for (uint32_t m = 0; m < 3; ++m) {
        EXPECT_EQ(player.extras[m].style, 10 + m);
        EXPECT_EQ(player.extras[m].valueD, m) << "the voice index";
        EXPECT_EQ(computer.extras[m].valueA, 2) << "the computer's skill level is the row's";
    }
    EXPECT_EQ(player.extras[0].valueA, 0) << "the player's skill level is the one the player's level 4 gives";
    EXPECT_EQ(player.values[0], 500);
    EXPECT_EQ(computer.values[0], 501);
    EXPECT_EQ(player.values[4], 9);
    EXPECT_EQ(teamselect::StyleOf(player), 0);
    EXPECT_EQ(teamselect::StyleOf(computer), 1);
    EXPECT_GE(player.teamLevel, 1);

    const ItemCardData& counting = player.itemCards[0];
    EXPECT_EQ(counting.categoryType, 2);
    EXPECT_EQ(counting.level, 3);
    EXPECT_EQ(counting.baseValue, 40);
    EXPECT_EQ(counting.bonusFlag, 1);
    EXPECT_EQ(counting.skills[1].skillType, 12);
    EXPECT_EQ(counting.skills[1].value, 1.5f);
    EXPECT_NE(counting.cardId, ItemCardData::kNoCard) << "a counting card stands in the team";
    EXPECT_EQ(player.itemCards[1].cardId, ItemCardData::kNoCard) << "a card past the levels counts for nothing";
    EXPECT_EQ(player.itemCards[2].cardId, ItemCardData::kNoCard);
}

TEST_F(StageTeamsTest, AStageWithoutARowLeavesTheRecordsAsTheyWere) {
    GameState::TeamTable table = *GetTeamDataTable();
    table.skillBattleTeams[teamselect::kAdventurePlayerRecord].heads[0].characterId = 4;
    SetTeamDataTable(&table);
    rfl::AdventureAbilityBattleParam& row = MakeRow();
    row.stageType = 2;  // another stage's row
    SetupSkillBattleTeams(book_);
    EXPECT_EQ(Record(teamselect::kAdventurePlayerRecord).heads[0].characterId, 4);
    book_.common = nullptr;
    SetupSkillBattleTeams(book_);
    EXPECT_EQ(Record(teamselect::kAdventurePlayerRecord).heads[0].characterId, 4);
}

TEST_F(StageTeamsTest, ASkillBattleStageShowsItsTeamsInTheTeamSelect) {
    MakeRow();
    AdventureStage stage{};
    stage.gameKind = 5;
    EXPECT_EQ(SetupStageMatch(book_, &stage), 9u);
    EXPECT_EQ(Record(teamselect::kAdventurePlayerRecord).heads[0].characterId, 25);
    EXPECT_EQ(Record(teamselect::kAdventureOpponentRecord).heads[0].characterId, 7);
}

}  // namespace
}  // namespace app::adventure
