// The status panel: the team's statistics with its cards, and the preview of a member being
// chosen with its differences shown as gains and losses.
#include "src/ui/teamsetting/obj_status_tab.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/ui/teamsetting/team_setting_texts.h"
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

// The card icons are the team's own cards, at their maximum marked, and stay so while the
// card list's cursor previews another card in a slot.
TEST_F(ObjStatusTabTest, TheCardIconsShowTheTeamsCards) {
    PutAttackCard();
    store_.record.itemCards[2].level = 4;
    store_.record.itemCards[2].bonusFlag = 1;
    panel_.Recompute();
    const int32_t attackLevel5 = 2 * kCardPictureLevels + 4;
    EXPECT_EQ(view_.crops["status_panel/rpl_status_card_1"], attackLevel5);
    EXPECT_TRUE(view_.Shown("status_panel/status_card_max_1"));
    for (const char* empty : {"status_panel/rpl_status_card_2", "status_panel/rpl_status_card_4"}) {
        EXPECT_EQ(view_.crops[empty], kEmptyCardPicture) << empty;
    }
    EXPECT_FALSE(view_.Shown("status_panel/status_card_max_2"));
    panel_.PreviewCard(0, ItemCardData::kNoCard);
    EXPECT_EQ(view_.crops["status_panel/rpl_status_card_1"], attackLevel5) << "a preview leaves the team's cards";
}

// A member's skill key shows beside its portrait with its label; one without a label is hidden
// with its plate, and a later change hides a key shown before.
TEST_F(ObjStatusTabTest, TheSkillKeysShowTheirLabels) {
    panel_.ShowSkillKeys({"A", "", "Space"});
    EXPECT_EQ(view_.texts["sysf_skill_key_1"], "A");
    EXPECT_TRUE(view_.Shown("status_panel/status_key_plate_1"));
    EXPECT_FALSE(view_.Shown("status_panel/status_key_plate_2"));
    EXPECT_FALSE(view_.Shown("status_panel/sysf_skill_key_2"));
    EXPECT_EQ(view_.texts["sysf_skill_key_3"], "Space");
    panel_.ShowSkillKeys({});
    for (const char* cast : {"status_panel/status_key_plate_1", "status_panel/sysf_skill_key_3"}) {
        EXPECT_FALSE(view_.Shown(cast)) << cast;
    }
}

// With a pad in use each member's key is the pad's button picture in place of the key's label
// and plate; going back to the keyboard puts the labels back and hides the pictures.
TEST_F(ObjStatusTabTest, APadShowsTheButtonPicturesInPlaceOfTheKeys) {
    panel_.ShowSkillKeys({"A", "S", "D"});
    panel_.ShowPadButtons({6, 7, 11});
    const int32_t pictures[3] = {6, 7, 11};
    for (uint32_t m = 1; m <= 3; ++m) {
        const std::string picture = "status_panel/pattern_btn_pad1_" + std::to_string(m);
        SCOPED_TRACE(picture);
        EXPECT_TRUE(view_.Shown(picture));
        EXPECT_EQ(view_.crops[picture], pictures[m - 1]);
        EXPECT_FALSE(view_.Shown("status_panel/sysf_skill_key_" + std::to_string(m)));
        EXPECT_FALSE(view_.Shown("status_panel/status_key_plate_" + std::to_string(m)));
    }
    panel_.ShowSkillKeys({"A", "S", "D"});
    EXPECT_FALSE(view_.Shown("status_panel/pattern_btn_pad1_2"));
    EXPECT_TRUE(view_.Shown("status_panel/sysf_skill_key_2"));
}

// The panel's root layer wears the look of the device its keys are shown for, and changes
// with it.
TEST_F(ObjStatusTabTest, ThePanelWearsTheLookOfTheDeviceItsKeysAreShownFor) {
    panel_.ShowPadButtons({6, 7, 11});
    EXPECT_EQ(view_.patterns["status_panel"], "PRM_gamepad");
    panel_.ShowSkillKeys({"A", "S", "D"});
    EXPECT_EQ(view_.patterns["status_panel"], "PRM_keyboard");
    panel_.ShowPadButtons({6, 7, 11});
    EXPECT_EQ(view_.patterns["status_panel"], "PRM_gamepad");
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

// The special effects of the team's cards are summed by kind, in kind order: a sum of 1 or more
// shows whole, a smaller one its first decimal; two cards at their maximum add the bonus row.
TEST_F(ObjStatusTabTest, TheTeamsEffectsAreSummedByKind) {
    PutAttackCard();
    ItemCardData& first = store_.record.itemCards[2];
    first.skills[0] = {1.5f, 8, {}};
    first.skills[1] = {0.25f, 21, {}};
    first.skills[2] = {7.0f, 3, {}};
    first.bonusFlag = 1;
    ItemCardData& second = store_.record.itemCards[3];
    second.cardId = 3;
    second.categoryType = 1;
    second.skills[0] = {0.5f, 8, {}};
    second.skills[1] = {0.5f, 7, {}};
    second.bonusFlag = 1;
    store_.record.savedTeams[0].cardIds[2] = 3;
    work_.Load(0);
    panel_.Recompute();
    const std::vector<ObjStatusTab::EffectRow>& rows = panel_.GetEffectRows();
    ASSERT_EQ(rows.size(), 4u) << "the attack raise is no special effect";
    EXPECT_EQ(rows[0].kind, 7);
    EXPECT_EQ(rows[1].kind, 8);
    EXPECT_EQ(rows[2].kind, 21);
    EXPECT_EQ(rows[3].kind, ObjStatusTab::kBonusRow);
    EXPECT_EQ(view_.texts["sysf_team_effect_1"], "teamsettings_cardeffect_deci");
    EXPECT_EQ(view_.variables["sysf_team_effect_1/item_effect_decimal"], "5");
    EXPECT_EQ(view_.texts["sysf_team_effect_2"], "teamsettings_cardeffect");
    EXPECT_EQ(view_.variables["sysf_team_effect_2/card_effectsize"], "2");
    EXPECT_EQ(view_.variables["sysf_team_effect_3/item_effect_decimal"], "2");
    EXPECT_EQ(view_.crops["status_panel/icon_team_effect_2"], 1);
    EXPECT_EQ(view_.crops["status_panel/icon_team_effect_4"], 19);
    EXPECT_EQ(view_.variables["sysf_team_effect_4/card_effectsize"], "10");
    EXPECT_TRUE(view_.Shown("status_panel/sysf_team_effect_4"));
    EXPECT_FALSE(view_.Shown("status_panel/sysf_team_effect_5"));

    // The preview of another card in the second card's slot shows its effects instead.
    store_.record.itemCards[4] = second;
    store_.record.itemCards[4].cardId = 4;
    store_.record.itemCards[4].skills[0] = {0.0f, 0, {}};
    store_.record.itemCards[4].skills[1] = {3.0f, 25, {}};
    store_.record.itemCards[4].bonusFlag = 0;
    panel_.PreviewCard(2, 4);
    ASSERT_EQ(panel_.GetEffectRows().size(), 3u);
    EXPECT_EQ(panel_.GetEffectRows()[2].kind, 25);
    EXPECT_FALSE(view_.Shown("status_panel/sysf_team_effect_4")) << "one card at its maximum gives no bonus";
}

// Fourteen kinds make thirteen rows; the bonus row then comes fourteenth.
TEST_F(ObjStatusTabTest, AtMostThirteenEffectRowsAndTheBonus) {
    for (uint16_t id = 0; id < 2; ++id) {
        ItemCardData& card = store_.record.itemCards[id];
        card.cardId = id;
        card.categoryType = 1;
        card.bonusFlag = 1;
        for (uint32_t e = 0; e < 7; ++e) card.skills[e] = {1.0f, static_cast<uint8_t>(6 + id * 7 + e), {}};
        store_.record.savedTeams[0].cardIds[id] = id;
    }
    work_.Load(0);
    panel_.Recompute();
    ASSERT_EQ(panel_.GetEffectRows().size(), 14u);
    EXPECT_EQ(panel_.GetEffectRows()[12].kind, 18);
    EXPECT_EQ(panel_.GetEffectRows()[13].kind, ObjStatusTab::kBonusRow);
    EXPECT_TRUE(view_.Shown("status_panel/icon_team_effect_14"));
}

}  // namespace
}  // namespace app::ui::teamsetting
