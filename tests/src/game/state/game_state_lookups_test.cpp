#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/system/random.h"

namespace {

TEST(CharacterTableTest, EveryIndexHasItsOwnIdAndFindsItBack) {
    EXPECT_EQ(GetCharacterIdAt(0), -1);
    EXPECT_EQ(GetCharacterIdAt(kCharacterIndexCount), -1);
    int32_t previous = 0;
    for (uint32_t i = 1; i < kCharacterIndexCount; ++i) {
        const int32_t id = GetCharacterIdAt(i);
        EXPECT_GT(id, previous) << "ids rise with their index, so each is listed once; index " << i;
        EXPECT_EQ(FindCharacterIndex(id), i);
        // Every id between two listed ones is not a character.
        for (int32_t gap = previous + 1; gap < id; ++gap) EXPECT_EQ(FindCharacterIndex(gap), 0u) << gap;
        previous = id;
    }
    EXPECT_EQ(FindCharacterIndex(previous + 1), 0u);
    EXPECT_EQ(FindCharacterIndex(-1), 0u);
}

TEST(RandomListTest, ShortListsGiveTheFixedAnswerInsteadOfReadingOutside) {
    const uint32_t entries[7] = {10, 11, 12, 13, 14, 15, 16};
    for (uint8_t count = 0; count <= 5; ++count) {
        const RandomValueList list{count, entries};
        EXPECT_EQ(PickRandomListValue(&list), 4u) << "count " << int{count};
    }
    const RandomValueList noEntries{7, nullptr};
    EXPECT_EQ(PickRandomListValue(&noEntries), 4u);
}

TEST(RandomListTest, TheLastFiveEntriesAreNeverPicked) {
    const uint32_t entries[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const RandomValueList list{8, entries};
    SetGlobalRandomState(12345);
    std::set<uint32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(PickRandomListValue(&list));
    EXPECT_EQ(seen, (std::set<uint32_t>{10, 11, 12}));
}

TEST(RandomCharacterTest, EdgeIndexesGiveTheFirstCharacter) {
    uint32_t indexes[1] = {44};
    RandomCharacterList list{};
    list.count = 1;
    list.indexes = indexes;
    EXPECT_EQ(PickRandomCharacterId(&list), 1);
    indexes[0] = 0;
    EXPECT_EQ(PickRandomCharacterId(&list), 1);
    indexes[0] = 20;
    EXPECT_EQ(PickRandomCharacterId(&list), 24);
    indexes[0] = 60;
    EXPECT_EQ(PickRandomCharacterId(&list), -1);
    list.count = 0;
    EXPECT_EQ(PickRandomCharacterId(&list), 1);
}

class AdventureRatioTest : public ::testing::Test {
protected:
    void SetUp() override { InitNewSaveData(GetPrimarySaveMain()); }
    void TearDown() override { InitNewSaveData(GetPrimarySaveMain()); }
};

TEST_F(AdventureRatioTest, ANewSaveHasNoRatio) { EXPECT_EQ(GetAdventureDifficultyRatio(), 0.0f); }

TEST_F(AdventureRatioTest, CountsStarsAndBonusesOfPlayedStages) {
    AdventureStageProgress* stages = GetAdventureProgress();
    stages[0].flags = AdventureStageProgress::kPlayed | (2 << 1);                            // 2 of 3
    stages[1].flags = AdventureStageProgress::kPlayed | (3 << 1) | AdventureStageProgress::kBonus;  // 3 + 1
    stages[2].flags = (3 << 1);  // not played: ignored
    // A stage whose third byte has bit 0 adds its stars and bonus without adding room.
    stages[3].flags = AdventureStageProgress::kPlayed | (1 << 1) | AdventureStageProgress::kBonus;
    stages[3].flags2 = 1;
    // (2 + 3 + 1 + 1 + 1) / 6 * 100
    EXPECT_FLOAT_EQ(GetAdventureDifficultyRatio(), 8.0f / 6.0f * 100.0f);
}

// The map's completion figure over the whole progress table: nothing in the data, a few
// entries, and every entry of the table.
TEST_F(AdventureRatioTest, TheCompletionFigureCountsTheStagesOfTheData) {
    using Progress = AdventureStageProgress;
    constexpr uint16_t kInData = Progress::kPlayed;
    constexpr uint16_t kThreeStars = 3 << 1;
    struct Case {
        const char* name;
        void (*fill)(Progress* stages);
        float percent;
    };
    const Case cases[] = {
        {"a table without stages in the data", [](Progress* stages) { stages[4].flags = kThreeStars; }, 0.0f},
        {"two ordinary stages and a special one",
         [](Progress* stages) {
             stages[0].flags = kInData | (1 << 1);
             stages[1].flags = kInData | kThreeStars;
             // A special stage's stars and fourth star are a bonus over the ordinary ones.
             stages[2].flags = kInData | (2 << 1) | Progress::kBonus;
             stages[2].flags2 = 1;
         },
         (1.0f + 3.0f + 2.0f + 1.0f) / 6.0f * 100.0f},
        {"every stage with all its stars",
         [](Progress* stages) {
             for (uint32_t i = 0; i < SaveMainBlock::kStageCount; ++i) stages[i].flags = kInData | kThreeStars;
         },
         100.0f},
        {"every stage with a fourth star too",
         [](Progress* stages) {
             for (uint32_t i = 0; i < SaveMainBlock::kStageCount; ++i) {
                 stages[i].flags = kInData | kThreeStars | Progress::kBonus;
             }
         },
         400.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitNewSaveData(GetPrimarySaveMain());
        c.fill(GetAdventureProgress());
        EXPECT_FLOAT_EQ(GetAdventureStarPercentage(), c.percent);
        EXPECT_FLOAT_EQ(GetAdventureStarPercentage(), GetAdventureDifficultyRatio()) << "one figure under two names";
    }
}

uint32_t g_unlocked = 0;
bool IsUnlocked(uint32_t bit) { return (g_unlocked >> bit) & 1; }

TEST(ContentUnlockTest, OnlyContentTwentyOneToThirtyOneIsLocked) {
    SetGameStateLinks(GameStateLinks{});
    EXPECT_TRUE(IsContentUnlocked(20));
    EXPECT_TRUE(IsContentUnlocked(32));
    EXPECT_FALSE(IsContentUnlocked(21));

    GameStateLinks links;
    links.isUnlocked = &IsUnlocked;
    SetGameStateLinks(links);
    // Each locked content answers to exactly one unlock bit of its own.
    std::set<uint32_t> bitsUsed;
    for (uint32_t id = 21; id <= 31; ++id) {
        std::vector<uint32_t> unlockingBits;
        for (uint32_t bit = 0; bit < 32; ++bit) {
            g_unlocked = 1u << bit;
            if (IsContentUnlocked(id)) unlockingBits.push_back(bit);
        }
        ASSERT_EQ(unlockingBits.size(), 1u) << id;
        EXPECT_TRUE(bitsUsed.insert(unlockingBits[0]).second) << id << " shares its bit";
        g_unlocked = ~(1u << unlockingBits[0]);
        EXPECT_FALSE(IsContentUnlocked(id)) << id;
    }
    EXPECT_TRUE(IsContentUnlocked(32));
    SetGameStateLinks(GameStateLinks{});
}

}  // namespace
