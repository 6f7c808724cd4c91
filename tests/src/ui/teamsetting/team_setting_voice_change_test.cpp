// The members' other voices while a character is chosen: the voice key, a move of the cursor
// to another character, deciding and cancelling.
#include "src/ui/teamsetting/team_setting_voice_change.h"

#include <gtest/gtest.h>

#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;

class TeamSettingVoiceChangeTest : public ::testing::Test {
protected:
    TeamSettingVoiceChangeTest() : work_({&store_.record, &CountingTeamStore::Count}), voice_(work_, view_) {
        store_.record.savedTeams[0].members[2].flags = 1;
        work_.Load(0);
        work_.SetMemberSlot(0);
    }

    CountingTeamStore store_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    TeamSettingVoiceChange voice_;
};

TEST_F(TeamSettingVoiceChangeTest, TheMarksShowTheSavedVoices) {
    voice_.Reset();
    EXPECT_FALSE(view_.Shown("status_panel/sysf_voice_1"));
    EXPECT_TRUE(view_.Shown("status_panel/sysf_voice_3"));
    EXPECT_TRUE(voice_.IsOn(2));
}

TEST_F(TeamSettingVoiceChangeTest, DecidingWritesEveryMembersVoice) {
    voice_.StartSelect();
    EXPECT_TRUE(voice_.Toggle(6));
    EXPECT_EQ(work_.GetVoiceFlag(), 1);
    EXPECT_TRUE(view_.Shown("status_panel/sysf_voice_1"));
    EXPECT_FALSE(work_.IsChanged()) << "nothing is written before the decision";
    voice_.Decide();
    EXPECT_EQ(work_.GetRecord().members[0].flags & 1, 1);
    EXPECT_EQ(work_.GetRecord().members[2].flags & 1, 1);
    EXPECT_TRUE(work_.IsChanged());
}

// Another character under the cursor turns the chosen member's other voice off; the voice
// key needs the selection running.
TEST_F(TeamSettingVoiceChangeTest, MovingToAnotherCharacterTurnsTheVoiceOff) {
    EXPECT_FALSE(voice_.Toggle(6)) << "no selection running";
    voice_.StartSelect();
    ASSERT_TRUE(voice_.Toggle(6));
    voice_.OnCursorChanged(6);
    EXPECT_TRUE(voice_.IsOn(0)) << "the member's own character keeps it";
    voice_.OnCursorChanged(2);
    EXPECT_FALSE(voice_.IsOn(0));
    EXPECT_EQ(work_.GetVoiceFlag(), 0);
    EXPECT_FALSE(voice_.Toggle(40)) << "no such character";
}

TEST_F(TeamSettingVoiceChangeTest, CancellingShowsTheVoicesAsTheyWere) {
    voice_.StartSelect();
    ASSERT_TRUE(voice_.Toggle(6));
    voice_.Cancel();
    EXPECT_FALSE(view_.Shown("status_panel/sysf_voice_1"));
    EXPECT_EQ(work_.GetRecord().members[0].flags & 1, 0);
    EXPECT_FALSE(work_.IsChanged());
}

}  // namespace
}  // namespace app::ui::teamsetting
