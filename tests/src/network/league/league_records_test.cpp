#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/network/league/league_records.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

LeagueBlock FreshLeagueBlockForRecordsTest() {
    LeagueBlock block;
    std::memset(&block, 0xAB, sizeof block);
    InitLeagueBlock(block);
    return block;
}

TEST(LeagueRecordsTest, FreshBlockHasDefaultRatingsAndTaggedLevelsAndKeepsValidBytes) {
    const LeagueBlock block = FreshLeagueBlockForRecordsTest();
    const uint8_t expectedBytes[] = {0x14, 0x54, 0x94, 0xD4};
    EXPECT_EQ(GetFirstNonZeroByte(block), 0);
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        const LeagueRecord& record = block.records[rule];
        EXPECT_EQ(record.Rating(), 1000);
        EXPECT_EQ(record.bytes[league::kLeagueByte], expectedBytes[rule]);
        LeagueByteFields fields;
        DecodeLeagueByte(fields, record.bytes[league::kLeagueByte]);
        EXPECT_EQ(fields.level, 20);
        EXPECT_EQ(fields.rule, rule);
        EXPECT_EQ(record.bytes[league::kClass], 1);
        EXPECT_EQ(record.U16(league::kGamesPlayed), 0);
        EXPECT_EQ(record.bytes[league::kInMatch], 0);
        EXPECT_EQ(record.bytes[league::kValid], 0xAB) << "the valid byte belongs to sign-in";
        EXPECT_EQ(record.bytes[17], 0xAB);
    }
}

TEST(LeagueRecordsTest, StyleLevelsSaturateAndReadHighValuesAsTheCap) {
    LeagueByteFields fields;
    EXPECT_EQ(fields.level, 20);
    EXPECT_EQ(fields.rule, -1);
    fields.level = 40;
    RaiseLeagueLevel(fields);
    EXPECT_EQ(fields.level, 40);
    fields.level = 0;
    LowerLeagueLevel(fields);
    EXPECT_EQ(fields.level, 0);
    DecodeLeagueByte(fields, 63);
    EXPECT_EQ(fields.level, 40);
    LowerLeagueLevel(fields);
    EXPECT_EQ(fields.level, 39);
    RaiseLeagueLevel(fields);
    EXPECT_EQ(fields.level, 40);
    fields.level = 63;
    LowerLeagueLevel(fields);
    EXPECT_EQ(fields.level, 39) << "a stored level above the cap falls below it";
    SetLeagueByteRule(fields, 2);
    fields.level = 50;
    EXPECT_EQ(EncodeLeagueByte(fields), 0x80 | 40);
}

TEST(LeagueRecordsTest, PercentTierAndStepTables) {
    struct Row {
        uint8_t level;
        uint32_t percent;
        uint8_t tier;
    };
    for (const Row& row : {Row{13, 32, 0}, Row{14, 35, 1}, Row{27, 67, 1}, Row{28, 70, 2}, Row{63, 100, 2}}) {
        EXPECT_EQ(GetLevelPercent(row.level), row.percent) << int(row.level);
        EXPECT_EQ(GetLevelTier(row.level), row.tier) << int(row.level);
    }
    EXPECT_EQ(GetLeagueLevelPercent(0xC0 | 20), 50u) << "rule bits do not count";
    struct StepRow {
        uint8_t value;
        uint8_t step;
    };
    for (const StepRow& row : {StepRow{5, 0}, StepRow{6, 1}, StepRow{94, 9}, StepRow{95, 10}, StepRow{100, 10}}) {
        EXPECT_EQ(GetLeagueStep(row.value), row.step) << int(row.value);
    }
}

TEST(LeagueRecordsTest, StyleUpdateMovesAllFourRecordsTogether) {
    LeagueBlock block = FreshLeagueBlockForRecordsTest();
    UpdateStyleLevel(block, false);
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        EXPECT_EQ(block.records[rule].bytes[league::kLeagueByte], (rule << 6) | 21);
    }
    UpdateStyleLevel(block, true);
    UpdateStyleLevel(block, true);
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        EXPECT_EQ(block.records[rule].bytes[league::kLeagueByte], (rule << 6) | 19);
    }
}

TEST(LeagueRecordsTest, HomeCodeIsARegionOrACountryNeverBoth) {
    LeagueBlock block = FreshLeagueBlockForRecordsTest();
    struct Row {
        int32_t code;
        uint8_t region;
        uint8_t country;
    };
    for (const Row& row : {Row{1, 1, 0}, Row{47, 47, 0}, Row{48, 0, 48}, Row{0, 0, 0}, Row{256 + 5, 5, 0},
                           Row{300, 44, 0}, Row{356, 0, 100}}) {
        SetRegionOrCountry(block, row.code);
        EXPECT_EQ(block.regionCode, row.region) << row.code;
        EXPECT_EQ(block.countryCode, row.country) << row.code;
        EXPECT_EQ(GetFirstNonZeroByte(block), row.region != 0 ? row.region : row.country);
    }
    EXPECT_TRUE(IsValidRegionCode(47));
    EXPECT_FALSE(IsValidRegionCode(0));
    EXPECT_FALSE(IsValidRegionCode(-3));
}

TEST(LeagueRecordsTest, BestRecordPrefersTheLowerRuleOnATie) {
    LeagueBlock block = FreshLeagueBlockForRecordsTest();
    block.records[1].SetRating(1500);
    block.records[3].SetRating(1500);
    int32_t rule = -1;
    EXPECT_EQ(&FindBestLeagueRecord(block, &rule), &block.records[1]);
    EXPECT_EQ(rule, 1);
    EXPECT_EQ(FindBestLeagueRecord(block, nullptr).Rating(), 1500);
}

TEST(LeagueRecordsTest, InterruptedMatchCostsRatingOnceAndSettlesTheClass) {
    LeagueBlock block = FreshLeagueBlockForRecordsTest();
    LeagueRecord& record = block.records[0];
    EXPECT_FALSE(ApplyInterruptedMatchPenalty(record)) << "no match was running";
    EXPECT_EQ(record.Rating(), 1000);

    record.bytes[league::kInMatch] = 1;
    EXPECT_TRUE(ApplyInterruptedMatchPenalty(record));
    EXPECT_EQ(record.Rating(), 968);
    EXPECT_EQ(record.bytes[league::kInMatch], 0);
    EXPECT_EQ(record.bytes[league::kCountdown], 3);
    EXPECT_FALSE(ApplyInterruptedMatchPenalty(record));

    record.SetRating(20);
    record.bytes[league::kInMatch] = 1;
    record.bytes[league::kCountdown] = 254;
    EXPECT_TRUE(ApplyInterruptedMatchPenalty(record));
    EXPECT_EQ(record.Rating(), 0);
    EXPECT_EQ(record.bytes[league::kCountdown], 255);

    // Class 4 at ten losses with three in a row: the next loss would be a class-down match.
    record.bytes[league::kClass] = 4;
    record.SetU16(league::kClassLosses, 10);
    record.bytes[league::kLossStreak] = 3;
    record.bytes[league::kInMatch] = 1;
    EXPECT_TRUE(ApplyInterruptedMatchPenalty(record));
    EXPECT_EQ(record.bytes[league::kClass], 3);

    // Class 2 with five wins is due a class-up match: its counters start again.
    record.bytes[league::kClass] = 2;
    record.SetU16(league::kClassWins, 5);
    record.bytes[league::kInMatch] = 1;
    EXPECT_TRUE(ApplyInterruptedMatchPenalty(record));
    EXPECT_EQ(record.bytes[league::kClass], 2);
    EXPECT_EQ(record.U16(league::kClassWins), 0);
    EXPECT_EQ(record.U16(league::kClassLosses), 0);
}

TEST(LeagueRecordsTest, SmallOperationsOnKeysBoardsAndCaps) {
    EXPECT_EQ(GetRegionNameKey(1), "region_name00");
    EXPECT_EQ(GetRegionNameKey(11), "region_name10");
    EXPECT_EQ(GetRegionNameKey(182), "region_name181");
    for (int32_t code : {0, 183, -1, 100000}) EXPECT_EQ(GetRegionNameKey(code), "region_name182") << code;

    int32_t board = -1;
    EXPECT_TRUE(MapLeagueBoardKind(3, board));
    EXPECT_EQ(board, 3);
    EXPECT_FALSE(MapLeagueBoardKind(4, board));
    EXPECT_EQ(board, 0);
    EXPECT_FALSE(MapLeagueBoardKind(-1, board));

    EXPECT_EQ(RaiseCapped(9966, 9999), 9998);
    EXPECT_EQ(RaiseCapped(9967, 9999), 9999);
    EXPECT_EQ(RaiseCapped(-100, 9999), -68);

    uint8_t card[kPlayerCardSize] = {};
    card[2] = 0x40 | 63;
    EXPECT_EQ(GetCardLevel(card), 40);
    EXPECT_EQ(GetCardLeagueRule(card), 1);
    EXPECT_EQ(GetCardLevelPercent(card), 100u);
    wire::PutU32(card + 36, 0xFFFFFFFFu);
    EXPECT_EQ(ClampSpectatorCount(card), 9'999'999u);
}

TEST(LeagueRecordsTest, RoomRecordByteOrderSwapsOnlyTheRulesSummaryFields) {
    struct Row {
        uint8_t rule;
        std::vector<size_t> swapped;
    };
    for (const Row& row : {Row{0, {80, 82}}, Row{7, {72}}, Row{12, {72}}, Row{3, {}}}) {
        uint8_t record[kRoomRecordSize];
        for (size_t i = 0; i < kRoomRecordSize; ++i) record[i] = static_cast<uint8_t>(i);
        record[40] = row.rule;
        record[88] = 1;
        uint8_t before[kRoomRecordSize];
        std::memcpy(before, record, sizeof record);

        ConvertRoomRecordByteOrder(record, 1);
        EXPECT_EQ(std::memcmp(record, before, sizeof record), 0) << "equal flags change nothing";
        ConvertRoomRecordByteOrder(record, 0);
        EXPECT_EQ(record[88], 0);
        for (size_t at : row.swapped) {
            EXPECT_EQ(record[at], before[at + 1]) << int(row.rule) << " at " << at;
            EXPECT_EQ(record[at + 1], before[at]);
        }
        size_t changed = 0;
        for (size_t i = 0; i < kRoomRecordSize; ++i) changed += record[i] != before[i];
        EXPECT_EQ(changed, row.swapped.size() * 2 + 1) << int(row.rule);
        ConvertRoomRecordByteOrder(record, 1);
        EXPECT_EQ(std::memcmp(record, before, sizeof record), 0);
    }
}

std::vector<uint8_t> PatternReplayForRecordsTest(uint16_t recordCount) {
    std::vector<uint8_t> replay(kReplayBufferSize);
    ClearReplayBuffer(replay.data());
    EXPECT_EQ(replay.back(), 1);
    for (size_t i = 0; i < kReplayDataSize; ++i) replay[i] = static_cast<uint8_t>(i * 7 + 1);
    wire::PutU16(replay.data() + 20, recordCount);
    return replay;
}

TEST(LeagueRecordsTest, ReplayByteOrderRoundTripsAndSwapsRecordFields) {
    std::vector<uint8_t> replay = PatternReplayForRecordsTest(2);
    const std::vector<uint8_t> before = replay;
    ASSERT_TRUE(ConvertReplayByteOrder(replay.data(), 0));
    EXPECT_EQ(replay.back(), 0);
    EXPECT_EQ(replay[20], before[21]) << "the record count is swapped with the header";
    // Record 1's first field is swapped; its field at 12 is not; record 2 is not touched.
    const size_t second = 692 + 128;
    EXPECT_EQ(replay[second], before[second + 3]);
    EXPECT_EQ(replay[second + 12], before[second + 12]);
    EXPECT_EQ(replay[692 + 2 * 128], before[692 + 2 * 128]);
    // Side block 2, field at 42 is swapped; 36 is not.
    EXPECT_EQ(replay[500 + 42], before[500 + 43]);
    EXPECT_EQ(replay[500 + 36], before[500 + 36]);

    ASSERT_TRUE(ConvertReplayByteOrder(replay.data(), 1));
    EXPECT_EQ(replay, before);
    ASSERT_TRUE(ConvertReplayByteOrder(replay.data(), 1));
    EXPECT_EQ(replay, before) << "equal flags change nothing";
}

TEST(LeagueRecordsTest, ReplayWhoseRecordCountRunsPastTheDataIsRefusedUntouched) {
    // 1127 records end exactly at the data's end; one more does not fit.
    std::vector<uint8_t> replay = PatternReplayForRecordsTest(1127);
    EXPECT_TRUE(ConvertReplayByteOrder(replay.data(), 0));
    for (uint16_t count : {uint16_t{1128}, uint16_t{0xFFFF}}) {
        replay = PatternReplayForRecordsTest(count);
        const std::vector<uint8_t> before = replay;
        EXPECT_FALSE(ConvertReplayByteOrder(replay.data(), 0)) << count;
        EXPECT_EQ(replay, before);
    }
    // A replay stored in the other order carries its count swapped.
    replay = PatternReplayForRecordsTest(0x0105);
    replay.back() = 0;
    EXPECT_FALSE(ConvertReplayByteOrder(replay.data(), 1)) << "0x0501 records do not fit";
}

}  // namespace
}  // namespace app::net
