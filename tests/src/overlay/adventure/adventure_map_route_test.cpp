#include "src/overlay/adventure/adventure_map_route.h"

#include <gtest/gtest.h>

#include <memory>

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
    }
    void Param(int32_t chapter, int32_t slot, uint8_t stageNo, int32_t type) {
        common_->chapterParam[chapter - 1].stageParam[slot].stageNo = stageNo;
        common_->chapterParam[chapter - 1].stageParam[slot].stageType = type;
    }
    uint16_t& Flags(int32_t chapter, int32_t slot) { return progress_[GetProgressIndexOf(chapter, slot)].flags; }

    std::unique_ptr<app::rfl::AdventureCommonParam> common_;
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

}  // namespace
}  // namespace app::adventure
