#include "src/overlay/adventure/adventure_session_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/src/script/script_test_support.h"

namespace app::adventure {
namespace {

class AdventureSessionCommandsTest : public ScriptFixture {
protected:
    void RunWithSession(const std::string& text) {
        Load(text);
        manager_->Context().SetCommandTarget(&commands_);
        manager_->RunPhaseFrom(0, 0);
    }
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_{nullptr, &session_, progress_};
    AdventureSessionCommands commands_{book_, &target_};
};

constexpr const char* kStageData =
    "SetStageData 4 1 3 2 1 0 1 0 1 0 1 6 0 40 5 9 1 2 0 1 300 400 10 2 11 3 7 2 70000 8 1 100 200 300 2";

TEST_F(AdventureSessionCommandsTest, SetStageDataFillsTheFirstFreeRecordAndMarksItsEntry) {
    session_.loadedChapter = 9;
    session_.stages[0].stageNo = 1;
    RunWithSession(std::string(":main SetAreaID 3 ") + kStageData + " MzSetBG 2 return");
    EXPECT_EQ(session_.areaId, 3);
    const AdventureStage& s = session_.stages[1];
    EXPECT_EQ(s.stageNo, 4);
    EXPECT_EQ(s.stageType, 1);
    EXPECT_EQ(s.gameKind, 9);
    EXPECT_TRUE(s.symbolVisible[0]);
    EXPECT_FALSE(s.symbolVisible[1]);
    EXPECT_EQ(s.stageBg, 6);
    EXPECT_EQ(s.ingameBg[0], 0);
    EXPECT_EQ(s.ingameBg[1], 0);  // beyond the table: no background
    EXPECT_EQ(s.bossBgm[0], 20u);
    EXPECT_EQ(s.bossBgm[1], 49u);  // beyond the table: the match's own music
    EXPECT_EQ(s.comChara, 2);
    EXPECT_EQ(s.comBigBangHp, 400);
    EXPECT_EQ(s.comGumoThink, 7);
    EXPECT_EQ(s.baseComGumoThink, 7);
    EXPECT_EQ(s.clearLimitValue, static_cast<uint16_t>(70000));
    EXPECT_EQ(s.clearNorma[2], 300);
    EXPECT_EQ(s.clearNorma[3], 0);
    EXPECT_EQ(s.rankType, 2);
    const AdventureStageProgress& entry = progress_[GetProgressIndexOf(9, 1)];
    EXPECT_NE(entry.flags & kProgressInData, 0);
    EXPECT_NE(entry.flags2 & kProgressKindSpecial, 0);
    ASSERT_EQ(target_.log.size(), 1u);  // the dialogue's own commands go on to its target
    EXPECT_EQ(target_.log[0], "MzSetBG 2");
}

TEST_F(AdventureSessionCommandsTest, WithEveryRecordInUseTheArgumentsRunAsCommands) {
    session_.loadedChapter = 1;
    for (AdventureStage& stage : session_.stages) stage.stageNo = 9;
    RunWithSession(":main int x 0 SetStageData add x x 1 return");
    EXPECT_EQ(IntVar("x"), 1);
}

TEST_F(AdventureSessionCommandsTest, WithoutALoadedChapterNoEntryIsMarked) {
    RunWithSession(std::string(":main ") + kStageData + " return");
    EXPECT_EQ(session_.stages[0].stageNo, 4);
    EXPECT_EQ(progress_[0].flags, 0);
}

}  // namespace
}  // namespace app::adventure
