#include "src/overlay/adventure/adventure_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace app::adventure {
namespace {

class AdventureStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        common_ = std::make_unique<app::rfl::AdventureCommonParam>();
        for (auto& chapter : common_->chapterParam) {
            for (auto& stage : chapter.stageParam) stage = app::rfl::AdventureStageParam{};
        }
        session_ = AdventureSessionHead{};
        for (auto& entry : progress_) entry = AdventureStageRecord{};
        book_ = {common_.get(), &session_, progress_};
    }
    app::rfl::AdventureStageParam& Param(int32_t chapter, int32_t slot, uint8_t stageNo, int32_t stageType) {
        app::rfl::AdventureStageParam& p = common_->chapterParam[chapter - 1].stageParam[slot];
        p.stageNo = stageNo;
        p.stageType = stageType;
        return p;
    }

    std::unique_ptr<app::rfl::AdventureCommonParam> common_;
    AdventureSessionHead session_{};
    AdventureStageRecord progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST_F(AdventureStageTest, LoadChapterConvertsTheStageParameters) {
    app::rfl::AdventureStageParam& p = Param(2, 3, 5, 4);
    p.ruleType = 3;
    p.ingameChangeBgType[0] = 0;
    p.ingameChangeBgType[1] = 7;
    p.bossBgmType[0] = 0;
    p.bossBgmType[1] = 5;
    p.comGumoThinkLevel = 6;
    p.clearLimitValue = 0x12345;
    p.clearNorma[3] = 99;
    ASSERT_TRUE(LoadChapter(book_, 2));
    const AdventureStage& s = session_.stages[3];
    EXPECT_EQ(session_.loadedChapter, 2);
    EXPECT_EQ(s.stageNo, 5);
    EXPECT_EQ(s.stageType, 4);
    EXPECT_EQ(s.gameKind, 9);
    EXPECT_EQ(s.ingameBg[0], 0);
    EXPECT_EQ(s.ingameBg[1], 9);
    EXPECT_EQ(s.bossBgm[0], 49u);
    EXPECT_EQ(s.bossBgm[1], 20u);
    EXPECT_EQ(s.comGumoThink, 6);
    EXPECT_EQ(s.baseComGumoThink, 6);
    EXPECT_EQ(s.clearLimitValue, 0x2345);
    EXPECT_EQ(s.clearNorma[3], 99);
    EXPECT_EQ(session_.stages[0].stageNo, 0);  // empty slots stay empty
    const AdventureStageRecord& entry = progress_[GetProgressIndexOf(2, 3)];
    EXPECT_NE(entry.flags & kProgressInData, 0);
    EXPECT_EQ(entry.flags2 & kProgressKindSpecial, 0);
}

TEST_F(AdventureStageTest, SpecialStagesAreMarkedAndChaptersOutsideTheRangeLoadNothing) {
    Param(1, 0, 1, 2);
    ASSERT_TRUE(LoadChapter(book_, 1));
    EXPECT_NE(progress_[0].flags2 & kProgressKindSpecial, 0);
    session_.loadedChapter = 1;
    EXPECT_FALSE(LoadChapter(book_, 0));
    EXPECT_FALSE(LoadChapter(book_, 11));
    EXPECT_EQ(session_.loadedChapter, 1);
}

TEST_F(AdventureStageTest, LookupsFindTheFirstMatchingSlotAndFallBackToSlotZero) {
    Param(3, 2, 4, 0);
    Param(3, 5, 4, 0);
    EXPECT_EQ(FindStageIndex(book_, 3, 4, 0), 2);
    EXPECT_EQ(FindStageIndex(book_, 3, 9, 0), 0);
    EXPECT_EQ(GetProgressIndexOfStage(book_, 3, 4, 0), 32);
    EXPECT_EQ(GetProgressIndexOf(0, 3), -12);
    EXPECT_EQ(GetProgressIndexOf(10, 20), 135);
    progress_[0].flags = kProgressCleared;
    EXPECT_TRUE(IsStageCleared(book_, 11, 1, 0));  // a negative index reads entry 0
}

TEST_F(AdventureStageTest, FourthStarNeedsEveryStageClearedWithThreeStars) {
    Param(4, 0, 1, 0);
    Param(4, 1, 2, 0);
    const uint16_t threeStars = kProgressCleared | kProgressBestRankMask;
    progress_[GetProgressIndexOf(4, 0)].flags = threeStars;
    progress_[GetProgressIndexOf(4, 1)].flags = kProgressCleared | (2u << 1);
    UpdateChapterFourthStar(book_, 4);
    EXPECT_FALSE(IsFourthStarAvailable(book_, 4, 1, 0));
    progress_[GetProgressIndexOf(4, 1)].flags = threeStars;
    UpdateChapterFourthStar(book_, 4);
    EXPECT_TRUE(IsFourthStarAvailable(book_, 4, 1, 0));
    EXPECT_TRUE(IsFourthStarAvailable(book_, 4, 2, 0));
    UpdateChapterFourthStar(book_, 5);  // all slots empty: nothing marked
    EXPECT_EQ(progress_[GetProgressIndexOf(5, 0)].flags, 0);
}

TEST_F(AdventureStageTest, CurrentStageFromTheStageCode) {
    Param(2, 4, 3, 5).comCharaId = 7;
    SetCurrentStage(book_, 2, 3, 5);
    EXPECT_EQ(session_.stageCode, 12);
    EXPECT_EQ(session_.loadedChapter, 2);
    EXPECT_EQ(GetCurrentStage(book_).comChara, 7);
    EXPECT_EQ(GetStageRewardPoints(book_, 3), 86);
    std::string key;
    SetupStageResultPanel(&key, book_, true);
    EXPECT_EQ(key, "result_002_003B_Player");
    session_.stageCode = 200;
    const StageNumbers numbers = GetCurrentStageNumbers(book_);
    EXPECT_EQ(numbers.chapter, 15);
    EXPECT_EQ(numbers.stageNo, 10);
    EXPECT_EQ(&GetCurrentStageProgress(book_), &progress_[0]);
}

struct LabelCase {
    int32_t stageNo, stageType;
    bool twoDigits, omitExtra;
    const char* expected;
};

TEST(AdventureKeysTest, StageLabels) {
    const LabelCase cases[] = {
        {3, 0, false, false, "3"}, {3, 1, true, false, "P03"}, {4, 2, false, false, "S4"},
        {5, 3, false, false, "EX5"}, {5, 3, false, true, "5"}, {2, 5, true, false, "02B"},
    };
    for (const LabelCase& c : cases) {
        std::string out;
        ASSERT_TRUE(FormatStageLabel(&out, c.stageNo, c.stageType, c.twoDigits, c.omitExtra));
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_FALSE(FormatStageLabel(nullptr, 1, 0, false, false));
}

TEST(AdventureKeysTest, ClearConditionAndTitleKeys) {
    std::string out;
    FormatClearCondition(&out, 9, 5, 3);
    EXPECT_EQ(out, "ADV_CLEAR_CONDITON_9_5");
    FormatClearCondition(&out, 2, 4, 1);
    EXPECT_EQ(out, "ADV_CLEAR_CONDITON_2-P4");
    FormatClearCondition(&out, 3, 2, 6);
    EXPECT_EQ(out, "ADV_CLEAR_CONDITON_3_2C");
    EXPECT_TRUE(FormatScenarioTitleKey(&out, 4, 0, 5));
    EXPECT_EQ(out, "scenario_title_04");
    EXPECT_TRUE(FormatScenarioTitleKey(&out, 5, 0, 2));
    EXPECT_EQ(out, "scenario_title_12");
    EXPECT_TRUE(FormatScenarioTitleKey(&out, 4, 0, 2));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(FormatScenarioTitleKey(&out, 9, 0, 3));
    EXPECT_EQ(out, "scenario_title_09");
    EXPECT_FALSE(FormatScenarioTitleKey(&out, 4, 0, 3));
    EXPECT_EQ(out, "scenario_title_01");
    EXPECT_FALSE(FormatScenarioTitleKey(&out, 4, 0, 7));
}

TEST(AdventureKeysTest, TablesByKindAndTheirEdges) {
    EXPECT_EQ(GetAdventureGameKind(0), 1);
    EXPECT_EQ(GetAdventureGameKind(8), 0);
    EXPECT_EQ(GetAdventureGameKind(11), 14);
    EXPECT_EQ(GetAdventureGameKind(200), 0);
    EXPECT_STREQ(GetModeNameKey(0), "adv_mode08");
    EXPECT_STREQ(GetModeNameKey(6), "");
    EXPECT_STREQ(GetModeNameKey(14), "adv_mode11");
    EXPECT_STREQ(GetModeNameKey(-1), "");
    EXPECT_EQ(GetRuleIconKind(10), 0);
    EXPECT_EQ(GetRuleIconKind(13), 1);
    EXPECT_EQ(GetRuleIconKind(5), 2);
    EXPECT_EQ(GetRuleIconKind(8), 3);
    EXPECT_EQ(GetRuleIconKind(1), 4);
    EXPECT_EQ(GetRuleIconKind(99), 4);
    EXPECT_STREQ(GetBestRecordLabelKey(1), "ADV_BEST_RECORD_INDEX_TIME");
    EXPECT_STREQ(GetAreaNameKey(5), "ADV_MAP_AREA_BOSS");
    EXPECT_STREQ(GetAreaNameKey(6), "");
}

}  // namespace
}  // namespace app::adventure
