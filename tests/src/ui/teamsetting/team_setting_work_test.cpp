// The working copy: what it loads, when it counts as changed, and what a save writes.
#include "src/ui/teamsetting/team_setting_work.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;

class TeamSettingWorkTest : public ::testing::Test {
protected:
    void SetUp() override { CountingTeamStore::writes = 0; }
    TeamSettingStore Store() { return {&store_.record, &CountingTeamStore::Count}; }
    CountingTeamStore store_;
};

TEST_F(TeamSettingWorkTest, StartsOnTeamZeroUnchanged) {
    store_.record.savedTeams[0].members[1].characterId = 21;
    TeamSettingWork work(Store());
    EXPECT_EQ(work.GetTeamIndex(), 0u);
    EXPECT_EQ(work.GetRecord().members[1].characterId, 21);
    EXPECT_FALSE(work.IsChanged());
    EXPECT_EQ(work.GetMemberSlot(), 0u);
    EXPECT_EQ(work.GetCardSlot(), 0u);
}

TEST_F(TeamSettingWorkTest, LoadTakesASavedTeamAndDropsChanges) {
    TeamSettingWork work(Store());
    SavedSkillBattleTeam edited = work.GetRecord();
    edited.byte56 = 1;
    work.SetRecord(edited, false);
    ASSERT_TRUE(work.IsChanged());
    work.Load(3);
    EXPECT_EQ(work.GetTeamIndex(), 3u);
    EXPECT_EQ(work.GetRecord().members[0].characterId, 17);
    EXPECT_FALSE(work.IsChanged());
    work.Load(10);
    EXPECT_EQ(work.GetTeamIndex(), 3u) << "an index past the ten teams changes nothing";
    EXPECT_EQ(work.GetRecord().members[0].characterId, 17);
}

TEST_F(TeamSettingWorkTest, SetRecordMarksChangedUnlessKeptClean) {
    TeamSettingWork work(Store());
    work.SetRecord(work.GetRecord(), true);
    EXPECT_FALSE(work.IsChanged());
    work.SetRecord(work.GetRecord(), false);
    EXPECT_TRUE(work.IsChanged()) << "a caller's edit counts even when the bytes are the same";
}

TEST_F(TeamSettingWorkTest, SaveWritesTheTeamIntoItsSlotAndCommitsTheBlock) {
    TeamSettingWork work(Store());
    work.Load(4);
    SavedSkillBattleTeam edited = work.GetRecord();
    edited.members[2].characterId = 30;
    edited.cardIds[1] = 7;
    work.SetRecord(edited, false);
    EXPECT_EQ(store_.record.savedTeams[4].members[2].characterId, 0) << "nothing reaches the save before it";
    work.Save();
    EXPECT_FALSE(work.IsChanged());
    EXPECT_EQ(CountingTeamStore::writes, 1);
    EXPECT_EQ(std::memcmp(&store_.record.savedTeams[4], &edited, sizeof edited), 0);
    EXPECT_EQ(store_.record.savedTeams[3].members[2].characterId, 14) << "the other teams stay";
}

// Without save data the screen still runs on a zeroed team and writes nothing anywhere.
TEST_F(TeamSettingWorkTest, WithoutSaveDataNothingIsLoadedOrWritten) {
    TeamSettingWork work({nullptr, &CountingTeamStore::Count});
    const SavedSkillBattleTeam zero{};
    EXPECT_EQ(std::memcmp(&work.GetRecord(), &zero, sizeof zero), 0);
    work.Load(5);
    EXPECT_EQ(work.GetTeamIndex(), 0u);
    work.SetRecord(zero, false);
    work.Save();
    EXPECT_FALSE(work.IsChanged());
    EXPECT_EQ(CountingTeamStore::writes, 0);
    EXPECT_TRUE(work.CardStore().owned.empty());
}

}  // namespace
}  // namespace app::ui::teamsetting
