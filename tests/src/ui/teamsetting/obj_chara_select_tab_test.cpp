// The character select tab: where its cursor starts, what deciding and cancelling write into
// the working copy, and the refusal of a character the team has already.
#include "src/ui/teamsetting/obj_chara_select_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/ui/teamsetting/team_setting_texts.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;

TeamSettingKeys CharaKey(bool TeamSettingKeys::*key) {
    TeamSettingKeys keys;
    keys.*key = true;
    return keys;
}

class ObjCharaSelectTabTest : public ::testing::Test {
protected:
    ObjCharaSelectTabTest() : work_({&store_.record, &CountingTeamStore::Count}), tab_(work_, view_) {}

    // Opens the grid for a member of team 0 (members 6, 3 and 0).
    void OpenFor(uint32_t slot) {
        work_.SetMemberSlot(slot);
        tab_.Open();
    }
    void Press(bool TeamSettingKeys::*key) { tab_.Step(CharaKey(key)); }
    [[nodiscard]] size_t CountCues(const char* cue) const { return std::count(view_.cues.begin(), view_.cues.end(), cue); }

    CountingTeamStore store_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    ObjCharaSelectTab tab_;
};

TEST_F(ObjCharaSelectTabTest, ListsEveryCharacterInTheScreensOrder) {
    OpenFor(0);
    ASSERT_EQ(tab_.GetList().size(), 40u) << "no unlock service: every character is listed";
    EXPECT_EQ(tab_.GetList()[0], 0);
    EXPECT_EQ(tab_.GetList()[1], 6);
    EXPECT_EQ(tab_.GetList()[27], 26);
    EXPECT_EQ(tab_.GetList()[39], 39);
    EXPECT_EQ(tab_.GetCursor(), 1u) << "the cursor starts on the member's character";
    EXPECT_TRUE(view_.Shown("character_tab/cursor_chara_01"));
    EXPECT_EQ(view_.crops["character_tab/chara_02"], 3);
    EXPECT_TRUE(view_.Shown("character_tab/taken_02")) << "member 2 has character 3";
    EXPECT_FALSE(view_.Shown("character_tab/taken_01")) << "the member's own is not marked";
    EXPECT_TRUE(view_.Shown("character_tab/voice_39")) << "no unlock service: every other voice may be chosen";
    EXPECT_EQ(view_.texts["sysf_info_name"], "chara_name_06");
}

// Only a character whose second voice has a picture of its own gets another portrait, placed
// after the characters' own.
TEST(MemberPortraitTest, OnlyASecondVoiceWithItsOwnPictureChangesThePortrait) {
    struct Case {
        uint8_t character;
        bool secondVoice;
        int32_t crop;
    };
    for (const Case c : {Case{25, false, 25}, Case{25, true, 42}, Case{24, true, 24}, Case{26, true, 26}, Case{0, true, 0},
                         Case{39, true, 39}, Case{40, true, 40}}) {
        EXPECT_EQ(MemberPortraitOf(c.character, c.secondVoice), c.crop) << int{c.character} << " " << c.secondVoice;
    }
}

// The member's own character shows the voice the team keeps for it; the cell under the cursor
// follows the voice chosen now, and a cell the cursor left shows its first voice again.
TEST_F(ObjCharaSelectTabTest, TheCellsShowTheChosenVoicesPortrait) {
    store_.record.savedTeams[0].members[1].characterId = 25;
    store_.record.savedTeams[0].members[1].flags = 1;
    work_.Load(0);
    OpenFor(1);
    const auto& list = tab_.GetList();
    const auto at = static_cast<uint32_t>(std::find(list.begin(), list.end(), 25) - list.begin());
    ASSERT_LT(at, list.size());
    ASSERT_EQ(tab_.GetCursor(), at);
    const std::string cell = "character_tab/chara_" + std::to_string(at);
    EXPECT_EQ(view_.crops[cell], 42) << "the kept second voice";
    tab_.ShowVoice(false);
    EXPECT_EQ(view_.crops[cell], 25);
    tab_.ShowVoice(true);
    EXPECT_EQ(view_.crops[cell], 42);
    Press(&TeamSettingKeys::right);
    ASSERT_NE(tab_.GetCursor(), at);
    tab_.ShowVoice(false);
    EXPECT_EQ(view_.crops[cell], 42) << "away from the cursor the team's kept voice shows";
    store_.record.savedTeams[0].members[1].flags = 0;
    work_.Load(0);
    tab_.ShowVoice(false);
    EXPECT_EQ(view_.crops[cell], 25);
}

TEST_F(ObjCharaSelectTabTest, TheGridMovesByRowsAndWraps) {
    OpenFor(2);
    ASSERT_EQ(tab_.GetCursor(), 0u);
    Press(&TeamSettingKeys::left);
    EXPECT_EQ(tab_.GetCursor(), 39u);
    Press(&TeamSettingKeys::down);
    EXPECT_EQ(tab_.GetCursor(), 7u) << "down from the last row comes to the first";
    Press(&TeamSettingKeys::up);
    EXPECT_EQ(tab_.GetCursor(), 39u);
    EXPECT_EQ(CountCues(kCueCursor), 3u);
}

TEST_F(ObjCharaSelectTabTest, AnotherMembersCharacterIsRefused) {
    OpenFor(0);
    Press(&TeamSettingKeys::right);
    ASSERT_EQ(tab_.CharacterUnderCursor(), 3);
    Press(&TeamSettingKeys::decide);
    EXPECT_EQ(CountCues(kCueRefuse), 1u);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kIdle);
    EXPECT_FALSE(work_.IsChanged());
}

TEST_F(ObjCharaSelectTabTest, DecidingWritesTheCharacterWithThePendingSkill) {
    store_.record.savedTeams[0].members[1].specialSlot = 2;
    work_.Load(0);
    OpenFor(1);
    Press(&TeamSettingKeys::right);
    ASSERT_EQ(tab_.CharacterUnderCursor(), 2);
    Press(&TeamSettingKeys::decide);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kDecided);
    EXPECT_EQ(work_.GetRecord().members[1].characterId, 2);
    EXPECT_EQ(work_.GetRecord().members[1].specialSlot, 0) << "a new character starts on its first skill";
    EXPECT_TRUE(work_.IsChanged());
    Press(&TeamSettingKeys::left);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kDecided) << "no input once decided";
}

// A skill chosen for the member's own character stays when the tab is cancelled; one chosen
// for another character is used only if that character is decided.
TEST_F(ObjCharaSelectTabTest, CancelWritesTheKeptSkillBack) {
    store_.record.savedTeams[0].members[0].specialSlot = 1;
    work_.Load(0);
    OpenFor(0);
    tab_.SetPendingSkill(2);
    Press(&TeamSettingKeys::right);
    tab_.SetPendingSkill(1);
    Press(&TeamSettingKeys::back);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kCancelled);
    EXPECT_EQ(work_.GetRecord().members[0].characterId, 6);
    EXPECT_EQ(work_.GetRecord().members[0].specialSlot, 2);
    EXPECT_TRUE(work_.IsChanged()) << "a cancel always counts as a change";
    EXPECT_EQ(CountCues(kCueCancel), 1u);
}

TEST_F(ObjCharaSelectTabTest, AClickOnACellDecidesIt) {
    OpenFor(2);
    TeamSettingKeys hover;
    hover.hoverShape = teamsetting_mouse_area::kFirstCharacterCell + 5;
    tab_.Step(hover);
    EXPECT_EQ(tab_.GetCursor(), 5u);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kIdle);
    TeamSettingKeys click;
    click.clickShape = teamsetting_mouse_area::kFirstCharacterCell + 7;
    tab_.Step(click);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kDecided);
    EXPECT_EQ(work_.GetRecord().members[2].characterId, 14);
    TeamSettingKeys outside;
    outside.clickShape = teamsetting_mouse_area::kFirstCharacterCell + 40;
    OpenFor(2);
    tab_.Step(outside);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kIdle) << "no cell past the list";
}

TEST_F(ObjCharaSelectTabTest, DetailsAskForTheCharacterWindow) {
    OpenFor(0);
    Press(&TeamSettingKeys::details);
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kOpenWindow);
    tab_.ClearRequest();
    EXPECT_EQ(tab_.GetRequest(), ObjCharaSelectTab::kIdle);
}

}  // namespace
}  // namespace app::ui::teamsetting
