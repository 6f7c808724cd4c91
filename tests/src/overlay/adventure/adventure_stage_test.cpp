#include "src/overlay/adventure/adventure_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/element/ui_text_accessor.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"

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

namespace app::adventure {
namespace {

// Chapter 1 stage 1 and chapter 2 stage 3 cleared, chapter 2 stage 4 not; item 23 unlocked,
// item 24 not.
class StageOpenConditionTest : public AdventureStageTest {
protected:
    void SetUp() override {
        AdventureStageTest::SetUp();
        map_ = std::make_unique<app::rfl::AdventureMapParam>();
        Param(1, 0, 1, 0);
        Param(2, 2, 3, 0);
        Param(2, 3, 4, 0);
        ASSERT_TRUE(LoadChapter(book_, 1));
        ASSERT_TRUE(LoadChapter(book_, 2));
        progress_[GetProgressIndexOf(1, 0)].flags |= kProgressCleared;
        progress_[GetProgressIndexOf(2, 2)].flags |= kProgressCleared;
        record_ = std::make_unique<SaveMainBlock>();
        unlocks_.SetSaveRecord(record_.get());
        unlocks_.Unlock(23);
        book_.map = map_.get();
        book_.unlocks = &unlocks_;
    }
    void Row(int32_t index, uint32_t chapter, uint32_t stageNo, int32_t item) {
        map_->allStageData.stageOpenParam[index] = {chapter, stageNo, 0, item};
    }

    std::unique_ptr<app::rfl::AdventureMapParam> map_;
    std::unique_ptr<SaveMainBlock> record_;
    app::game::UnlockDataManager unlocks_;
};

TEST_F(StageOpenConditionTest, TheStageMustBeClearedAndTheItemUnlocked) {
    struct Case {
        const char* what;
        uint32_t chapter, stageNo;
        int32_t item;
        bool met;
    };
    const Case cases[] = {
        {"stage cleared", 2, 3, 0, true},
        {"stage not cleared", 2, 4, 0, false},
        {"item unlocked", 0, 0, 23, true},
        {"item locked", 0, 0, 24, false},
        {"stage cleared, item locked", 2, 3, 24, false},
        {"stage cleared, item unlocked", 2, 3, 23, true},
        {"no stage number: no stage to wait for", 2, 0, 0, true},
        {"no chapter: no stage to wait for", 0, 4, 0, true},
        // Neither may alias a stage that exists (stage 259 is no stage 3, chapter 11 no entry 0).
        {"stage number beyond a byte", 2, 259, 0, false},
        {"chapter beyond the story", 11, 1, 0, false},
    };
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) Row(i + 1, cases[i].chapter, cases[i].stageNo, cases[i].item);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(IsStageOpenConditionMet(book_, i + 1), cases[i].met);
    }
    book_.unlocks = nullptr;
    EXPECT_FALSE(IsStageOpenConditionMet(book_, 3)) << "without save data no item is unlocked";
    EXPECT_TRUE(IsStageOpenConditionMet(book_, 1));
}

TEST_F(StageOpenConditionTest, NoConditionAndIndicesOutsideTheRows) {
    Row(0, 2, 4, 0);  // not met
    Row(99, 2, 3, 0);  // met
    const std::pair<int32_t, bool> cases[] = {{-1, true}, {0, false}, {99, true}, {100, false}, {-2, false}, {1000, false}};
    for (const auto& [index, met] : cases) EXPECT_EQ(IsStageOpenConditionMet(book_, index), met) << index;
    Row(0, 2, 3, 0);  // the rows beyond read row 0
    EXPECT_TRUE(IsStageOpenConditionMet(book_, 100));
    EXPECT_TRUE(IsStageOpenConditionMet(book_, -2));
    // -1 holds without reading the map; any other row needs it.
    book_.map = nullptr;
    EXPECT_TRUE(IsStageOpenConditionMet(book_, -1));
    EXPECT_FALSE(IsStageOpenConditionMet(book_, 1));
}

// A chapter outside the story leaves the session's records and every progress entry as they
// were; under its second name the load does the same work.
TEST_F(AdventureStageTest, LoadingAChapterOutsideTheStoryChangesNothing) {
    Param(4, 1, 2, 3).comCharaId = 9;
    ASSERT_TRUE(LoadChapterData(book_, 4));
    EXPECT_EQ(session_.stages[1].comChara, 9);
    EXPECT_NE(progress_[GetProgressIndexOf(4, 1)].flags2 & kProgressKindSpecial, 0);
    unsigned char sessionBefore[sizeof(session_)];
    std::memcpy(sessionBefore, &session_, sizeof(session_));
    AdventureStageProgress progressBefore[kProgressEntryCount];
    std::memcpy(progressBefore, progress_, sizeof(progress_));
    for (int32_t chapter : {0, 11, -1, 15}) {
        SCOPED_TRACE(chapter);
        EXPECT_FALSE(LoadChapter(book_, chapter));
        EXPECT_FALSE(LoadChapterData(book_, chapter));
        EXPECT_EQ(std::memcmp(&session_, sessionBefore, sizeof(session_)), 0);
        EXPECT_EQ(std::memcmp(progress_, progressBefore, sizeof(progress_)), 0);
    }
    // A stage code of 149 or more asks for chapter 15: nothing is loaded.
    session_.stageCode = 149;
    std::memcpy(sessionBefore, &session_, sizeof(session_));
    LoadCurrentChapter(book_);
    EXPECT_EQ(std::memcmp(&session_, sessionBefore, sizeof(session_)), 0);
}

// The chapter's records are loaded when the session holds another chapter, and kept when it
// holds that one (a changed record stays).
TEST_F(AdventureStageTest, ChapterDataLoadsOnlyAnotherChapter) {
    Param(5, 0, 1, 0).comCharaId = 4;
    Param(6, 0, 1, 0).comCharaId = 8;
    AdventureSessionHead* data = GetChapterData(book_, 5);
    ASSERT_EQ(data, &session_);
    EXPECT_EQ(data->loadedChapter, 5);
    EXPECT_EQ(data->stages[0].comChara, 4);
    data->stages[0].comGumoThink = 7;  // as the difficulty adjustment changes it
    EXPECT_EQ(GetChapterData(book_, 5)->stages[0].comGumoThink, 7);
    EXPECT_EQ(GetChapterData(book_, 6)->stages[0].comChara, 8);
    SetCurrentStage(book_, 5, 1, 0);
    EXPECT_EQ(&GetCurrentStageRecord(book_), &GetCurrentStage(book_));
    EXPECT_EQ(GetCurrentStageRecord(book_).comChara, 4);
    book_.session = nullptr;
    EXPECT_EQ(GetChapterData(book_, 5), nullptr);
}

TEST(AdventureProgressIndexTest, ChapterAndSlotOutsideTheirRangesCountAsZero) {
    struct Case {
        int32_t chapter, slot, index;
    };
    const Case cases[] = {
        {1, 0, 0},    {1, 14, 14},   {2, 0, 15},   {10, 14, 149}, {3, 2, 32},
        {2, 15, 15},  {2, -1, 15},   {10, 20, 135}, {0, 3, -12},  {11, 0, -15}, {-4, 14, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetProgressIndexOf(c.chapter, c.slot), c.index) << c.chapter << ", " << c.slot;
    }
}

// The current stage's skill-battle row gives its drops: the first row of the stage's chapter,
// number and type.
TEST_F(AdventureStageTest, SkillBattleDropsOfTheCurrentStage) {
    auto& rows = common_->abilityBattleParam;
    rows[2] = {};
    rows[2].chapterNo = 3;
    rows[2].stageNo = 4;
    rows[2].stageType = 0;  // another type
    rows[4] = {};
    rows[4].chapterNo = 3;
    rows[4].stageNo = 4;
    rows[4].stageType = 5;
    rows[4].dropItemData.winExp = 120;
    rows[4].dropItemData.loseExp = 30;
    rows[7] = rows[4];
    rows[7].dropItemData.winExp = 999;  // the same stage again: not read
    SetCurrentStage(book_, 3, 4, 5);
    const app::rfl::AdventureAbilityBattleDropItem* drops = FindCurrentSkillBattleDrops(book_);
    ASSERT_EQ(drops, &rows[4].dropItemData);
    EXPECT_EQ(drops->winExp, 120u);
    EXPECT_EQ(drops->loseExp, 30u);
    EXPECT_EQ(FindCurrentSkillBattleParam(book_), &rows[4]);
    SetCurrentStage(book_, 3, 5, 5);
    EXPECT_EQ(FindCurrentSkillBattleDrops(book_), nullptr);
    SetCurrentStage(book_, 3, 4, 6);
    EXPECT_EQ(FindCurrentSkillBattleDrops(book_), nullptr);
    SetCurrentStage(book_, 3, 4, 5);
    book_.common = nullptr;
    EXPECT_EQ(FindCurrentSkillBattleDrops(book_), nullptr) << "no stage parameters";
}

// The points of the current stage by the rank of the session's last result.
TEST_F(AdventureStageTest, RewardPointsFollowTheSessionsLastRank) {
    SetCurrentStage(book_, 2, 3, 0);
    const std::pair<uint8_t, int32_t> cases[] = {{3, 86}, {0, 11}, {2, 51}, {4, 131}};
    for (const auto& [rank, points] : cases) {
        session_.lastRank = rank;
        EXPECT_EQ(GetStageRewardPoints(book_), points) << int{rank};
    }
}

}  // namespace
}  // namespace app::adventure
