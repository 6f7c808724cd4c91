// The status panel: the team's statistics with its cards, and the preview of a member being
// chosen with its differences shown as gains and losses.
#include "src/ui/teamsetting/obj_status_tab.h"

#include <gtest/gtest.h>

#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;

class ObjStatusTabTest : public ::testing::Test {
protected:
    ObjStatusTabTest() : work_({&store_.record, &CountingTeamStore::Count}), panel_(work_, view_) {}

    // An attack card of base 40 in card slot 0 of team 0.
    void PutAttackCard() {
        ItemCardData& card = store_.record.itemCards[2];
        card.cardId = 2;
        card.categoryType = 3;
        card.baseValue = 40;
        store_.record.savedTeams[0].cardIds[0] = 2;
        work_.Load(0);
    }

    CountingTeamStore store_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    ObjStatusTab panel_;
};

TEST_F(ObjStatusTabTest, ACardAddsItsStatisticToTheTeam) {
    panel_.Recompute();
    const Ability::TeamStats without = panel_.GetStatistics();
    PutAttackCard();
    panel_.Recompute();
    EXPECT_EQ(panel_.GetStatistics()[Ability::kStatAtk], without[Ability::kStatAtk] + 40);
    EXPECT_EQ(panel_.GetStatistics()[Ability::kStatHp], without[Ability::kStatHp]);
    EXPECT_EQ(view_.texts["sysf_attack_number"], std::to_string(without[Ability::kStatAtk] + 40));
    EXPECT_EQ(view_.crops["status_panel/rpl_status_character_1"], 6);
    EXPECT_FALSE(view_.Shown("status_panel/sysf_status_up_3"));
}

// The preview is measured against the team as it stands; its differences show with their
// sign, and go once the team is taken again.
TEST_F(ObjStatusTabTest, APreviewShowsWhatTheChoiceWouldChange) {
    PutAttackCard();
    panel_.Recompute();
    const Ability::TeamStats current = panel_.GetStatistics();
    panel_.PreviewMember(1, 3);
    EXPECT_EQ(panel_.GetDifferences(), (Ability::TeamStats{})) << "the member's own character changes nothing";
    for (uint32_t k = 1; k <= 5; ++k) {
        EXPECT_FALSE(view_.Shown("status_panel/sysf_status_up_" + std::to_string(k)));
        EXPECT_FALSE(view_.Shown("status_panel/sysf_status_down_" + std::to_string(k)));
    }
    SavedSkillBattleTeam record = work_.GetRecord();
    record.cardIds[0] = 0xFFFF;
    work_.SetRecord(record, false);
    panel_.PreviewMember(1, 3);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], -40);
    EXPECT_TRUE(view_.Shown("status_panel/sysf_status_down_3"));
    EXPECT_EQ(view_.texts["sysf_status_down_3"], "-40");
    EXPECT_EQ(view_.texts["sysf_attack_number"], std::to_string(current[Ability::kStatAtk] - 40));
    EXPECT_EQ(panel_.GetStatistics(), current) << "the team's own numbers stay";
    panel_.Recompute();
    EXPECT_FALSE(view_.Shown("status_panel/sysf_status_down_3"));
}

TEST_F(ObjStatusTabTest, ThePreviewPutsTheCharacterInTheMembersPlace) {
    panel_.Recompute();
    panel_.PreviewMember(2, 24);
    EXPECT_EQ(view_.crops["status_panel/rpl_status_character_3"], 24);
    EXPECT_EQ(view_.crops["status_panel/rpl_status_character_1"], 6);
    panel_.PreviewMember(3, 24);
    EXPECT_EQ(view_.crops["status_panel/rpl_status_character_3"], 24) << "no fourth member";
}

// The card under the item tab's cursor in a slot: the statistics the team would have, and the
// difference of its cards alone; the two cards at their maximum raise the card sums by a tenth.
TEST_F(ObjStatusTabTest, ACardPreviewShowsWhatTheCardWouldChange) {
    PutAttackCard();
    ItemCardData& hp = store_.record.itemCards[5];
    hp.cardId = 5;
    hp.categoryType = 1;
    hp.baseValue = 30;
    panel_.Recompute();
    const Ability::TeamStats current = panel_.GetStatistics();
    panel_.PreviewCard(0, 5);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatHp], 30);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], -40);
    EXPECT_EQ(view_.texts["sysf_status_up_1"], "+30");
    EXPECT_EQ(view_.texts["sysf_hp_number"], std::to_string(current[Ability::kStatHp] + 30));
    EXPECT_EQ(panel_.GetStatistics(), current) << "the team's own numbers stay";
    panel_.PreviewCard(1, 5);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], 0) << "the slot's own card stays beside it";
    store_.record.itemCards[2].bonusFlag = 1;
    hp.bonusFlag = 1;
    panel_.PreviewCard(1, 5);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatHp], 33);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], 4);
    panel_.PreviewCard(0, 0xFFFF);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], -40) << "an empty slot takes the card away";
    panel_.PreviewCard(4, 5);
    EXPECT_EQ(panel_.GetDifferences()[Ability::kStatAtk], -40) << "no fifth slot";
}

}  // namespace
}  // namespace app::ui::teamsetting
