#include "src/system/trophy_system.h"

#include <gtest/gtest.h>

#include <cstring>

#include "src/system/platform_wrapper.h"

namespace {

uint8_t g_record[TrophySystem::kRecordSize];

uint8_t* TestRecord() { return g_record; }

uint32_t Load(uint32_t offset, uint32_t width) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(g_record[offset + i]) << (8 * i);
    return value;
}

class TrophySystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_record, 0, sizeof(g_record));
        TrophySystem::SetRecordSource(TestRecord);
        TrophySystem::Create();
        trophies_ = TrophySystem::GetInstance();
        ASSERT_NE(trophies_, nullptr);
    }
    void TearDown() override {
        TrophySystem::Destroy();
        TrophySystem::SetRecordSource(nullptr);
    }

    TrophySystem* trophies_ = nullptr;
};

TEST_F(TrophySystemTest, TrophiesUnlockOnceAtTheirThresholds) {
    // Blobs erased: 999 unlocks nothing, 1000 the first trophy of the category only.
    uint8_t totals[84] = {};
    totals[0] = 0xE7;
    totals[1] = 0x03;  // 999
    TrophySystem::AddMatchTotals(totals);
    trophies_->CheckTrophies(9);
    trophies_->Resume();
    trophies_->Sync();
    EXPECT_EQ(trophies_->GetUnlockedCount(), 0u);
    std::memset(totals, 0, sizeof(totals));
    totals[0] = 1;
    TrophySystem::AddMatchTotals(totals);
    trophies_->CheckTrophies(9);
    trophies_->Sync();
    EXPECT_EQ(trophies_->GetUnlockedFlags()[15], 1);
    EXPECT_EQ(trophies_->GetUnlockedFlags()[16], 0);
    EXPECT_EQ(trophies_->GetUnlockedCount(), 1u);
    const uint32_t firstDate = Load(TrophySystem::kUnlockDates + 4 * 15, 4);
    EXPECT_NE(firstDate, 0u);
    EXPECT_FALSE(trophies_->Unlock(15));
    EXPECT_EQ(Load(TrophySystem::kUnlockDates + 4 * 15, 4), firstDate);
}

TEST_F(TrophySystemTest, ThresholdsAndKindsFollowTheTable) {
    const struct {
        uint32_t id, kind, threshold;
    } rows[] = {{0, 23, 1},      {1, 1, 6},       {4, 2, 10},    {14, 6, 100},
                {28, 9, 100000}, {36, 21, 8},     {42, 18, 100000}, {43, 0, 100000000}};
    for (const auto& row : rows) {
        EXPECT_EQ(TrophySystem::GetKind(row.id), row.kind) << row.id;
        EXPECT_EQ(TrophySystem::GetThreshold(row.id), row.threshold) << row.id;
    }
}

TEST_F(TrophySystemTest, PlatformTrophiesAndStatisticsGoToThePlatform) {
    PlatformWrapper::StartPlatformServices();
    TrophySystem::SetAdventurePercent(150);  // stops at 100
    EXPECT_EQ(g_record[TrophySystem::kAdventurePercent], 100);
    TrophySystem::MarkAdventureCleared(1);
    trophies_->CheckTrophies(5);
    trophies_->CheckTrophies(6);
    EXPECT_TRUE(PlatformWrapper::IsAchievementUnlocked("ID_07_ClearAdventure"));
    EXPECT_FALSE(PlatformWrapper::IsAchievementUnlocked("ID_14_AdventureAchievement100"));  // kept local
    uint32_t stat = 0;
    ASSERT_TRUE(PlatformWrapper::GetStat(1, &stat));
    EXPECT_EQ(stat, 100u);
    TrophySystem::SetStat(4, 77);
    ASSERT_TRUE(TrophySystem::GetStat(4, &stat));
    EXPECT_EQ(stat, 77u);
    PlatformWrapper::Shutdown();
    // Without the platform there are no statistics to read or write.
    TrophySystem::SetStat(4, 78);
    EXPECT_FALSE(TrophySystem::GetStat(4, &stat));
}

TEST_F(TrophySystemTest, TheLastTrophyUnlocksTheCompletionTrophy) {
    for (uint32_t id = 1; id < TrophySystem::kTrophyCount; ++id) EXPECT_TRUE(trophies_->Unlock(id)) << id;
    trophies_->Resume();
    trophies_->Sync();
    EXPECT_EQ(trophies_->GetUnlockedFlags()[0], 1);
    EXPECT_EQ(trophies_->GetUnlockedCount(), TrophySystem::kTrophyCount);
}

TEST_F(TrophySystemTest, CountersStopAtTheirCaps) {
    for (int i = 0; i < 241; ++i) TrophySystem::CountPlayedGame(1);
    EXPECT_EQ(g_record[TrophySystem::kGamesPlayed], 240);
    TrophySystem::CountPlayedGame(6);  // not counted
    TrophySystem::CountPlayedGame(99);
    uint8_t totals[84] = {};
    std::memset(totals, 0xFF, sizeof(totals));
    TrophySystem::AddMatchTotals(totals);
    TrophySystem::AddMatchTotals(totals);
    EXPECT_EQ(Load(TrophySystem::kBlobsErased, 4), 0xF0000000u);
    EXPECT_EQ(Load(TrophySystem::kAllClears, 2), 61440u);
    EXPECT_EQ(Load(TrophySystem::kBestCombo, 2), 8u);  // both combo marks reached
    TrophySystem::RaiseCounter(7);
    TrophySystem::RaiseCounter(3);
    EXPECT_EQ(Load(TrophySystem::kKnockoutStreak, 2), 7u);
}

TEST(TrophyDateTest, DatesAreStoredInTheirBitFields) {
    std::tm local{};
    local.tm_year = 124;  // 2024
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 14;
    local.tm_min = 7;
    const uint32_t stored = TrophySystem::EncodeDate(0xF8000000u, local);
    EXPECT_EQ(stored & 0x3F, 7u);
    EXPECT_EQ((stored >> 6) & 0x1F, 14u);
    EXPECT_EQ((stored >> 11) & 0x1F, 5u);
    EXPECT_EQ((stored >> 16) & 0xF, 3u);
    EXPECT_EQ((stored >> 20) & 0x7F, 24u);
    EXPECT_EQ(stored >> 27, 0x1Fu);  // kept from before
}

}  // namespace
