#include "src/overlay/adventure/adventure_shortcut_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/overlay/adventure/adventure_map_route.h"
#include "tests/src/overlay/adventure/story_map_chain.h"

namespace app::adventure {
namespace {

using Shortcut = app::ui::UIAdventureShortcut;

class ShortcutItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        common_ = std::make_unique<app::rfl::AdventureCommonParam>();
        for (auto& chapter : common_->chapterParam) {
            chapter.areaId = 0;
            for (auto& stage : chapter.stageParam) stage = app::rfl::AdventureStageParam{};
        }
        // Chapter 1 in area 0: stages 1, 2 and a practice stage; chapter 4 in area 3: stage 1;
        // chapter 7: stages 1 and 2; chapter 8: stage 1; chapter 9: stage 1.
        Param(1, 0, 1, 0);
        Param(1, 1, 2, 0);
        Param(1, 2, 1, 1);
        Param(4, 0, 1, 0);
        common_->chapterParam[3].areaId = 3;
        Param(7, 0, 1, 0);
        Param(7, 1, 2, 0);
        Param(8, 0, 1, 0);
        Param(9, 0, 1, 0);
        book_ = {common_.get(), &session_, progress_};
        map_ = MakeStoryMapChain(book_);
        book_.map = map_.get();
        OpenReachedStages(book_);
    }
    void Param(int32_t chapter, int32_t slot, uint8_t stageNo, int32_t type) {
        common_->chapterParam[chapter - 1].stageParam[slot].stageNo = stageNo;
        common_->chapterParam[chapter - 1].stageParam[slot].stageType = type;
    }
    uint16_t& Flags(int32_t chapter, int32_t slot) { return progress_[GetProgressIndexOf(chapter, slot)].flags; }

    std::unique_ptr<app::rfl::AdventureCommonParam> common_;
    std::unique_ptr<app::rfl::AdventureMapParam> map_;
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST(ShortcutItemNumbersTest, ChaptersOneToSevenAndNineTakeFifteenItemsEach) {
    struct Case {
        int32_t item;
        int32_t chapter;
        int32_t slot;
    };
    const Case cases[] = {{0, 1, 0}, {14, 1, 14}, {15, 2, 0}, {104, 7, 14}, {105, 9, 0}, {119, 9, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Shortcut::ChapterOfItem(c.item), c.chapter);
        EXPECT_EQ(Shortcut::SlotOfItem(c.item), c.slot);
        EXPECT_EQ(Shortcut::ItemOf(c.chapter, c.slot), c.item);
    }
    EXPECT_EQ(Shortcut::ChapterOfItem(120), 0);
    EXPECT_EQ(Shortcut::ChapterOfItem(-1), 0);
    EXPECT_EQ(Shortcut::ItemOf(8, 0), -1) << "chapter 8 has no items";
    EXPECT_EQ(Shortcut::ItemOf(10, 0), -1);
    EXPECT_EQ(Shortcut::ItemOf(1, 15), -1);
}

TEST(ShortcutAreaSlotTest, TheBridgeAndTheStarrySkySwapSlots) {
    const int32_t slots[] = {0, 1, 2, 4, 3, 5};
    for (int32_t area = 0; area < 6; ++area) EXPECT_EQ(GetAreaSlot(area), slots[area]) << area;
    EXPECT_EQ(GetAreaSlot(-1), 0);
    EXPECT_EQ(GetAreaSlot(6), 0);
}

// Missing stages are hidden, closed ones disabled; an opened stage is new until it is chosen
// or cleared.
TEST_F(ShortcutItemsTest, ItemsShowWhatTheProgressSays) {
    Flags(1, 0) |= kProgressCleared | (2u << 1);
    OpenReachedStages(book_);
    Flags(1, 1) |= kProgressChosen;
    const auto items = BuildShortcutItems(book_);
    ASSERT_EQ(items.size(), static_cast<size_t>(Shortcut::kItemCount));
    const Shortcut::Item& cleared = items[0];
    EXPECT_EQ(cleared.state, Shortcut::ItemState::kOpen);
    EXPECT_FALSE(cleared.isNew) << "a cleared stage is never new";
    EXPECT_EQ(cleared.stars, 2);
    EXPECT_EQ(cleared.chapterText, "1");
    EXPECT_EQ(cleared.stageText, "1");
    EXPECT_EQ(cleared.panel.stageLabel, "1-1");
    EXPECT_EQ(items[1].state, Shortcut::ItemState::kOpen);
    EXPECT_FALSE(items[1].isNew) << "chosen before";
    EXPECT_EQ(items[2].state, Shortcut::ItemState::kDisabled) << "the practice stage opens after 1-2";
    EXPECT_EQ(items[2].stageText, "P1");
    EXPECT_EQ(items[3].state, Shortcut::ItemState::kHidden);
    const Shortcut::Item& fourth = items[static_cast<size_t>(Shortcut::ItemOf(4, 0))];
    EXPECT_EQ(fourth.state, Shortcut::ItemState::kDisabled);
    EXPECT_EQ(fourth.areaSlot, 4) << "area 3 is slot 4";
    EXPECT_EQ(fourth.panel.areaKey, "ADV_MAP_AREA_DOVRIN");
    Flags(1, 1) &= static_cast<uint16_t>(~kProgressChosen);
    EXPECT_TRUE(BuildShortcutItems(book_)[1].isNew) << "opened, never chosen, not cleared";
}

TEST_F(ShortcutItemsTest, ChapterNineStaysHiddenUntilChapterSevensLastNormalStageIsCleared) {
    const auto nine = static_cast<size_t>(Shortcut::ItemOf(9, 0));
    Flags(9, 0) |= kProgressOpened;
    EXPECT_EQ(BuildShortcutItems(book_)[nine].state, Shortcut::ItemState::kHidden);
    Flags(7, 0) |= kProgressCleared;
    EXPECT_EQ(BuildShortcutItems(book_)[nine].state, Shortcut::ItemState::kHidden) << "7-1 is not the last";
    Flags(7, 1) |= kProgressCleared;
    EXPECT_EQ(BuildShortcutItems(book_)[nine].state, Shortcut::ItemState::kOpen);
}

// Filling the list walks every chapter; the session's chapter is the current stage's again
// afterwards, and choosing an item makes its stage current.
TEST_F(ShortcutItemsTest, ChoosingAnItemMakesItsStageCurrent) {
    SetCurrentStage(book_, 1, 2, 0);
    (void)BuildShortcutItems(book_);
    EXPECT_EQ(session_.loadedChapter, 1);
    EXPECT_EQ(FindShortcutStartItem(book_), 1);
    ASSERT_TRUE(ChooseShortcutItem(book_, Shortcut::ItemOf(4, 0)));
    const StageNumbers current = GetCurrentStageNumbers(book_);
    EXPECT_EQ(current.chapter, 4);
    EXPECT_EQ(current.stageNo, 1);
    EXPECT_EQ(current.stageType, 0);
    EXPECT_EQ(session_.stageCode, 30);
    EXPECT_EQ(FindShortcutStartItem(book_), Shortcut::ItemOf(4, 0));
    ASSERT_TRUE(ChooseShortcutItem(book_, 2));
    EXPECT_EQ(GetCurrentStageNumbers(book_).stageType, 1);
    EXPECT_FALSE(ChooseShortcutItem(book_, 3)) << "no stage in that slot";
    EXPECT_FALSE(ChooseShortcutItem(book_, 120));
    EXPECT_EQ(GetCurrentStageNumbers(book_).chapter, 1);
}

}  // namespace
}  // namespace app::adventure
