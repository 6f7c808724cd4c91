#include "src/overlay/adventure/adventure_unlock_news.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>

#include "src/game/param/adventure_map_param.h"
#include "src/game/unlock_data_manager.h"
#include "src/system/trophy_system.h"

namespace app::adventure {
namespace {

constexpr uint64_t Kind(int32_t kind) { return uint64_t{1} << kind; }

TEST(UnlockNewsKindTest, EachItemAnnouncesItsKind) {
    struct Case {
        int32_t item;
        int32_t kind;
    };
    const Case cases[] = {{1, 36}, {5, 40},  {6, 42},  {9, 45},  {10, 47}, {11, 46}, {12, 2},  {22, 2}, {23, 1},
                          {44, 1}, {45, 4},  {46, 4},  {47, 3},  {51, 3},  {52, 5},  {70, 23}, {71, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(GetUnlockNewsKind(c.item), c.kind) << c.item;
}

// A story of two chapters, of two normal stages and one, and chapter 2's opening row for
// area 1.
class UnlockNewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        common_ = std::make_unique<app::rfl::AdventureCommonParam>();
        for (auto& chapter : common_->chapterParam) {
            for (auto& stage : chapter.stageParam) stage = app::rfl::AdventureStageParam{};
        }
        Param(1, 0, 1);
        Param(1, 1, 2);
        Param(2, 0, 1);
        book_ = {common_.get(), &session_, progress_};
        for (int32_t chapter : {1, 2}) (void)LoadChapter(book_, chapter);
        SetCurrentStage(book_, 1, 1, 0);
        record_ = std::make_unique<SaveMainBlock>();
        unlocks_.SetSaveRecord(record_.get());
        areaOpen_[1] = {1, 2, 0};
        sources_ = {&unlocks_, profile_, &book_, areaOpen_};
    }
    void Param(int32_t chapter, int32_t slot, uint8_t stageNo) {
        common_->chapterParam[chapter - 1].stageParam[slot].stageNo = stageNo;
    }
    uint16_t& Flags(int32_t chapter, int32_t slot) { return progress_[GetProgressIndexOf(chapter, slot)].flags; }

    std::unique_ptr<app::rfl::AdventureCommonParam> common_;
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
    std::unique_ptr<SaveMainBlock> record_;
    app::game::UnlockDataManager unlocks_;
    uint8_t profile_[64] = {};
    app::rfl::AreaOpenParam areaOpen_[kAreaOpenRows] = {};
    UnlockNewsSources sources_;
};

// Several backgrounds make one notice; items 10 and 11 come as kinds 47 and 46; each news
// is found once.
TEST_F(UnlockNewsTest, ItemsAreAnnouncedOncePerKind) {
    for (uint32_t item : {23u, 30u, 44u, 10u, 11u, 3u, 71u}) unlocks_.Unlock(item);
    const UnlockNews news = CollectUnlockNews(sources_);
    EXPECT_EQ(news.mask, Kind(1) | Kind(47) | Kind(46) | Kind(38));
    EXPECT_TRUE(news.changed);
    EXPECT_TRUE(unlocks_.IsSeen(30));
    EXPECT_FALSE(unlocks_.IsSeen(71)) << "item 71 has no notice and stays unannounced";
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u);
    unlocks_.Unlock(12);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, Kind(2));
}

// A chapter's completion and an area's opening come once, when their stage is cleared.
TEST_F(UnlockNewsTest, ChaptersAndAreasAreAnnouncedWhenTheirStageIsCleared) {
    Flags(1, 0) |= kProgressCleared;
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u) << "1-1 is not chapter 1's last stage";
    Flags(1, 1) |= kProgressCleared;
    const UnlockNews news = CollectUnlockNews(sources_);
    EXPECT_EQ(news.mask, Kind(24) | Kind(30));
    EXPECT_TRUE(news.changed);
    EXPECT_NE(profile_[120 / 8] & (1u << (120 % 8)), 0);
    EXPECT_NE(profile_[126 / 8] & (1u << (126 % 8)), 0);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u);
    EXPECT_FALSE(CollectUnlockNews(sources_).changed);
}

// The fourth star of the current stage's chapter, and the completion at 100 percent of the
// stars, each come once.
TEST_F(UnlockNewsTest, TheFourthStarAndTheCompletionComeOnce) {
    Flags(1, 0) |= kProgressFourthStarAvailable;
    EXPECT_EQ(CollectUnlockNews(sources_).mask, Kind(35));
    EXPECT_NE(profile_[112 / 8] & 1u, 0);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u);
    for (int32_t slot : {0, 1}) Flags(1, slot) |= kProgressCleared | (3u << 1);
    Flags(2, 0) |= kProgressCleared | (3u << 1);
    EXPECT_EQ(GetStoryStarPercentage(book_), 90) << "nine of ten: the fourth star is not earned";
    (void)CollectUnlockNews(sources_);
    Flags(1, 0) |= kProgressFourthStarEarned;
    EXPECT_EQ(GetStoryStarPercentage(book_), 100);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, Kind(49));
    EXPECT_NE(profile_[0] & (1u << 5), 0);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u);
}

// Chapters 8 and 10 have no fourth-star notice; without save data nothing is found.
TEST_F(UnlockNewsTest, NoNoticeWithoutAFlagOrASave) {
    Param(8, 0, 1);
    (void)LoadChapter(book_, 8);
    Flags(8, 0) |= kProgressFourthStarAvailable;
    SetCurrentStage(book_, 8, 1, 0);
    EXPECT_EQ(CollectUnlockNews(sources_).mask, 0u);
    EXPECT_EQ(CollectUnlockNews(UnlockNewsSources{}).mask, 0u);
}

uint8_t g_newsTrophyRecord[TrophySystem::kRecordSize];
uint8_t* NewsTrophyRecord() { return g_newsTrophyRecord; }

// The story's completion goes into the play statistics, raised only, and the story's
// achievements it reaches unlock once: the save is to be written for a new one only.
TEST_F(UnlockNewsTest, TheCompletionRaisesTheStorysAchievements) {
    std::memset(g_newsTrophyRecord, 0, sizeof(g_newsTrophyRecord));
    TrophySystem::SetRecordSource(&NewsTrophyRecord);
    TrophySystem::Create();
    sources_.trophies = TrophySystem::GetInstance();
    ASSERT_NE(sources_.trophies, nullptr);
    // The completion, the chapters and the area announced already: no other news here.
    for (int32_t flag : {5, 120, 121, 126}) profile_[flag / 8] = static_cast<uint8_t>(profile_[flag / 8] | (1u << (flag % 8)));
    for (int32_t slot : {0, 1}) Flags(1, slot) |= kProgressCleared | (2u << 1);
    ASSERT_EQ(GetStoryStarPercentage(book_), 44);
    EXPECT_FALSE(CollectUnlockNews(sources_).changed) << "no achievement below half";
    EXPECT_EQ(g_newsTrophyRecord[TrophySystem::kAdventurePercent], 44);
    Flags(1, 0) |= 3u << 1;
    Flags(2, 0) |= kProgressCleared | (3u << 1);
    ASSERT_EQ(GetStoryStarPercentage(book_), 88);
    EXPECT_TRUE(CollectUnlockNews(sources_).changed) << "half and seven tenths are reached";
    EXPECT_EQ(g_newsTrophyRecord[TrophySystem::kAdventurePercent], 88);
    EXPECT_FALSE(CollectUnlockNews(sources_).changed) << "each unlocks once";
    Flags(2, 0) = kProgressInData | kProgressCleared;
    ASSERT_EQ(GetStoryStarPercentage(book_), 55);
    (void)CollectUnlockNews(sources_);
    EXPECT_EQ(g_newsTrophyRecord[TrophySystem::kAdventurePercent], 88) << "the statistic never falls";
    TrophySystem::Destroy();
    TrophySystem::SetRecordSource(nullptr);
}

}  // namespace
}  // namespace app::adventure

namespace app::adventure {
namespace {

// The unlock rows' milestones: the opening seen, a named stage cleared (a route's or a secret
// one by its type) and the ending, the highest normal stage of chapter 7; an item unlocks once
// its milestone is met, and a row of no item or of an unknown timing unlocks nothing.
TEST_F(UnlockNewsTest, TheStorysMilestonesUnlockTheirItems) {
    Param(1, 2, 4);   // 1-4
    Param(3, 0, 2);   // 3-2, route B
    common_->chapterParam[2].stageParam[0].stageType = 5;
    Param(6, 0, 4);   // 6-S4
    common_->chapterParam[5].stageParam[0].stageType = 2;
    Param(7, 0, 7);
    Param(7, 1, 8);   // chapter 7's highest normal stage
    for (int32_t chapter : {1, 3, 6, 7}) (void)LoadChapter(book_, chapter);
    struct Row {
        int32_t item;
        int32_t timing;
        int32_t chapter;
        int32_t slot;  // the stage whose clearing meets it; -1 the opening
    };
    const Row rows[] = {{23, 1, 0, -1}, {24, 2, 1, 2}, {25, 10, 3, 0}, {26, 30, 6, 0}, {27, 35, 7, 1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        common_->unlockParam[i] = {rows[i].item, rows[i].timing};
    }
    common_->unlockParam[std::size(rows)] = {0, 2};   // no item
    common_->unlockParam[std::size(rows) + 1] = {28, 36};  // no such timing
    Flags(1, 2) |= kProgressCleared;
    Flags(1, 0) |= kProgressCleared;
    RefreshStoryUnlocks(book_, &unlocks_, profile_);
    for (const Row& row : rows) {
        EXPECT_EQ(unlocks_.IsUnlocked(static_cast<uint32_t>(row.item)), row.item == 24) << row.item;
    }
    profile_[0] = 1;  // the opening seen
    for (const Row& row : rows) {
        if (row.slot >= 0) Flags(row.chapter, row.slot) |= kProgressCleared;
    }
    Flags(7, 0) = static_cast<uint16_t>(Flags(7, 0) & ~kProgressCleared);
    RefreshStoryUnlocks(book_, &unlocks_, profile_);
    for (const Row& row : rows) EXPECT_TRUE(unlocks_.IsUnlocked(static_cast<uint32_t>(row.item))) << row.item;
    EXPECT_FALSE(unlocks_.IsUnlocked(28));
    RefreshStoryUnlocks(book_, nullptr, profile_);  // without an unlock keeper nothing happens
}

}  // namespace
}  // namespace app::adventure

namespace app::adventure {
namespace {

// Asked with force, the milestones are evaluated first, so an item the story has just earned
// is announced in the same call; without force only what is unlocked already is found.
TEST_F(UnlockNewsTest, ForceEvaluatesTheMilestonesBeforeTheNewsAreFound) {
    common_->unlockParam[0] = {23, 2};  // a background for clearing 1-4
    Param(1, 2, 4);
    (void)LoadChapter(book_, 1);
    Flags(1, 2) |= kProgressCleared;
    profile_[120 / 8] = static_cast<uint8_t>(profile_[120 / 8] | (1u << (120 % 8)));  // chapter 1 announced
    EXPECT_EQ(FindUnlockNews(sources_, false), 0u);
    EXPECT_FALSE(unlocks_.IsUnlocked(23));
    EXPECT_EQ(FindUnlockNews(sources_, true), Kind(1));
    EXPECT_TRUE(unlocks_.IsUnlocked(23));
    EXPECT_TRUE(unlocks_.IsSeen(23));
    EXPECT_EQ(FindUnlockNews(sources_, true), 0u) << "announced once";
    unlocks_.Unlock(12);
    EXPECT_EQ(FindUnlockNews(sources_, false), Kind(2));
    EXPECT_EQ(FindUnlockNews(UnlockNewsSources{}, true), 0u) << "nothing to read, nothing found";
}

}  // namespace
}  // namespace app::adventure
