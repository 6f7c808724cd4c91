#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/system/random.h"

namespace {

TEST(CharacterTableTest, MapsIndexesToIdsAndBack) {
    EXPECT_EQ(GetCharacterIdAt(0), -1);
    EXPECT_EQ(GetCharacterIdAt(1), 1);
    EXPECT_EQ(GetCharacterIdAt(4), 4);
    EXPECT_EQ(GetCharacterIdAt(5), 6);
    EXPECT_EQ(GetCharacterIdAt(19), 20);
    EXPECT_EQ(GetCharacterIdAt(20), 24);
    EXPECT_EQ(GetCharacterIdAt(31), 35);
    EXPECT_EQ(GetCharacterIdAt(32), 37);
    EXPECT_EQ(GetCharacterIdAt(44), 50);
    EXPECT_EQ(GetCharacterIdAt(45), -1);
    EXPECT_EQ(FindCharacterIndex(37), 32u);
    EXPECT_EQ(FindCharacterIndex(50), 44u);
    for (int32_t missing : {5, 21, 22, 23, 36, 49, 99}) EXPECT_EQ(FindCharacterIndex(missing), 0u) << missing;
    for (uint32_t i = 1; i < kCharacterIndexCount; ++i) EXPECT_EQ(FindCharacterIndex(GetCharacterIdAt(i)), i);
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
    AdventureStageRecord* stages = GetAdventureProgress();
    stages[0].flags = AdventureStageRecord::kPlayed | (2 << 1);                            // 2 of 3
    stages[1].flags = AdventureStageRecord::kPlayed | (3 << 1) | AdventureStageRecord::kBonus;  // 3 + 1
    stages[2].flags = (3 << 1);  // not played: ignored
    // A stage whose third byte has bit 0 adds its stars and bonus without adding room.
    stages[3].flags = AdventureStageRecord::kPlayed | (1 << 1) | AdventureStageRecord::kBonus;
    stages[3].flags2 = 1;
    // (2 + 3 + 1 + 1 + 1) / 6 * 100
    EXPECT_FLOAT_EQ(GetAdventureDifficultyRatio(), 8.0f / 6.0f * 100.0f);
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
    const uint32_t bits[11] = {12, 13, 14, 15, 17, 18, 19, 16, 20, 21, 22};
    for (uint32_t id = 21; id <= 31; ++id) {
        g_unlocked = 1u << bits[id - 21];
        EXPECT_TRUE(IsContentUnlocked(id)) << id;
        g_unlocked = ~g_unlocked;
        EXPECT_FALSE(IsContentUnlocked(id)) << id;
    }
    SetGameStateLinks(GameStateLinks{});
}

}  // namespace
