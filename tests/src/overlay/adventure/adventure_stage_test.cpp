#include "src/overlay/adventure/adventure_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/element/ui_text_accessor.h"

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
        for (auto& entry : progress_) entry = AdventureStageProgress{};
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
    AdventureStageProgress progress_[kProgressEntryCount]{};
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
    const AdventureStageProgress& entry = progress_[GetProgressIndexOf(2, 3)];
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

namespace app::adventure {
namespace {

class AdventureDialogueRowsTest : public AdventureStageTest {
protected:
    void SetUp() override {
        AdventureStageTest::SetUp();
        manzai_ = std::make_unique<app::rfl::AdventureManzaiParam>();
        for (auto& row : manzai_->manzaiDemoData) row.capterNo = 0;
        book_.manzai = manzai_.get();
    }
    app::rfl::AdventureManzaiDemoData& Row(int32_t index, int32_t chapter, int32_t stageNo, int32_t displayIndex,
                                           uint8_t parts) {
        app::rfl::AdventureManzaiDemoData& row = manzai_->manzaiDemoData[index];
        row = {0, chapter, stageNo, 0, parts, displayIndex};
        return row;
    }
    std::unique_ptr<app::rfl::AdventureManzaiParam> manzai_;
};

TEST_F(AdventureDialogueRowsTest, RowsAreFoundByStageOrGalleryPlaceAndCountedPerChapter) {
    Row(3, 2, 4, 1, 2);
    Row(5, 2, 4, 7, 0);  // a second row of the same stage: the first wins
    Row(6, 2, 5, 2, 1);
    EXPECT_EQ(FindManzaiDemo(book_, 2, 4, 0), &manzai_->manzaiDemoData[3]);
    EXPECT_EQ(FindManzaiDemo(book_, 2, 4, 1), nullptr);
    EXPECT_EQ(FindManzaiDemoByDisplayIndex(book_, 2, 2), &manzai_->manzaiDemoData[6]);
    EXPECT_EQ(CountChapterManzaiDemos(book_, 2), 3);
    // Unlocked once the row's stage is cleared.
    Param(2, 0, 5, 0);
    EXPECT_FALSE(IsManzaiDemoUnlocked(book_, 2, 2));
    progress_[GetProgressIndexOf(2, 0)].flags = kProgressCleared;
    EXPECT_TRUE(IsManzaiDemoUnlocked(book_, 2, 2));
    EXPECT_FALSE(IsManzaiDemoUnlocked(book_, 2, 9));
    AdventureBook without = book_;
    without.manzai = nullptr;
    EXPECT_EQ(FindManzaiDemo(without, 2, 4, 0), nullptr);
}

TEST_F(AdventureDialogueRowsTest, ARowHoldsThePartsItsKindNames) {
    struct Case {
        uint8_t parts;
        bool first;
        bool second;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{7, false, false}}) {
        const app::rfl::AdventureManzaiDemoData row{0, 1, 1, 0, c.parts, 0};
        EXPECT_EQ(ManzaiDemoHasPart(row, 0), c.first) << int(c.parts);
        EXPECT_EQ(ManzaiDemoHasPart(row, 1), c.second) << int(c.parts);
        EXPECT_FALSE(ManzaiDemoHasPart(row, 2));
    }
}

TEST_F(AdventureStageTest, TheBestRecordIsWrittenInTheWordsOfItsRankType) {
    struct Case {
        uint8_t rankType;
        uint32_t best;
        const char* text;
    };
    const Case cases[] = {
        {0, 123456, "00123456"},    {0, 123456789, "99999999"}, {1, 83450, "01:23.45"},
        {1, 7000000, "99:59.99"},   {2, 12, "12"},              {3, 40, "00000040"},
    };
    Param(1, 0, 1, 0);
    for (const Case& c : cases) {
        common_->chapterParam[0].stageParam[0].rankType = c.rankType;
        ASSERT_TRUE(LoadChapter(book_, 1));
        // The best record at bytes 4 to 7 between filled neighbours: a read off by one shows.
        std::memset(&progress_[0], 0xAB, sizeof(progress_[0]));
        std::memcpy(reinterpret_cast<uint8_t*>(&progress_[0]) + 4, &c.best, sizeof(c.best));
        std::string text = "unchanged";
        FormatStageBestRecord(&text, book_, 1, 1, 0);
        EXPECT_EQ(text, c.text) << int(c.rankType) << " " << c.best;
    }
    common_->chapterParam[0].stageParam[0].rankType = 7;
    ASSERT_TRUE(LoadChapter(book_, 1));
    std::string text = "unchanged";
    FormatStageBestRecord(&text, book_, 1, 1, 0);
    EXPECT_EQ(text, "unchanged");
}

TEST(AdventureAreaStatesTest, EachAreaListsItsLooksAndTheStagesThatSwitchToThem) {
    int32_t count = -1;
    const AdventureAreaState* area1 = GetAreaTableEntry(1, &count);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(area1[0].state, "default");
    EXPECT_STREQ(area1[3].state, "clear5_8");
    EXPECT_EQ(area1[3].stageNo, 7);  // the row names stage 7
    EXPECT_EQ(area1[3].joint, 1);
    EXPECT_EQ(GetAreaTableEntry(0, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetAreaTableEntry(3, &count), nullptr);
    ASSERT_NE(GetAreaTableEntry(5, &count), nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(GetAreaTableEntry(6, &count), nullptr);
    EXPECT_EQ(GetAreaTableEntry(-1, &count), nullptr);
}

}  // namespace
}  // namespace app::adventure

namespace app::adventure {
namespace {

// What a stage's name text is given, in order.
class StageNameText final : public rk::ui::UITextTarget {
public:
    void SetLiteralText(std::string_view utf8) override { log.push_back("literal " + std::string(utf8)); }
    void SetText(std::string_view key) override { log.push_back("text " + std::string(key)); }
    void SetTextWithStyle(std::string_view key, std::string_view) override { SetText(key); }
    void ClearText() override {}
    void SetVariable(std::string_view name, std::string_view value) override {
        log.push_back(std::string(name) + "=" + std::string(value));
    }
    void SetVariableText(std::string_view, const char16_t*, size_t) override {}
    void SetVariableKey(std::string_view name, std::string_view key) override {
        log.push_back(std::string(name) + "=key " + std::string(key));
    }
    void ClearVariables() override {}
    void Refresh() override {}
    std::vector<std::string> log;
};

TEST(AdventureStageNameTest, PrefixNumberAndSuffixAreTheTextsVariables) {
    StageNameText practice;
    FormatStageName(&practice, 4, 1, "ADV_STAGE_NAME");
    EXPECT_EQ(practice.log, (std::vector<std::string>{"ADV_Stage_PREFIX=key ADV_STAGE_PREFIX_P", "ADV_Stage_NUM=4",
                                                      "ADV_Stage_SUFFIX=", "text ADV_STAGE_NAME"}));
    StageNameText route;
    FormatStageName(&route, 2, 5, "ADV_STAGE_NAME");
    EXPECT_EQ(route.log, (std::vector<std::string>{"ADV_Stage_PREFIX=", "ADV_Stage_NUM=2",
                                                   "ADV_Stage_SUFFIX=key ADV_STAGE_SUFFIX_B", "text ADV_STAGE_NAME"}));
    StageNameText extra;
    FormatStageName(&extra, 10, 3, "K");
    EXPECT_EQ(extra.log.front(), "ADV_Stage_PREFIX=");  // the extra stage has no prefix key
    FormatStageName(nullptr, 1, 0, "K");
}

TEST_F(AdventureStageTest, TheCurrentStagesPlayerAndItsLook) {
    app::rfl::AdventureStageParam& p = Param(1, 0, 1, 0);
    p.playerCharaId = 25;
    p.isPlayerDarkChr25 = true;
    SetCurrentStage(book_, 1, 1, 0);
    EXPECT_EQ(GetCurrentStagePlayerCharacter(book_), 25);
    EXPECT_EQ(GetCurrentStagePlayerVariant(book_), 1);
    p.isPlayerDarkChr25 = false;
    ASSERT_TRUE(LoadChapter(book_, 1));
    EXPECT_EQ(GetCurrentStagePlayerVariant(book_), 6);
}

}  // namespace
}  // namespace app::adventure

namespace app::adventure {
namespace {

// Only a stage ranked by its time counts its match's time; a book without a session has no
// current stage to count.
TEST_F(AdventureStageTest, AStageRankedByItsTimeIsTimed) {
    const std::pair<uint8_t, bool> cases[] = {{1, true}, {0, false}, {2, false}, {3, false}};
    for (const auto& [rankType, timed] : cases) {
        SCOPED_TRACE(testing::Message() << "rank type " << int{rankType});
        Param(3, 0, 1, 0).rankType = 1;
        Param(3, 1, 2, 0).rankType = rankType;
        ASSERT_TRUE(LoadChapter(book_, 3));
        SetCurrentStage(book_, 3, 2, 0);
        EXPECT_EQ(IsCurrentStageTimed(book_), timed);
    }
    book_.session = nullptr;
    EXPECT_FALSE(IsCurrentStageTimed(book_));
}

}  // namespace
}  // namespace app::adventure
