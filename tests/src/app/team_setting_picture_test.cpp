// The team setting from the game image, drawn by the UI manager in the main pipeline's HUD
// group at 640 x 360 with its texts, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TeamSettingPicture*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/param/ability_param.h"
#include "src/game/state/save_blocks.h"
#include "src/ui/teamsetting/obj_team_setting.h"
#include "tests/src/app/layout_screen_picture.h"

namespace team_setting_picture {

using app::ui::teamsetting::ObjTeamSetting;

bool KeepTeamSettingRecord(SaveMainBlock*) { return true; }

class TeamSettingPicture : public app_picture::LayoutScreenPicture {
protected:
    // Team 2 of a save with a card in its second slot: members 6, 3 and 0 in the blob style.
    ObjTeamSetting* Open() {
        for (uint32_t t = 0; t < SaveMainBlock::kSavedTeamCount; ++t) {
            SavedSkillBattleTeam& team = record_.savedTeams[t];
            const uint8_t members[3] = {firstMember_, 3, 0};
            for (uint32_t m = 0; m < 3; ++m) team.members[m].characterId = members[m];
            team.members[0].flags = firstMemberFlags_;
            for (uint16_t& id : team.cardIds) id = ItemCardData::kNoCard;
        }
        for (ItemCardData& card : record_.itemCards) card.cardId = ItemCardData::kNoCard;
        ItemCardData& card = record_.itemCards[4];
        card.cardId = 4;
        card.categoryType = 3;
        card.level = 4;
        card.bonusFlag = 1;
        record_.savedTeams[1].cardIds[1] = 4;
        auto* screen = static_cast<ObjTeamSetting*>(ObjTeamSetting::Create(&heap_));
        screen->SetStore({&record_, &KeepTeamSettingRecord, param_.get()});
        Add(screen);
        Frames(20);
        return screen;
    }
    void Press(ObjTeamSetting* screen, uint32_t slot) {
        screen->Step(1u << slot);
        Frames(1);
        screen->Step(0);
        Frames(1);
    }

    // Skills for the windows: character 6 (the first member) has a colour skill, a line clear
    // and a heal, and the defence automatic skill, and is at level 24.
    void GiveSkills() {
        param_ = std::make_unique<app::rfl::AbilityParam>();
        app::rfl::SkillTypeData& six = param_->charaAbility.chr06;
        six.spSkill.skill[0] = 1;
        six.spSkill.skill[1] = 9;
        six.spSkill.skill[2] = 23;
        six.autoSkill = {3, {4, 8, 12}};
        for (int level = 0; level < 3; ++level) {
            param_->baseSkill.gum_c_line03[level] = {1, 3, 0, 20 + level, 8.0f};
            param_->baseSkill.klo_d_line04[level] = {9, 4, 0, 25 + level, 6.0f};
        }
        record_.characterProgress[6] = {5200, 23, {}};
        for (uint32_t level = 0; level < 100; ++level) param_->levelUpTable.experiencePoint[level] = level * level * 10;
        app::rfl::CharaPersonalStatusParam& status = param_->charaStatus.chr06;
        status.hp = {800, 2400};
        status.mp = {100, 300};
        status.atk = {120, 520};
        status.def = {90, 450};
        status.rec = {60, 240};
    }

    SaveMainBlock record_{};
    std::unique_ptr<app::rfl::AbilityParam> param_;
    // The first member of every team and its voice.
    uint8_t firstMember_ = 6;
    uint8_t firstMemberFlags_ = 0;
};

// The team tab on the second team with the cursor on its second card: the team's number, the
// style, the three members with portrait, name, level and skill, the card with its level and
// its maximum mark, and the cursor's frame round the card.
TEST_F(TeamSettingPicture, TheTeamTabOnASecondCard) {
    ObjTeamSetting* screen = Open();
    Press(screen, ObjTeamSetting::kSlotRight);
    for (int i = 0; i < 5; ++i) Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotRight);
    Frames(10);
    ASSERT_EQ(screen->GetWork().GetTeamIndex(), 1u);
    ASSERT_EQ(screen->GetTeamTab().GetCursor().index, 1u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_team_tab"), "");
}

// The style flipped to the four-block game: the first member's skill, one for the blob game
// only, is greyed on its plate; the others', for both games, are not.
TEST_F(TeamSettingPicture, TheTeamTabGreysASkillForTheOtherGame) {
    GiveSkills();
    for (app::rfl::SkillParamOne& skill : param_->skillParamOne) skill.usableStyles = app::rfl::SkillUsableStyle::COMMON;
    param_->skillParamOne[9].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    record_.savedTeams[0].members[0].specialSlot = 1;
    record_.characterProgress[6] = {5200, 23, {}};
    ObjTeamSetting* screen = Open();
    Press(screen, ObjTeamSetting::kSlotAdvance);
    Press(screen, ObjTeamSetting::kSlotRight);
    Frames(10);
    ASSERT_EQ(screen->GetWork().GetRecord().byte56, 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_unsuited_skill"), "");
}

// A first member whose second voice is kept, one with a picture of its own: the team tab and
// the status panel show that voice's portrait.
TEST_F(TeamSettingPicture, TheTeamTabShowsASecondVoicesPortrait) {
    firstMember_ = 25;
    firstMemberFlags_ = 1;
    Open();
    Frames(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_second_voice"), "");
}

// The character select tab for the second member, the cursor moved two cells on and the other
// voice turned on: the grid in the characters' colours, the marks on the team's other two
// members, the status panel with the character under the cursor in the member's place and its
// voice mark, and the character's name.
TEST_F(TeamSettingPicture, TheCharacterTabForTheSecondMember) {
    ObjTeamSetting* screen = Open();
    for (int i = 0; i < 3; ++i) Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotAdvance);
    Press(screen, ObjTeamSetting::kSlotRight);
    Press(screen, ObjTeamSetting::kSlotRight);
    Press(screen, ObjTeamSetting::kSlotVoiceChange);
    Frames(10);
    ASSERT_EQ(screen->GetState(), ObjTeamSetting::State::kCharacterTab);
    ASSERT_TRUE(screen->GetVoiceChange().IsOn(1));
    ASSERT_EQ(screen->GetCharaTab().CharacterUnderCursor(), 24);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_character_tab"), "");
}

// The character window over the team tab for the first member, the cursor moved to its second
// skill: the portrait and name, level, experience and statistics, the automatic skill, the
// three skills (the third still locked) and the description of the skill under the cursor.
TEST_F(TeamSettingPicture, TheCharacterWindowOnTheSecondSkill) {
    GiveSkills();
    ObjTeamSetting* screen = Open();
    Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotDetails);
    Press(screen, ObjTeamSetting::kSlotRight);
    Frames(10);
    ASSERT_EQ(screen->GetState(), ObjTeamSetting::State::kCharacterWindow);
    ASSERT_EQ(screen->GetCharacterWindow().GetRow(), 1u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_character_window"), "");
}

// The skill pop-up over the character window on the first skill: the colour skill's picture in
// the character's colour and its description.
TEST_F(TeamSettingPicture, TheSkillPopupOnAColourSkill) {
    GiveSkills();
    ObjTeamSetting* screen = Open();
    Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotDetails);
    Press(screen, ObjTeamSetting::kSlotExplainSkill);
    Frames(10);
    ASSERT_TRUE(screen->GetCharacterWindow().GetSkillPopup().IsOpen());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_skill_popup"), "");
}

// The item card window on the second team's card: its category and level, the statistics it
// adds, two special effects with their icons, and its maximum mark.
TEST_F(TeamSettingPicture, TheItemCardWindowOnACard) {
    ItemCardData& card = record_.itemCards[4];
    card.baseValue = 36;
    card.skills[0] = {3.0f, 5, {}};
    card.skills[1] = {1.5f, 9, {}};
    card.skills[2] = {0.25f, 21, {}};
    ObjTeamSetting* screen = Open();
    Press(screen, ObjTeamSetting::kSlotRight);
    for (int i = 0; i < 5; ++i) Press(screen, ObjTeamSetting::kSlotDown);
    Press(screen, ObjTeamSetting::kSlotRight);
    Press(screen, ObjTeamSetting::kSlotDetails);
    Frames(10);
    ASSERT_EQ(screen->GetState(), ObjTeamSetting::State::kItemCardWindow);
    ASSERT_EQ(screen->GetItemCardWindow().GetEffectCount(), 2u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_item_card_window"), "");
}

// The status panel beside the team tab of the second team with two cards at their maximum:
// the special effects they add up to, each with its icon and sum, and the row of their bonus.
TEST_F(TeamSettingPicture, TheStatusPanelWithTheCardsEffects) {
    ItemCardData& card = record_.itemCards[4];
    card.skills[0] = {1.5f, 9, {}};
    card.skills[1] = {0.5f, 21, {}};
    card.skills[2] = {2.0f, 25, {}};
    ItemCardData& other = record_.itemCards[6];
    other.skills[0] = {0.5f, 9, {}};
    other.skills[1] = {0.3f, 7, {}};
    ObjTeamSetting* screen = Open();
    other.cardId = 6;
    other.categoryType = 1;
    other.level = 2;
    other.bonusFlag = 1;
    record_.savedTeams[1].cardIds[2] = 6;
    Press(screen, ObjTeamSetting::kSlotRight);
    Frames(10);
    ASSERT_EQ(screen->GetStatusTab().GetEffectRows().size(), 5u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_setting_status_effects"), "");
}

}  // namespace team_setting_picture
