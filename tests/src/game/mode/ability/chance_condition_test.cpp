#include <gtest/gtest.h>

#include "src/game/mode/ability/chance_condition.h"
#include "src/system/random.h"

namespace {

using namespace app::ability;

ChanceTimeRecords ChanceTestRecords() {
    ChanceTimeRecords records{};
    for (uint8_t k = 0; k < 3; ++k) {
        records[k].condition = static_cast<uint8_t>(k + 1);
        for (size_t d = 0; d < 4; ++d) records[k].ranges[d] = {static_cast<int32_t>(100 * (d + 1)), static_cast<int32_t>(100 * (d + 1) + 9)};
    }
    return records;
}

TEST(ChanceConditionTest, TheSeedIsTheSharedSeedTimesContinuesPlusOne) {
    ChanceSequence sequence;
    sequence.Start(0, 1234);
    EXPECT_EQ(sequence.Seed(), 1234u);
    sequence.Start(2, 1234);
    EXPECT_EQ(sequence.Seed(), 3702u);
    EXPECT_EQ(sequence.Index(), 0);
}

TEST(ChanceConditionTest, MachinesDrawTheSameConditionsAndALateOneCatchesUp) {
    const ChanceTimeRecords records = ChanceTestRecords();
    ChanceSequence a, b;
    a.Start(1, 777);
    b.Start(1, 777);
    const ChanceCondition a1 = a.Draw(0, records, 2);
    const ChanceCondition a2 = a.Draw(0, records, 2);
    // b missed its first chance time but hears that a peer has had one.
    const ChanceCondition b2 = b.Draw(1, records, 2);
    EXPECT_EQ(b.Index(), 2);
    EXPECT_EQ(b2.kind, a2.kind);
    EXPECT_EQ(b2.value, a2.value);
    EXPECT_GE(a1.kind, 1);
    EXPECT_LE(a1.kind, 3);
    EXPECT_GE(a1.value, 300);
    EXPECT_LE(a1.value, 309) << "difficulty 2 uses the third range";

    uint32_t expected = 777u * 2u;
    StateQuickRandom(&expected, 0);
    ChanceSequence c;
    c.Start(1, 777);
    c.Draw(0, records, 0);
    EXPECT_EQ(c.Seed(), expected) << "one raw step per draw";
}

TEST(ChanceConditionTest, BadRangesAndDifficultiesStayInBounds) {
    ChanceTimeRecords records{};
    for (ChanceTimeRecord& record : records) {
        record.ranges[0] = {5, 5};
        record.ranges[3] = {10, 2};
    }
    ChanceSequence sequence;
    sequence.Start(0, 99);
    EXPECT_EQ(sequence.Draw(0, records, 3).value, 10) << "an inverted range gives its minimum";
    EXPECT_EQ(sequence.Draw(0, records, 99).value, 10) << "a difficulty beyond the table uses the last range";
    EXPECT_EQ(sequence.Draw(0, records, -4).value, 5);
    records[0].isAlwaysNormalRange = records[1].isAlwaysNormalRange = records[2].isAlwaysNormalRange = true;
    EXPECT_EQ(sequence.Draw(0, records, 3).value, 5);
    EXPECT_EQ(sequence.Draw(0, records, 3).kind, 3) << "the default record's condition";
}

}  // namespace
