// The skill and card texts of the team setting: which variables each special skill, automatic
// skill and item effect fills and with what, the key that follows, and the numbers' rounding.
#include "src/ui/teamsetting/team_setting_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "src/game/param/ability_param.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::RecordingTeamSettingView;

constexpr const char* kHelp = "sysf_help";

class TeamSettingTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        param_ = std::make_unique<app::rfl::AbilityParam>();
        sources_.param = param_.get();
    }
    // Character `id` with skill `type` in slot 0, whose row at every level reads these numbers.
    void GiveSkill(app::rfl::SkillTypeData& character, app::rfl::BaseSkillData (&rows)[3], int8_t type) {
        character.spSkill.skill[0] = type;
        for (int level = 0; level < 3; ++level) rows[level] = {type, 10 + level, 20 + level, 30 + level, 4.75f};
    }
    [[nodiscard]] std::string Variable(const char* name) const {
        const auto found = view_.variables.find(std::string(kHelp) + "/" + name);
        return found == view_.variables.end() ? "<unset>" : found->second;
    }

    std::unique_ptr<app::rfl::AbilityParam> param_;
    Ability::TeamSources sources_;
    RecordingTeamSettingView view_;
};

// The colour skills name the character's colour; the numbers come from the row of the level
// and the cool-down is cut to whole seconds; the key comes after every variable.
TEST_F(TeamSettingTextsTest, AColourSkillNamesTheCharactersColour) {
    GiveSkill(param_->charaAbility.chr06, param_->baseSkill.gum_c_line03, 1);
    SetSpecialSkillText(view_, kHelp, sources_, 6, 0, 1);
    EXPECT_EQ(Variable("skill_line_num"), "11");
    EXPECT_EQ(Variable("skill_character_color"), "key:skill_color_blue");
    EXPECT_EQ(Variable("skill_MP"), "31");
    EXPECT_EQ(Variable("skill_CT"), "4");
    EXPECT_EQ(view_.texts[kHelp], "skill_Instructions_001");
    EXPECT_EQ(view_.variableOrder.size(), 4u);
}

// Each family of skills fills its own variables: the support skills show a duration instead of
// a cool-down, the alignment, garbage cut and heal skills no time at all, and the set-up skills
// name their technique.
TEST_F(TeamSettingTextsTest, EachSkillFamilyFillsItsVariables) {
    struct Case {
        const char* name;
        int8_t type;
        app::rfl::BaseSkillData (app::rfl::BaseSkillParam::*rows)[3];
        std::vector<std::string> variables;
        const char* key;
    };
    const Case cases[] = {
        {"garbage to colour", 3, &app::rfl::BaseSkillParam::gum_c_ojama,
         {"skill_garbage_gumo", "skill_character_color", "skill_MP", "skill_CT"}, "skill_Instructions_002"},
        {"pairs of one colour", 6, &app::rfl::BaseSkillParam::gum_c_pair, {"skill_set_gumo", "skill_MP", "skill_CT"},
         "skill_Instructions_004"},
        {"line clear", 9, &app::rfl::BaseSkillParam::klo_d_line04, {"skill_line_num", "skill_MP", "skill_CT"},
         "skill_Instructions_005"},
        {"T-spin double set-up", 14, &app::rfl::BaseSkillParam::klo_t_spine_double,
         {"skill_klotan_technique", "skill_MP", "skill_CT"}, "skill_Instructions_006"},
        {"twenty rows aligned", 37, &app::rfl::BaseSkillParam::klo_c_ordar_20, {"skill_line_num", "skill_MP"},
         "skill_Instructions_007"},
        {"garbage cut", 21, &app::rfl::BaseSkillParam::com_r_ojama, {"skill_notice_garbage", "skill_MP"},
         "skill_Instructions_010"},
        {"heal", 23, &app::rfl::BaseSkillParam::par_r_hp_2, {"skill_recovery_HP", "skill_MP"}, "skill_Instructions_011"},
        {"defence up", 26, &app::rfl::BaseSkillParam::par_u_def, {"skill_support_defense", "skill_MP", "skill_duration"},
         "skill_Instructions_013"},
        {"status reset", 31, &app::rfl::BaseSkillParam::par_r_status, {"skill_MP", "skill_CT"}, "skill_Instructions_018"},
        {"attack up, defence down", 34, &app::rfl::BaseSkillParam::par_u_atk_d_vs_def,
         {"skill_support_attack", "skill_enemy_defense", "skill_MP", "skill_duration"}, "skill_Instructions_025"},
        {"all up", 36, &app::rfl::BaseSkillParam::par_u_atk_u_def_u_rec,
         {"skill_support_atk_def_rec", "skill_MP", "skill_duration"}, "skill_Instructions_027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = {};
        GiveSkill(param_->charaAbility.chr00, param_->baseSkill.*c.rows, c.type);
        SetSpecialSkillText(view_, kHelp, sources_, 0, 0, 2);
        EXPECT_EQ(view_.variableOrder, c.variables);
        EXPECT_EQ(view_.texts[kHelp], c.key);
    }
    EXPECT_EQ(Variable("skill_support_atk_def_rec"), "12") << "the row of level 2";
    EXPECT_EQ(Variable("skill_duration"), "4");
}

TEST_F(TeamSettingTextsTest, TechniquesAndSecondNumbersAreNamed) {
    GiveSkill(param_->charaAbility.chr00, param_->baseSkill.klo_t_spine_triple, 15);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 0, 0);
    EXPECT_EQ(Variable("skill_klotan_technique"), "key:skill_words_003");
    view_ = {};
    GiveSkill(param_->charaAbility.chr00, param_->baseSkill.gum_c_pair_separate, 7);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 0, 0);
    EXPECT_EQ(Variable("skill_set_gumo"), "key:skill_words_005");
    view_ = {};
    GiveSkill(param_->charaAbility.chr00, param_->baseSkill.par_u_def_d_vs_atk, 35);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 0, 0);
    EXPECT_EQ(Variable("skill_support_defense"), "10");
    EXPECT_EQ(Variable("skill_enemy_attack"), "20");
}

// A locked slot, a level of three or more, a slot without a skill or no text element set no
// text at all.
TEST_F(TeamSettingTextsTest, NothingIsSetOutsideTheSkillsLevels) {
    GiveSkill(param_->charaAbility.chr00, param_->baseSkill.gum_c_line02, 0);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 0, 3);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 0, -1);
    SetSpecialSkillText(view_, nullptr, sources_, 0, 0, 0);
    SetSpecialSkillText(view_, kHelp, sources_, 0, 1, 0);
    SetAutoSkillText(view_, kHelp, sources_, 0, 3);
    EXPECT_TRUE(view_.variables.empty());
    EXPECT_TRUE(view_.texts.empty());
}

// The automatic skill shows its value at the level, at most 99; an id past the cast reads the
// default row.
TEST_F(TeamSettingTextsTest, TheAutoSkillShowsItsValueAtTheLevel) {
    param_->charaAbility.chr01.autoSkill = {3, {5, 150, 12}};
    SetAutoSkillText(view_, kHelp, sources_, 1, 1);
    EXPECT_EQ(Variable("skill_auto_defense"), "99");
    EXPECT_EQ(view_.texts[kHelp], "skill_auto_Instructions_003");
    view_ = {};
    param_->charaAbility.unknown.autoSkill = {4, {7, 8, 9}};
    SetAutoSkillText(view_, kHelp, sources_, 45, 2);
    EXPECT_EQ(Variable("skill_auto_recovery"), "9");
    view_ = {};
    param_->charaAbility.chr01.autoSkill.skill = -1;
    SetAutoSkillText(view_, kHelp, sources_, 1, 0);
    EXPECT_TRUE(view_.texts.empty());
}

TEST_F(TeamSettingTextsTest, EffectValuesSplitIntoWholeAndDecimal) {
    struct Case {
        int8_t kind;
        float value;
        int32_t whole;
        int32_t decimal;
    };
    const Case cases[] = {
        {8, 1.25f, 1, 2}, {8, 0.3f, 0, 3}, {9, 2.0f, 2, 0}, {21, 1.5f, 1, 5}, {21, 1.25f, 1, 25}, {21, 0.05f, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " value " << c.value);
        const ItemEffectNumbers numbers = SplitItemEffectValue(c.kind, c.value);
        EXPECT_EQ(numbers.whole, c.whole);
        EXPECT_EQ(numbers.decimal, c.decimal);
    }
}

// Defence up fills the attack variable and recovery up the defence one; the decimal effects add
// their decimal, the four-line clear before its whole part; the key numbers count from 0.
TEST_F(TeamSettingTextsTest, EachEffectKindFillsItsVariable) {
    struct Case {
        int8_t kind;
        std::vector<std::string> variables;
        const char* key;
    };
    const Case cases[] = {
        {3, {"item_add_attack"}, "item_add_02"},
        {4, {"item_add_attack"}, "item_add_03"},
        {5, {"item_add_defense"}, "item_add_04"},
        {7, {"item_recovery_contact", "item_effect_decimal"}, "item_add_06"},
        {14, {"item_effect_decimal", "item_klotan_damageup"}, "item_add_13"},
        {21, {"item_add_noticetime", "item_effect_decimal"}, "item_add_20"},
        {25, {"item_perfect_damage_up", "item_effect_decimal"}, "item_add_24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        view_ = {};
        SetItemEffectText(view_, kHelp, c.kind, 2.5f);
        EXPECT_EQ(view_.variableOrder, c.variables);
        EXPECT_EQ(view_.texts[kHelp], c.key);
    }
    view_ = {};
    SetItemEffectText(view_, kHelp, 0, 1.0f);
    SetItemEffectText(view_, kHelp, 26, 1.0f);
    EXPECT_TRUE(view_.texts.empty());
}

TEST_F(TeamSettingTextsTest, EffectIconsAndSkillPictures) {
    EXPECT_EQ(TeamEffectIconOf(5), -1);
    EXPECT_EQ(TeamEffectIconOf(6), 0);
    EXPECT_EQ(TeamEffectIconOf(7), 0);
    EXPECT_EQ(TeamEffectIconOf(8), 1);
    EXPECT_EQ(TeamEffectIconOf(25), 18);
    struct Case {
        int32_t type;
        uint32_t group;
        int32_t number;
        std::string suffix;
    };
    const Case cases[] = {
        {0, 0, 1, "_r"}, {5, 4, 6, "_p"}, {7, 1, 7, ""}, {21, 0, 21, ""}, {23, 2, 22, ""}, {37, 0, 35, ""}, {-1, 3, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const SkillPicture picture = SkillPictureOf(c.type, c.group);
        EXPECT_EQ(picture.number, c.number);
        EXPECT_EQ(picture.suffix, c.suffix);
    }
    // Every picture has a crop of its own in the sheet.
    std::vector<int32_t> crops;
    for (int32_t type = 0; type <= 37; ++type) {
        for (uint32_t group = 0; group < 5; ++group) crops.push_back(SkillPictureCrop(SkillPictureOf(type, group)));
    }
    std::sort(crops.begin(), crops.end());
    crops.erase(std::unique(crops.begin(), crops.end()), crops.end());
    EXPECT_EQ(crops.size(), 6u * 5u + 29u);
    EXPECT_EQ(crops.front(), 0);
    EXPECT_EQ(crops.back(), 58);
}

// A card's picture follows its category and level; anything that is no card shows the empty
// slot's picture instead of another card's.
TEST(TeamSettingCardPicture, FollowsTheCategoryAndLevel) {
    struct Case {
        uint16_t id;
        uint8_t category;
        uint8_t level;
        int32_t picture;
    };
    for (const Case& c : {Case{1, 1, 0, 0}, Case{1, 2, 3, 19}, Case{1, 3, 4, 36}, Case{1, 5, 15, 79},
                          Case{ItemCardData::kNoCard, 1, 0, kEmptyCardPicture}, Case{1, 0, 2, kEmptyCardPicture},
                          Case{1, 6, 2, kEmptyCardPicture}, Case{1, 4, 16, kEmptyCardPicture}}) {
        ItemCardData card{};
        card.cardId = c.id;
        card.categoryType = c.category;
        card.level = c.level;
        EXPECT_EQ(CardPictureOf(&card), c.picture) << "category " << int(c.category) << " level " << int(c.level);
    }
    EXPECT_EQ(CardPictureOf(nullptr), kEmptyCardPicture);
}

}  // namespace
}  // namespace app::ui::teamsetting
