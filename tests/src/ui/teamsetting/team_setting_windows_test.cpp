// The character window, the skill pop-up over it and the item card window: what they show of
// their character or card, the skill chosen and the ways they close.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "src/game/param/ability_param.h"
#include "src/ui/teamsetting/team_setting_character_window.h"
#include "src/ui/teamsetting/team_setting_item_card_window.h"
#include "src/ui/teamsetting/team_setting_sort_window.h"
#include "src/ui/teamsetting/team_setting_texts.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;

TeamSettingKeys WindowKey(bool TeamSettingKeys::*key) {
    TeamSettingKeys keys;
    keys.*key = true;
    return keys;
}

TeamSettingKeys WindowPointer(int32_t hover, int32_t click) {
    TeamSettingKeys keys;
    keys.hoverShape = hover;
    keys.clickShape = click;
    return keys;
}

// Team 0 (members 6, 3 and 0) with skill parameters: character 6 has the skills 1, 9 and 23
// and the defence automatic skill; member 1 (character 6) uses slot 1.
class TeamSettingWindowTest : public ::testing::Test {
protected:
    TeamSettingWindowTest()
        : param_(std::make_unique<app::rfl::AbilityParam>()),
          work_({&store_.record, &CountingTeamStore::Count, param_.get()}),
          window_(work_, view_),
          cardWindow_(work_, view_) {
        app::rfl::SkillTypeData& six = param_->charaAbility.chr06;
        six.spSkill.skill[0] = 1;
        six.spSkill.skill[1] = 9;
        six.spSkill.skill[2] = 23;
        six.autoSkill = {3, {4, 8, 12}};
        for (int level = 0; level < 3; ++level) param_->baseSkill.klo_d_line04[level] = {9, 4, 0, 25, 6.0f};
        store_.record.savedTeams[0].members[0].specialSlot = 1;
        work_.Load(0);
    }
    void Press(bool TeamSettingKeys::*key) { closed_ = window_.Step(WindowKey(key)); }
    [[nodiscard]] size_t CountCues(const char* cue) const { return std::count(view_.cues.begin(), view_.cues.end(), cue); }

    CountingTeamStore store_;
    std::unique_ptr<app::rfl::AbilityParam> param_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    TeamSettingCharacterWindow window_;
    TeamSettingItemCardWindow cardWindow_;
    bool closed_ = false;
};

// Below level 20 the second and third rows are locked: no names, strength 0, the lock shown; the
// cursor opens on the member's own slot and the description follows it.
TEST_F(TeamSettingWindowTest, OpensOnTheMembersSkillWithTheLockedRowsEmpty) {
    store_.record.characterProgress[6] = {1234, 6, {}};
    window_.Open(6);
    EXPECT_TRUE(window_.IsOpen());
    EXPECT_FALSE(window_.IsAutoMode());
    EXPECT_EQ(window_.GetRow(), 1u);
    EXPECT_EQ(view_.texts["sysf_cw_lv_number"], "7");
    EXPECT_EQ(view_.texts["sysf_cw_exp_number"], "1234");
    EXPECT_EQ(view_.texts["sysf_cw_character_name"], "chara_name_06");
    EXPECT_EQ(view_.texts["sysf_cw_sp_skill_name_1"], "skill_name_001");
    EXPECT_EQ(view_.texts["sysf_cw_sp_skill_name_2"], "");
    EXPECT_EQ(view_.variables["sysf_cw_skill_level_2/skill_level"], "0");
    EXPECT_EQ(view_.variables["sysf_cw_skill_level_1/skill_level"], "2") << "level 7 is strength 1";
    EXPECT_TRUE(view_.Shown("window_character/cw_skill_lock_3"));
    EXPECT_FALSE(view_.Shown("window_character/cw_skill_lock_1"));
    EXPECT_TRUE(view_.Shown("window_character/cursor_cw_skill_2"));
    EXPECT_EQ(view_.texts["sysf_cw_auto_skill_name"], "skill_auto_name_003");
    EXPECT_EQ(view_.texts["sysf_cw_message"], "common_blank_text") << "a locked row has no description";
    Press(&TeamSettingKeys::left);
    EXPECT_EQ(view_.texts["sysf_cw_message"], "skill_Instructions_001");
}

// In a four-block team the open rows whose skills are for the blob game only are greyed; a
// locked row keeps its lock alone.
TEST_F(TeamSettingWindowTest, TheRowsOfSkillsForTheOtherGameAreGreyed) {
    param_->skillParamOne[1].usableStyles = app::rfl::SkillUsableStyle::COMMON;
    param_->skillParamOne[9].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    param_->skillParamOne[23].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    store_.record.characterProgress[6] = {1234, 24, {}};
    store_.record.savedTeams[0].byte56 = 1;
    work_.Load(0);
    window_.Open(6);
    EXPECT_FALSE(view_.Shown("window_character/cw_skill_unsuited_1")) << "a skill for both games";
    EXPECT_TRUE(view_.Shown("window_character/cw_skill_unsuited_2")) << "a blob-game skill";
    EXPECT_FALSE(view_.Shown("window_character/cw_skill_unsuited_3")) << "locked: the lock is shown instead";
    EXPECT_TRUE(view_.Shown("window_character/cw_skill_lock_3"));
}

// The experience still needed comes from the level table; experience past the next level's
// total needs none rather than wrapping round.
TEST_F(TeamSettingWindowTest, TheExperienceToTheNextLevel) {
    param_->levelUpTable.experiencePoint[7] = 2000;
    store_.record.characterProgress[6] = {1234, 6, {}};
    window_.Open(6);
    EXPECT_EQ(view_.texts["sysf_cw_next_number"], "766");
    store_.record.characterProgress[6].experience = 2500;
    window_.Open(6);
    EXPECT_EQ(view_.texts["sysf_cw_next_number"], "0");
}

// Deciding a row closes the window with it; a locked row is refused; back closes without one.
TEST_F(TeamSettingWindowTest, DecidingARowChoosesItsSkill) {
    store_.record.characterProgress[6].level = 19;
    window_.Open(6);
    Press(&TeamSettingKeys::right);
    ASSERT_EQ(window_.GetRow(), 2u);
    Press(&TeamSettingKeys::decide);
    EXPECT_FALSE(closed_) << "the third row opens at level 40";
    EXPECT_EQ(CountCues(kCueRefuse), 1u);
    Press(&TeamSettingKeys::left);
    Press(&TeamSettingKeys::decide);
    EXPECT_TRUE(closed_);
    EXPECT_EQ(window_.GetDecidedSkill(), 1);
    EXPECT_EQ(view_.layers["window_character"], false);
    window_.Open(6);
    EXPECT_EQ(window_.GetDecidedSkill(), -1);
    Press(&TeamSettingKeys::back);
    EXPECT_TRUE(closed_);
    EXPECT_EQ(window_.GetDecidedSkill(), -1);
    EXPECT_EQ(work_.IsChanged(), false) << "the window itself writes nothing";
}

// Up or down switches to the automatic skill, whose description then shows; it can be neither
// decided nor explained. Outside it, the explain key opens the pop-up on the row, which the
// next answer closes while the window stays.
TEST_F(TeamSettingWindowTest, TheAutoSkillAndTheSkillPopup) {
    store_.record.characterProgress[6].level = 40;
    window_.Open(6);
    Press(&TeamSettingKeys::down);
    EXPECT_TRUE(window_.IsAutoMode());
    EXPECT_EQ(view_.texts["sysf_cw_message"], "skill_auto_Instructions_003");
    EXPECT_EQ(view_.variables["sysf_cw_message/skill_auto_defense"], "12");
    Press(&TeamSettingKeys::explainSkill);
    Press(&TeamSettingKeys::decide);
    EXPECT_FALSE(window_.GetSkillPopup().IsOpen());
    EXPECT_FALSE(closed_);
    Press(&TeamSettingKeys::up);
    EXPECT_FALSE(window_.IsAutoMode());
    EXPECT_TRUE(view_.Shown("window_character/cursor_cw_skill_2"));
    Press(&TeamSettingKeys::explainSkill);
    ASSERT_TRUE(window_.GetSkillPopup().IsOpen());
    EXPECT_EQ(view_.texts["sysf_skill_popup_help"], "skill_Instructions_005");
    EXPECT_EQ(view_.variables["sysf_skill_popup_help/skill_line_num"], "4");
    EXPECT_EQ(window_.GetSkillPopup().GetPicture().number, 9);
    EXPECT_EQ(view_.crops["window_skill/rpl_skill_graphic"], SkillPictureCrop({9, ""}));
    Press(&TeamSettingKeys::right);
    EXPECT_EQ(window_.GetRow(), 1u) << "the pop-up takes the keys";
    Press(&TeamSettingKeys::back);
    EXPECT_FALSE(window_.GetSkillPopup().IsOpen());
    EXPECT_FALSE(closed_);
    EXPECT_TRUE(window_.IsOpen());
}

// The colour skills' picture is in the character's colour (character 6 is blue).
TEST_F(TeamSettingWindowTest, TheColourSkillsPictureIsInTheCharactersColour) {
    window_.Open(6);
    Press(&TeamSettingKeys::left);
    Press(&TeamSettingKeys::explainSkill);
    ASSERT_TRUE(window_.GetSkillPopup().IsOpen());
    EXPECT_EQ(window_.GetSkillPopup().GetPicture().number, 2);
    EXPECT_STREQ(window_.GetSkillPopup().GetPicture().suffix, "_b");
}

// The pointer: over the automatic skill it selects it, a click on an open row decides it at
// once, a click on a locked row does nothing, and one round the window closes it.
TEST_F(TeamSettingWindowTest, ThePointerSelectsDecidesAndCloses) {
    namespace shapes = teamsetting_mouse_area;
    store_.record.characterProgress[6].level = 19;
    window_.Open(6);
    closed_ = window_.Step(WindowPointer(shapes::kAutoSkillButton, -1));
    EXPECT_TRUE(window_.IsAutoMode());
    closed_ = window_.Step(WindowPointer(-1, shapes::kFirstSkillRow + 2));
    EXPECT_FALSE(closed_);
    EXPECT_FALSE(window_.IsAutoMode());
    EXPECT_EQ(window_.GetRow(), 1u) << "a locked row keeps the cursor where it was";
    closed_ = window_.Step(WindowPointer(-1, shapes::kFirstSkillRow));
    EXPECT_TRUE(closed_);
    EXPECT_EQ(window_.GetDecidedSkill(), 0);
    window_.Open(6);
    closed_ = window_.Step(WindowPointer(-1, shapes::kWindowOutside));
    EXPECT_TRUE(closed_);
    EXPECT_EQ(window_.GetDecidedSkill(), -1);
}

// A card without special effects says so in one row; with five or more, four rows are filled.
TEST_F(TeamSettingWindowTest, TheCardWindowShowsTheCardsEffects) {
    ItemCardData& card = store_.record.itemCards[7];
    card.cardId = 7;
    card.categoryType = 3;
    card.level = 2;
    card.baseValue = 40;
    card.skills[0] = {5.0f, 4, {}};
    cardWindow_.Open(7);
    EXPECT_EQ(cardWindow_.GetEffectCount(), 0u);
    EXPECT_EQ(view_.texts["sysf_iw_message_1"], "item_add_none");
    EXPECT_TRUE(view_.Shown("window_item_card/sysf_iw_message_1"));
    EXPECT_FALSE(view_.Shown("window_item_card/icon_iw_effect_1"));
    EXPECT_EQ(view_.texts["sysf_iw_card_category_name"], "item_category_02");
    EXPECT_EQ(view_.variables["sysf_iw_attack_number/cardattack_NUM"], "40");
    EXPECT_EQ(view_.variables["sysf_iw_defence_number/carddefense_NUM"], "5");
    EXPECT_EQ(view_.variables["sysf_iw_lv/card_level"], "3");
    EXPECT_EQ(view_.crops["window_item_card/rpl_iw_card_icon"], 2 * kCardPictureLevels + 2) << "attack, level 3";

    for (uint32_t e = 0; e < 6; ++e) card.skills[e + 1] = {1.5f, static_cast<uint8_t>(8 + e), {}};
    card.bonusFlag = 1;
    cardWindow_.Open(7);
    EXPECT_EQ(cardWindow_.GetEffectCount(), 5u);
    EXPECT_EQ(view_.texts["sysf_iw_message_1"], "item_add_07");
    EXPECT_EQ(view_.texts["sysf_iw_message_4"], "item_add_10");
    EXPECT_EQ(view_.crops["window_item_card/icon_iw_effect_4"], 4);
    EXPECT_TRUE(view_.Shown("window_item_card/icon_iw_effect_4"));
    EXPECT_TRUE(view_.Shown("window_item_card/iw_max_bonus"));
}

TEST_F(TeamSettingWindowTest, TheCardWindowClosesOnBackDetailsOrTheSurround) {
    store_.record.itemCards[2].cardId = 2;
    store_.record.itemCards[2].categoryType = 1;
    for (const TeamSettingKeys& keys :
         {WindowKey(&TeamSettingKeys::back), WindowKey(&TeamSettingKeys::details),
          WindowPointer(-1, teamsetting_mouse_area::kWindowOutside)}) {
        cardWindow_.Open(2);
        EXPECT_FALSE(cardWindow_.Step({}));
        EXPECT_TRUE(cardWindow_.Step(keys));
        EXPECT_FALSE(cardWindow_.IsOpen());
    }
    EXPECT_FALSE(cardWindow_.Step(WindowKey(&TeamSettingKeys::back))) << "closed already";
    cardWindow_.Open(ItemCardData::kNoCard);
    EXPECT_EQ(cardWindow_.GetCard(), 2) << "no card: the window keeps what it showed";
}

// The sort window and the pointer: a click on a button away from the cursor brings the cursor
// there, a second click decides it; the pointer over a button moves the cursor; a click round
// the window closes it without a change.
TEST(TeamSettingSortWindowTest, ThePointerMovesThenDecides) {
    namespace shapes = teamsetting_mouse_area;
    RecordingTeamSettingView view;
    TeamSettingSortWindow window(view);
    window.Open();
    EXPECT_EQ(window.Step(WindowPointer(-1, shapes::kFirstSortButton + 3)), TeamSettingSortWindow::kRunning);
    EXPECT_EQ(window.GetSortType(), 3u);
    EXPECT_EQ(window.Step(WindowPointer(-1, shapes::kFirstSortButton + 3)), TeamSettingSortWindow::kDecided);
    EXPECT_EQ(window.GetSortType(), 3u);
    window.Open();
    EXPECT_EQ(window.GetSortType(), 0u) << "it opens on the first order";
    EXPECT_EQ(window.Step(WindowPointer(shapes::kFirstSortButton + 6, -1)), TeamSettingSortWindow::kRunning);
    EXPECT_TRUE(view.Shown("window_sort/cursor_sort_7"));
    EXPECT_EQ(window.Step(WindowPointer(-1, shapes::kSortOutside)), TeamSettingSortWindow::kCancelled);
    EXPECT_EQ(window.Step(WindowPointer(-1, shapes::kFirstSortButton + 9)), TeamSettingSortWindow::kRunning)
        << "no such button";
}

}  // namespace
}  // namespace app::ui::teamsetting
