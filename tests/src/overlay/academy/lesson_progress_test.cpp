#include "src/overlay/academy/lesson_progress.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class LessonProgressTest : public ::testing::Test {
protected:
    LessonProgress Make(uint8_t family) {
        return LessonProgress(profile_.data(), ranks_.data(), family, [this] { ++saves_; });
    }
    std::array<uint8_t, 64> profile_{};
    std::array<uint8_t, 200> ranks_{};
    int saves_ = 0;
};

TEST_F(LessonProgressTest, AwardAcknowledgesOnlyNewlyReachedRanks) {
    LessonProgress progress = Make(0);
    const struct {
        uint8_t before, after;
        bool answer;
    } cases[] = {{0, 0, false}, {1, 2, true}, {2, 2, false}, {3, 4, true}, {5, 6, true}, {6, 6, false}};
    for (const auto& c : cases) {
        ranks_[7] = c.before;
        EXPECT_EQ(progress.AwardLessonRank(7), c.answer) << int(c.before);
        EXPECT_EQ(ranks_[7], c.after) << int(c.before);
    }
}

TEST_F(LessonProgressTest, RaiseNeverLowersAndFamilyTwoUsesTheSecondSet) {
    LessonProgress first = Make(0);
    EXPECT_TRUE(first.RaiseLessonRank(3, 10));
    EXPECT_FALSE(first.RaiseLessonRank(1, 10));
    EXPECT_EQ(ranks_[10], 3);
    LessonProgress second = Make(2);
    EXPECT_EQ(second.GetLessonRank(10), 0);
    EXPECT_TRUE(second.RaiseLessonRank(5, 10));
    EXPECT_EQ(ranks_[110], 5);
    EXPECT_EQ(ranks_[10], 3);
    EXPECT_FALSE(second.RaiseLessonRank(5, 100));  // outside the 100 lessons: nothing written
    EXPECT_FALSE(second.RaiseLessonRank(5, -1));
    EXPECT_EQ(second.GetLessonRank(100), 0);
}

TEST_F(LessonProgressTest, AllAtRank5ChecksTheActiveSet) {
    for (int i = 100; i < 200; ++i) ranks_[i] = 5;
    EXPECT_FALSE(Make(0).AreAllLessonsAtRank5());
    EXPECT_TRUE(Make(2).AreAllLessonsAtRank5());
    ranks_[150] = 4;
    EXPECT_FALSE(Make(2).AreAllLessonsAtRank5());
}

TEST_F(LessonProgressTest, TheCompleteMarkIsBit12OfTheEighthWordAndSaves) {
    LessonProgress progress = Make(0);
    EXPECT_FALSE(progress.IsAllLessonsCompleteMarked());
    progress.MarkAllLessonsComplete();
    EXPECT_TRUE(progress.IsAllLessonsCompleteMarked());
    EXPECT_EQ(profile_[29], 0x10);  // bit 236
    EXPECT_EQ(saves_, 1);
}

TEST_F(LessonProgressTest, NoticePairsSetTheirFirstBitOnce) {
    LessonProgress progress = Make(0);
    EXPECT_TRUE(progress.SetNoticePair(1, 0));  // bit 230
    EXPECT_EQ(profile_[28], 0x40);
    EXPECT_FALSE(progress.SetNoticePair(1, 0));
    profile_[28] |= 0x20;  // bit 229: the second bit of category 0's first pair
    EXPECT_FALSE(progress.SetNoticePair(0, 0));
    EXPECT_TRUE(progress.SetNoticePair(0, 4));  // bit 236: the complete flag
    EXPECT_TRUE(progress.IsAllLessonsCompleteMarked());
    EXPECT_FALSE(progress.SetNoticePair(4, 0));
    EXPECT_FALSE(progress.SetNoticePair(3, 1000));  // beyond the profile
}

TEST(LessonProgressWithoutSaveTest, AnswersNothingAndWritesNothing) {
    int saves = 0;
    LessonProgress progress(nullptr, nullptr, 0, [&] { ++saves; });
    EXPECT_EQ(progress.GetLessonRank(0), 0);
    EXPECT_FALSE(progress.RaiseLessonRank(3, 0));
    EXPECT_FALSE(progress.AwardLessonRank(0));
    EXPECT_FALSE(progress.AreAllLessonsAtRank5());
    progress.MarkAllLessonsComplete();
    EXPECT_FALSE(progress.IsAllLessonsCompleteMarked());
    EXPECT_FALSE(progress.SetNoticePair(0, 0));
    EXPECT_EQ(saves, 0);
}

}  // namespace
