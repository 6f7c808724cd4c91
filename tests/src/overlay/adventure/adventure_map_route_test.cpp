#include "src/overlay/adventure/adventure_map_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "tests/src/overlay/adventure/story_map_chain.h"

namespace app::adventure {
namespace {

class MapRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        common_ = std::make_unique<app::rfl::AdventureCommonParam>();
        for (auto& chapter : common_->chapterParam) {
            for (auto& stage : chapter.stageParam) stage = app::rfl::AdventureStageParam{};
        }
        // Chapter 1: stages 1, 2 and a practice stage; chapter 2: stage 1.
        Param(1, 0, 1, 0);
        Param(1, 1, 2, 0);
        Param(1, 2, 1, 1);
        Param(2, 0, 1, 0);
        book_ = {common_.get(), &session_, progress_};
        chain_ = MakeStoryMapChain(book_);
        book_.map = chain_.get();
    }
    void Param(int32_t chapter, int32_t slot, uint8_t stageNo, int32_t type) {
        common_->chapterParam[chapter - 1].stageParam[slot].stageNo = stageNo;
        common_->chapterParam[chapter - 1].stageParam[slot].stageType = type;
    }
    uint16_t& Flags(int32_t chapter, int32_t slot) { return progress_[GetProgressIndexOf(chapter, slot)].flags; }

    std::unique_ptr<app::rfl::AdventureCommonParam> common_;
    std::unique_ptr<app::rfl::AdventureMapParam> chain_;
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST_F(MapRouteTest, StagesOpenOneAfterAnotherAsTheyAreCleared) {
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 0) & kProgressOpened, 0);
    EXPECT_EQ(Flags(1, 1) & kProgressOpened, 0);
    EXPECT_NE(Flags(1, 1) & kProgressInData, 0);
    MapStage target;
    ASSERT_TRUE(FindLatestStage(book_, {}, &target));
    EXPECT_EQ(target, (MapStage{1, 1, 0, 0}));
    Flags(1, 0) |= kProgressCleared;
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 1) & kProgressOpened, 0);
    ASSERT_TRUE(FindLatestStage(book_, {}, &target));
    EXPECT_EQ(target, (MapStage{1, 2, 0, 1}));
    // Clearing 1-2 opens the practice stage after it and the next chapter's first stage.
    Flags(1, 1) |= kProgressCleared;
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 2) & kProgressOpened, 0);
    EXPECT_NE(Flags(2, 0) & kProgressOpened, 0);
    ASSERT_TRUE(FindLatestStage(book_, {}, &target));
    EXPECT_EQ(target, (MapStage{2, 1, 0, 0}));
}

TEST_F(MapRouteTest, WithEverythingClearedTheJumpWalksOnFromTheLastPlace) {
    for (int32_t slot : {0, 1}) Flags(1, slot) |= kProgressCleared;
    Flags(2, 0) |= kProgressCleared;
    OpenReachedStages(book_);
    MapStage target;
    ASSERT_TRUE(FindLatestStage(book_, {1, 1, 0}, &target));
    EXPECT_EQ(target, (MapStage{1, 2, 0, 1}));
    ASSERT_TRUE(FindLatestStage(book_, {1, 2, 0}, &target));
    EXPECT_EQ(target, (MapStage{2, 1, 0, 0}));  // the practice stage is passed over
    EXPECT_FALSE(FindLatestStage(book_, {2, 1, 0}, &target));
}

TEST_F(MapRouteTest, NoParametersMeanNoStagesAndNoSaveMeansNothingOpens) {
    AdventureBook empty{nullptr, &session_, progress_};
    EXPECT_TRUE(ListMapStages(empty).empty());
    MapStage target;
    EXPECT_FALSE(FindLatestStage(empty, {}, &target));
    AdventureBook unsaved{common_.get(), &session_, nullptr};
    OpenReachedStages(unsaved);  // nothing to write into
    EXPECT_EQ(ListMapStages(unsaved).size(), 4u);
}

// The map's own points decide: each case is a point of a map without the first stage's point,
// so that a point that wrongly fell back on another stage would show as an opened entry.
TEST_F(MapRouteTest, APointOpensItsStageWhenAllItsConditionsHold) {
    for (int32_t slot = 1; slot <= 4; ++slot) Param(2, slot, static_cast<uint8_t>(slot + 1), 0);
    Flags(1, 0) |= kProgressCleared;
    Flags(2, 0) |= kProgressCleared;
    app::rfl::AdventureMapParam map;
    app::rfl::AllStageDataParam& data = map.allStageData;
    data.stageOpenParam[0] = {1, 1, 0, 0};  // 1-1 cleared: met
    data.stageOpenParam[1] = {1, 2, 0, 0};  // 1-2 cleared: not met
    data.stageOpenParam[2] = {2, 1, 0, 0};  // 2-1 cleared: met
    data.stageOpenParam[3] = {};            // nothing to wait for: met
    struct Case {
        const char* what;
        uint32_t chapter, stageNo;
        int8_t stageType;
        int32_t conditions[3];
        int32_t slotOpened;  // the slot of chapter 1 or 2 that opens, -1 none
    };
    const Case cases[] = {
        {"three conditions met", 1, 2, 0, {0, 2, 3}, 1},
        {"one of three unmet", 2, 2, 0, {0, 1, 2}, -1},
        {"only the last unmet", 2, 3, 0, {2, 3, 1}, -1},
        {"no condition", 2, 4, 0, {-1, -1, -1}, 3},
        {"a practice stage by its own type", 1, 1, 1, {2, -1, -1}, 2},
        {"chapter 0: no point", 0, 1, 0, {-1, -1, -1}, -1},
        {"a stage the data does not have", 1, 9, 0, {-1, -1, -1}, -1},
        {"a type the data does not have", 2, 5, 3, {-1, -1, -1}, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        app::rfl::StageLinkParam& link = data.linkParam[i];
        link = {};
        link.chapterNo = cases[i].chapter;
        link.stageNo = cases[i].stageNo;
        link.stageType = cases[i].stageType;
        std::copy(std::begin(cases[i].conditions), std::end(cases[i].conditions), link.openParamIndex);
    }
    // Joints naming rows outside the table are passed over.
    data.jointParam[0].linkStageIndex[0] = 100;
    data.jointParam[0].linkStageIndex[1] = -7;
    data.jointParam[1].linkStageIndex[0] = 1;
    book_.map = &map;
    OpenReachedStages(book_);
    std::vector<int32_t> opened;
    for (int32_t entry = 0; entry < kProgressEntryCount; ++entry) {
        if ((progress_[entry].flags & kProgressOpened) != 0) opened.push_back(entry);
    }
    std::vector<int32_t> expected;
    for (const Case& c : cases) {
        if (c.slotOpened >= 0) expected.push_back(GetProgressIndexOf(static_cast<int32_t>(c.chapter), c.slotOpened));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Flags(1, 0) & kProgressOpened, 0) << "the first stage opens by its point, and this map has none";
}

// The first stage's point opens it whatever its conditions say; a stage once opened stays
// open when its conditions no longer hold.
TEST_F(MapRouteTest, TheFirstStageAlwaysOpensAndOpenedStagesStayOpen) {
    app::rfl::AdventureMapParam map;
    app::rfl::AllStageDataParam& data = map.allStageData;
    data.stageOpenParam[0] = {2, 1, 0, 0};  // never cleared here
    data.linkParam[0].chapterNo = 1;
    data.linkParam[0].stageNo = 1;
    data.linkParam[0].stageType = 0;
    data.linkParam[0].openParamIndex[0] = 0;
    data.linkParam[1] = data.linkParam[0];
    data.linkParam[1].stageNo = 2;
    Flags(2, 0) |= kProgressOpened;
    book_.map = &map;
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 0) & kProgressOpened, 0);
    EXPECT_EQ(Flags(1, 1) & kProgressOpened, 0) << "1-2 waits for 2-1";
    EXPECT_NE(Flags(2, 0) & kProgressOpened, 0);
}

// The conditions read stages of other chapters; the chapter being played keeps its records,
// with the computer levels the automatic difficulty has set in them.
TEST_F(MapRouteTest, OpeningLeavesTheSessionAsItWas) {
    app::rfl::AdventureMapParam map;
    map.allStageData.stageOpenParam[0] = {2, 1, 0, 0};
    app::rfl::StageLinkParam& link = map.allStageData.linkParam[0];
    link.chapterNo = 1;
    link.stageNo = 2;
    link.stageType = 0;
    link.openParamIndex[0] = 0;
    Flags(2, 0) |= kProgressCleared;
    book_.map = &map;
    SetCurrentStage(book_, 1, 2, 0);
    session_.stages[1].comGumoSpeed = 77;
    const AdventureSessionHead before = session_;
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 1) & kProgressOpened, 0);
    EXPECT_EQ(session_.loadedChapter, 1);
    EXPECT_EQ(session_.stages[1].comGumoSpeed, 77);
    EXPECT_EQ(std::memcmp(&session_, &before, sizeof(before)), 0);
}

TEST_F(MapRouteTest, WithoutTheMapOnlyTheFirstStageOpens) {
    Flags(1, 0) |= kProgressCleared;
    book_.map = nullptr;
    OpenReachedStages(book_);
    EXPECT_NE(Flags(1, 0) & kProgressOpened, 0);
    for (int32_t slot : {1, 2}) EXPECT_EQ(Flags(1, slot) & kProgressOpened, 0) << slot;
    EXPECT_NE(Flags(1, 1) & kProgressInData, 0);
}

}  // namespace
}  // namespace app::adventure
