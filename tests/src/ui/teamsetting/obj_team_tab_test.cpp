// The team tab's cursor over its areas and the requests it makes of the screen.
#include "src/ui/teamsetting/obj_team_tab.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

#include "src/game/param/ability_param.h"
#include "src/ui/teamsetting/team_setting_texts.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;
using Cursor = ObjTeamTab::Cursor;

TeamSettingKeys TabKey(bool TeamSettingKeys::*key) {
    TeamSettingKeys keys;
    keys.*key = true;
    return keys;
}

class ObjTeamTabTest : public ::testing::Test {
protected:
    ObjTeamTabTest() : work_({&store_.record, &CountingTeamStore::Count}), tab_(work_, view_) { tab_.Show(); }

    uint32_t Press(bool TeamSettingKeys::*key) { return tab_.HandleInput(TabKey(key)); }
    // Down from the team row, `steps` times.
    void GoDown(int steps) {
        for (int i = 0; i < steps; ++i) (void)Press(&TeamSettingKeys::down);
    }
    [[nodiscard]] size_t CountCues(const char* cue) const { return std::count(view_.cues.begin(), view_.cues.end(), cue); }
    void PutCard(uint32_t slot, uint16_t id) {
        store_.record.itemCards[id].cardId = id;
        store_.record.itemCards[id].categoryType = 3;
        store_.record.itemCards[id].level = 2;
        store_.record.savedTeams[0].cardIds[slot] = id;
        work_.Load(0);
    }

    CountingTeamStore store_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    ObjTeamTab tab_;
};

// Up and down walk the areas in a ring: team row, style, three members, cards, save.
TEST_F(ObjTeamTabTest, UpAndDownWalkTheAreasRoundTheRing) {
    const uint32_t downFrom[] = {1, 2, 3, 4, 5, 6, 0};
    for (uint32_t area = 0; area < ObjTeamTab::kAreaCount; ++area) {
        EXPECT_EQ(tab_.GetCursor().area, area);
        EXPECT_EQ(Press(&TeamSettingKeys::down), ObjTeamTab::kNone);
        EXPECT_EQ(tab_.GetCursor().area, downFrom[area]);
    }
    EXPECT_EQ(Press(&TeamSettingKeys::up), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kSaveButton, 0})) << "up from the team row is the save button";
    EXPECT_TRUE(view_.Shown("team_tab/cursor_save"));
    EXPECT_FALSE(view_.Shown("setting_tab/cursor_tab"));
    EXPECT_EQ(CountCues(kCueCursor), 8u);
}

TEST_F(ObjTeamTabTest, LeftAndRightOnOneIndexAreasDoNothing) {
    for (const int steps : {2, 3, 4, 6}) {
        ObjTeamTab tab(work_, view_);
        view_.cues.clear();
        for (int i = 0; i < steps; ++i) (void)tab.HandleInput(TabKey(&TeamSettingKeys::down));
        view_.cues.clear();
        const Cursor before = tab.GetCursor();
        EXPECT_EQ(tab.HandleInput(TabKey(&TeamSettingKeys::left)), ObjTeamTab::kNone);
        EXPECT_EQ(tab.HandleInput(TabKey(&TeamSettingKeys::right)), ObjTeamTab::kNone);
        EXPECT_EQ(tab.GetCursor(), before);
        EXPECT_TRUE(view_.cues.empty()) << "area " << before.area << " plays no sound";
    }
}

TEST_F(ObjTeamTabTest, TheTeamRowWrapsAndLoadsTheTeam) {
    EXPECT_EQ(Press(&TeamSettingKeys::left), ObjTeamTab::kTeamSwitched);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kTeamRow, 9}));
    EXPECT_EQ(work_.GetTeamIndex(), 9u);
    EXPECT_EQ(work_.GetRecord().members[0].characterId, 17);
    EXPECT_EQ(view_.variables["sysf_team/teamsettings_team_NUM"], "10");
    EXPECT_EQ(view_.texts["sysf_setting_1"], "teamsettings_style_klot");
    EXPECT_EQ(Press(&TeamSettingKeys::right), ObjTeamTab::kTeamSwitched);
    EXPECT_EQ(work_.GetTeamIndex(), 0u);
    // The cursor comes back to the team it left.
    (void)Press(&TeamSettingKeys::right);
    GoDown(2);
    (void)Press(&TeamSettingKeys::up);
    (void)Press(&TeamSettingKeys::up);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kTeamRow, 1}));
}

TEST_F(ObjTeamTabTest, TheStyleButtonFlipsTheStyleAndMarksTheTeamChanged) {
    EXPECT_EQ(Press(&TeamSettingKeys::decide), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kStyle, 0})) << "decide on the team row goes to the style";
    view_.cues.clear();
    EXPECT_EQ(Press(&TeamSettingKeys::decide), ObjTeamTab::kNone);
    EXPECT_TRUE(view_.cues.empty()) << "decide on the style does nothing";
    EXPECT_EQ(Press(&TeamSettingKeys::right), ObjTeamTab::kStyleChanged);
    EXPECT_EQ(work_.GetRecord().byte56, 1);
    EXPECT_TRUE(work_.IsChanged());
    EXPECT_EQ(view_.texts["sysf_setting_1"], "teamsettings_style_klot");
    EXPECT_EQ(Press(&TeamSettingKeys::left), ObjTeamTab::kStyleChanged);
    EXPECT_EQ(work_.GetRecord().byte56, 0);
}

// With unsaved changes the team row is not reached: the screen is asked to warn first, and
// the cursor stays where it was.
TEST_F(ObjTeamTabTest, UnsavedChangesStopTheCursorBeforeTheTeamRow) {
    GoDown(1);
    (void)Press(&TeamSettingKeys::right);
    ASSERT_TRUE(work_.IsChanged());
    EXPECT_EQ(Press(&TeamSettingKeys::up), ObjTeamTab::kUnsavedWarning);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kStyle, 1}));
    EXPECT_EQ(Press(&TeamSettingKeys::back), ObjTeamTab::kUnsavedWarning);
    EXPECT_EQ(tab_.GetCursor().area, ObjTeamTab::kStyle);
}

TEST_F(ObjTeamTabTest, BackGoesToTheTeamRowFirstThenLeaves) {
    GoDown(3);
    EXPECT_EQ(Press(&TeamSettingKeys::back), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kTeamRow, 0}));
    EXPECT_TRUE(view_.Shown("setting_tab/cursor_tab"));
    EXPECT_EQ(Press(&TeamSettingKeys::back), ObjTeamTab::kLeave);
    EXPECT_EQ(CountCues(kCueCancel), 2u);
}

struct TeamTabDecideCase {
    int down;
    uint32_t request;
    uint32_t memberSlot;
};

TEST_F(ObjTeamTabTest, DecideAsksForTheTabOfThePlace) {
    const TeamTabDecideCase cases[] = {
        {2, ObjTeamTab::kCharacterSelect, 0},
        {4, ObjTeamTab::kCharacterSelect, 2},
        {6, ObjTeamTab::kSave, 0},
    };
    for (const TeamTabDecideCase& c : cases) {
        ObjTeamTab tab(work_, view_);
        for (int i = 0; i < c.down; ++i) (void)tab.HandleInput(TabKey(&TeamSettingKeys::down));
        EXPECT_EQ(tab.HandleInput(TabKey(&TeamSettingKeys::decide)), c.request) << c.down;
        if (c.request == ObjTeamTab::kCharacterSelect) {
            EXPECT_EQ(work_.GetMemberSlot(), c.memberSlot);
        }
    }
    GoDown(5);
    (void)Press(&TeamSettingKeys::right);
    (void)Press(&TeamSettingKeys::right);
    EXPECT_EQ(Press(&TeamSettingKeys::decide), ObjTeamTab::kItemChoose);
    EXPECT_EQ(work_.GetCardSlot(), 2u);
    EXPECT_TRUE(view_.Shown("team_tab/cursor_card_3"));
    EXPECT_FALSE(view_.Shown("team_tab/cursor_card_1"));
}

TEST_F(ObjTeamTabTest, ReleasingACardEmptiesItsSlot) {
    GoDown(5);
    EXPECT_EQ(Press(&TeamSettingKeys::releaseCard), ObjTeamTab::kNone) << "an empty slot has nothing to release";
    EXPECT_FALSE(work_.IsChanged());
    PutCard(0, 12);
    tab_.Refresh();
    EXPECT_EQ(view_.texts["sysf_card_1"], "teamsettings_card_3");
    EXPECT_EQ(view_.variables["sysf_card_1/card_level"], "3");
    EXPECT_EQ(view_.crops["team_tab/rpl_card_picture_1"], 2 * kCardPictureLevels + 2) << "attack, level 3";
    EXPECT_EQ(Press(&TeamSettingKeys::releaseCard), ObjTeamTab::kCardReleased);
    EXPECT_EQ(work_.GetRecord().cardIds[0], 0xFFFF);
    EXPECT_TRUE(work_.IsChanged());
    EXPECT_EQ(view_.texts["sysf_card_1"], "teamsettings_card_none");
    EXPECT_EQ(view_.crops["team_tab/rpl_card_picture_1"], kEmptyCardPicture);
}

TEST_F(ObjTeamTabTest, DetailsAndDeletingAskForTheWindowsOrRefuse) {
    GoDown(2);
    EXPECT_EQ(Press(&TeamSettingKeys::details), ObjTeamTab::kCharacterWindow);
    GoDown(3);
    view_.cues.clear();
    EXPECT_EQ(Press(&TeamSettingKeys::details), ObjTeamTab::kNone);
    EXPECT_EQ(CountCues(kCueDecide), 1u) << "details on an empty slot still sounds";
    EXPECT_EQ(Press(&TeamSettingKeys::deleteCards), ObjTeamTab::kNone);
    EXPECT_EQ(CountCues(kCueRefuse), 1u) << "no card anywhere to delete";
    PutCard(0, 5);
    EXPECT_EQ(Press(&TeamSettingKeys::details), ObjTeamTab::kItemWindow);
    EXPECT_EQ(Press(&TeamSettingKeys::deleteCards), ObjTeamTab::kItemDiscard);
}

TEST_F(ObjTeamTabTest, RefreshShowsTheMembers) {
    EXPECT_EQ(view_.texts["sysf_character_name_1"], "chara_name_06");
    EXPECT_EQ(view_.texts["sysf_character_name_3"], "chara_name_00");
    EXPECT_EQ(view_.crops["team_tab/rpl_character_2"], 3);
    EXPECT_EQ(view_.texts["sysf_num_2"], "2");
    EXPECT_EQ(view_.texts["sysf_lv_1"], "teamsettings_characterlevel");
}

TeamSettingKeys Pointer(int32_t hover, int32_t click) {
    TeamSettingKeys keys;
    keys.hoverShape = hover;
    keys.clickShape = click;
    return keys;
}

// The pointer over a place moves the cursor there; a click on it decides; the arrows step.
TEST_F(ObjTeamTabTest, ThePointerMovesDecidesAndSteps) {
    namespace shapes = teamsetting_mouse_area;
    EXPECT_EQ(tab_.HandleInput(Pointer(shapes::kFirstCard + 2, -1)), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kCards, 2}));
    EXPECT_EQ(CountCues(kCueCursor), 1u);
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kFirstCard + 2)), ObjTeamTab::kItemChoose);
    EXPECT_EQ(work_.GetCardSlot(), 2u);
    EXPECT_EQ(tab_.HandleInput(Pointer(shapes::kFirstMember + 1, shapes::kFirstMember + 1)), ObjTeamTab::kCharacterSelect);
    EXPECT_EQ(work_.GetMemberSlot(), 1u);
    // Coming back to the team row, the first click only brings the cursor there.
    EXPECT_EQ(tab_.HandleInput(Pointer(shapes::kTeamRow, shapes::kTeamRow)), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kTeamRow, 0}));
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kTeamRow)), ObjTeamTab::kNone);
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kStyle, 0})) << "the second click decides";
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kStyleRight)), ObjTeamTab::kStyleChanged);
    EXPECT_EQ(work_.GetRecord().byte56, 1);
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kTeamLeft)), ObjTeamTab::kNone) << "the team's arrows off the team row";
    EXPECT_EQ(tab_.GetCursor().area, ObjTeamTab::kStyle);
}

TEST_F(ObjTeamTabTest, TheTeamRowsArrowsSwitchTeams) {
    namespace shapes = teamsetting_mouse_area;
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kTeamLeft)), ObjTeamTab::kTeamSwitched);
    EXPECT_EQ(work_.GetTeamIndex(), 9u);
    EXPECT_EQ(tab_.HandleInput(Pointer(-1, shapes::kTeamRight)), ObjTeamTab::kTeamSwitched);
    EXPECT_EQ(work_.GetTeamIndex(), 0u);
}

TEST_F(ObjTeamTabTest, ResetPutsTheCursorBackOnTheTeamRow) {
    (void)Press(&TeamSettingKeys::right);
    GoDown(4);
    tab_.Reset();
    EXPECT_EQ(tab_.GetCursor(), (Cursor{ObjTeamTab::kTeamRow, 1}));
}

// Each member shows its level and the special skill of its slot with the skill's strength; a
// slot still locked says so.
TEST(ObjTeamTabSkillTest, AMemberShowsItsSkillWithItsStrength) {
    CountingTeamStore store;
    auto param = std::make_unique<app::rfl::AbilityParam>();
    param->charaAbility.chr06.spSkill.skill[1] = 9;
    param->charaAbility.chr03.spSkill.skill[2] = 23;
    store.record.savedTeams[0].members[0].specialSlot = 1;
    store.record.savedTeams[0].members[1].specialSlot = 2;
    store.record.characterProgress[6].level = 26;
    TeamSettingWork work({&store.record, &CountingTeamStore::Count, param.get()});
    work.Load(0);
    RecordingTeamSettingView view;
    ObjTeamTab tab(work, view);
    tab.Show();
    EXPECT_EQ(view.texts["sysf_skill_name_1"], "teamsettings_skill_name_level");
    EXPECT_EQ(view.variables["sysf_skill_name_1/skill_name"], "key:skill_name_005");
    EXPECT_EQ(view.variables["sysf_skill_name_1/skill_level"], "2") << "level 27 is the second slot's strength 1";
    EXPECT_EQ(view.variables["sysf_lv_1/character_level"], "27");
    EXPECT_EQ(view.texts["sysf_skill_name_2"], "teamsettings_skill_locked") << "level 1 has no third skill";
}

// A member's skill made for the other game than the team's style is greyed; a skill for both
// games, or one for the team's own game, is not; flipping the style follows at once.
TEST(ObjTeamTabSkillTest, ASkillForTheOtherGameIsGreyed) {
    using Style = app::rfl::SkillUsableStyle;
    struct Case {
        int8_t usable;
        uint8_t teamStyle;
        bool greyed;
    };
    for (const Case c : {Case{Style::GUMO, 0, false}, Case{Style::GUMO, 1, true}, Case{Style::KLOTAN, 0, true},
                         Case{Style::KLOTAN, 1, false}, Case{Style::COMMON, 0, false}, Case{Style::COMMON, 1, false}}) {
        CountingTeamStore store;
        auto param = std::make_unique<app::rfl::AbilityParam>();
        param->charaAbility.chr06.spSkill.skill[0] = 9;
        param->skillParamOne[9].usableStyles = c.usable;
        store.record.savedTeams[0].byte56 = c.teamStyle;
        TeamSettingWork work({&store.record, &CountingTeamStore::Count, param.get()});
        work.Load(0);
        RecordingTeamSettingView view;
        ObjTeamTab tab(work, view);
        tab.Show();
        EXPECT_EQ(view.Shown("team_tab/member_unsuited_1"), c.greyed)
            << "usable " << int{c.usable} << " style " << int{c.teamStyle};
    }
    // Without the skill parameters every skill suits.
    EXPECT_TRUE(Ability::IsSkillUsableWithStyle(nullptr, 9, 1));
    app::rfl::AbilityParam param;
    param.skillParamOne[37].usableStyles = Style::GUMO;
    EXPECT_FALSE(Ability::IsSkillUsableWithStyle(&param, 37, 1));
    EXPECT_TRUE(Ability::IsSkillUsableWithStyle(&param, 38, 1)) << "a type past the table";
    EXPECT_TRUE(Ability::IsSkillUsableWithStyle(&param, -1, 1));
}

TEST(ObjTeamTabSkillTest, FlippingTheStyleGreysTheSkillsThatNoLongerSuit) {
    CountingTeamStore store;
    auto param = std::make_unique<app::rfl::AbilityParam>();
    param->charaAbility.chr06.spSkill.skill[0] = 9;
    param->skillParamOne[9].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    param->charaAbility.chr03.spSkill.skill[0] = 4;
    param->skillParamOne[4].usableStyles = app::rfl::SkillUsableStyle::COMMON;
    TeamSettingWork work({&store.record, &CountingTeamStore::Count, param.get()});
    work.Load(0);
    RecordingTeamSettingView view;
    ObjTeamTab tab(work, view);
    tab.Show();
    ASSERT_FALSE(view.Shown("team_tab/member_unsuited_1"));
    TeamSettingKeys decide;
    decide.decide = true;
    (void)tab.HandleInput(decide);
    TeamSettingKeys right;
    right.right = true;
    EXPECT_EQ(tab.HandleInput(right), ObjTeamTab::kStyleChanged);
    ASSERT_EQ(work.GetRecord().byte56, 1);
    EXPECT_TRUE(view.Shown("team_tab/member_unsuited_1")) << "a blob-game skill in a four-block team";
    EXPECT_FALSE(view.Shown("team_tab/member_unsuited_2")) << "a skill for both games";
}

}  // namespace
}  // namespace app::ui::teamsetting
