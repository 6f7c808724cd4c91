#include <gtest/gtest.h>

#include <cstring>

#include "src/network/league/league_statistics.h"

namespace app::net {
namespace {

LeagueBlock LeagueStatisticsTestBlock() {
    LeagueBlock block;
    std::memset(&block, 0, sizeof block);
    InitLeagueBlock(block);
    return block;
}

TEST(LeagueStatisticsTest, SignInTakesValidStatisticsAndClearsTheirInMatchBit) {
    LeagueBlock block = LeagueStatisticsTestBlock();
    const LeagueStats stats = {0x0000'05DC, 0x0001'03E8, 0x0003'0640, 0x0001'FFFF};
    const LeagueStatRefresh refresh = RefreshLeagueRecords(block, stats);
    EXPECT_TRUE(refresh.changed);
    EXPECT_EQ(block.records[0].Rating(), 1000) << "no valid bit: the record stays";
    EXPECT_EQ(block.records[0].bytes[league::kValid], 0);
    EXPECT_EQ(block.records[1].Rating(), 1000);
    EXPECT_EQ(block.records[1].bytes[league::kValid], 1);
    EXPECT_EQ(block.records[2].Rating(), 1600);
    EXPECT_EQ(block.records[2].bytes[league::kInMatch], 1);
    EXPECT_EQ(block.records[3].Rating(), 9999) << "ratings are capped";
    EXPECT_EQ(refresh.rewriteMask, 1u << 2);
    EXPECT_EQ(refresh.rewrites[2], 0x0001'0640u);

    const LeagueStatRefresh again = RefreshLeagueRecords(block, {0, 0x0001'03E8, 0, 0});
    EXPECT_FALSE(again.changed) << "nothing new: no save";
}

TEST(LeagueStatisticsTest, InterruptedMatchesArePenalisedAndMarkedForUpload) {
    LeagueBlock block = LeagueStatisticsTestBlock();
    BeginLeagueMatch(block.records[1]);
    std::array<uint8_t, kLeagueRuleCount> uploadFlags{};
    EXPECT_EQ(SettleInterruptedMatches(block, 1u << 3, uploadFlags), (1u << 1) | (1u << 3));
    EXPECT_EQ(uploadFlags, (std::array<uint8_t, kLeagueRuleCount>{0, 1, 0, 0}));
    EXPECT_EQ(block.records[1].Rating(), 968);
    EXPECT_EQ(SettleInterruptedMatches(block, 0, uploadFlags), 0u) << "settled once";
}

TEST(LeagueStatisticsTest, FinishingAMatchClearsItAndLowersTheCountdownWhenAsked) {
    LeagueRecord record{};
    record.bytes[league::kCountdown] = 1;
    BeginLeagueMatch(record);
    FinishLeagueMatch(record, true, true);
    EXPECT_EQ(record.bytes[league::kInMatch], 1) << "kept in the match";
    FinishLeagueMatch(record, false, true);
    EXPECT_EQ(record.bytes[league::kInMatch], 0);
    EXPECT_EQ(record.bytes[league::kCountdown], 0);
    FinishLeagueMatch(record, false, true);
    EXPECT_EQ(record.bytes[league::kCountdown], 0) << "never below zero";
    EXPECT_EQ(MakeLeagueStat(1000, true), 0x303E8u);
    EXPECT_EQ(MakeLeagueStat(1000, false), 0x103E8u);
}

}  // namespace
}  // namespace app::net
