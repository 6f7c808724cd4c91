#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/party_items.h"

namespace {

namespace Party = Gumo::GameMode::Party;

// Every item survives the trip through the blob object kinds and the four-block cell codes of
// the rule sets that can hold it; the swapped kinds 8, 9 and 10 land where the fields expect.
TEST(PartyItemsTest, ItemKindsMapToObjectsAndCellsAndBack) {
    struct Case {
        uint32_t item;
        uint32_t objKind;  // 0: never a blob item
        int32_t cellCode;  // -1: never a four-block item
        bool bad;
    };
    const Case cases[] = {
        {Party::kItemPowerUp, 24, 11, false},     {Party::kItemFieldClear, 25, 15, false},
        {Party::kItemReflect, 26, 19, false},     {Party::kItemSpeedUp, 27, 23, true},
        {Party::kItemDarkness, 28, 27, true},     {Party::kItemKeyLock, 29, 31, true},
        {Party::kItemScoreSteal, 30, 35, false},  {Party::kItemSpecialPieces, 0, 39, false},
        {Party::kItemFreeze, 32, 47, true},       {Party::kItemSingleColor, 31, -1, false},
        {Party::kItemRepeatPiece, 33, 43, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Party::IsBadItem(c.item), c.bad);
        EXPECT_EQ(Party::ObtainedFlagOf(c.item), c.bad ? 2 : 1);
        if (c.objKind != 0) {
            EXPECT_EQ(Party::ItemToObjKind(c.item), c.objKind);
            EXPECT_EQ(Party::ObjKindToItem(c.objKind), c.item);
        }
        EXPECT_EQ(Party::ItemToCellCode(c.item), c.cellCode);
        if (c.cellCode >= 0) {
            // Every cell of the 2x2 block names the item.
            for (int32_t cell = 0; cell < 4; ++cell) EXPECT_EQ(Party::CellCodeToItem(c.cellCode + cell), c.item);
        }
    }
    // Ice items, colours and ordinary cells are no items.
    for (uint32_t objKind : {0u, 5u, 6u, 23u, 34u, 43u}) EXPECT_EQ(Party::ObjKindToItem(objKind), Party::kItemNone);
    for (int32_t code : {-2, -1, 0, 9, 10, 51}) EXPECT_EQ(Party::CellCodeToItem(code), Party::kItemNone);
    EXPECT_FALSE(Party::IsBadItem(Party::kItemNone));
}

TEST(PartyItemsTest, ObtainedFlagsTellOneGoodOneBadOrSeveral) {
    EXPECT_EQ(Party::MergeObtainedFlags(0, Party::kItemReflect), 1);
    EXPECT_EQ(Party::MergeObtainedFlags(0, Party::kItemDarkness), 2);
    EXPECT_EQ(Party::MergeObtainedFlags(1, Party::kItemReflect), 3);
    EXPECT_EQ(Party::MergeObtainedFlags(2, Party::kItemPowerUp), 3);
}

TEST(PartyItemsTest, BlobAttackLevelsCarryTheRemainder) {
    struct Case {
        uint32_t amount, level, base, remainder;
    };
    const Case cases[] = {{0, 0, 0, 0},     {2, 0, 0, 2},       {3, 1, 3, 0},         {24, 3, 15, 9},
                          {25, 4, 25, 0},   {799, 8, 400, 399}, {1599, 9, 800, 799}, {1600, 10, 1600, 0},
                          {5000, 10, 1600, 3400}};
    for (const Case& c : cases) {
        const Party::AttackLevel level = Party::GetBlobAttackLevel(c.amount);
        EXPECT_EQ(level.level, c.level) << c.amount;
        EXPECT_EQ(level.base, c.base) << c.amount;
        EXPECT_EQ(level.remainder, c.remainder) << c.amount;
    }
}

TEST(PartyItemsTest, FourBlockScoresAndAttacks) {
    // A spin single scores like a plain four-line clear; spins of four or five lines score
    // like plain ones, and six lines score nothing.
    EXPECT_EQ(Party::GetLineClearScore(1, false, true), 1600u);
    EXPECT_EQ(Party::GetLineClearScore(4, false, false), 1600u);
    EXPECT_EQ(Party::GetLineClearScore(1, true, false), 400u);
    EXPECT_EQ(Party::GetLineClearScore(3, true, false), 1000u);
    EXPECT_EQ(Party::GetLineClearScore(4, false, true), 1600u);
    EXPECT_EQ(Party::GetLineClearScore(5, false, true), 3200u);
    EXPECT_EQ(Party::GetLineClearScore(6, false, false), 0u);

    struct AttackCase {
        uint32_t lines;
        bool spin;
        uint32_t backToBack, combo, table;
        bool allFour;
        uint32_t attack;
    };
    const AttackCase cases[] = {
        {1, false, 0, 0, 0, true, 0},  {4, false, 0, 0, 0, true, 4},  {9, false, 0, 0, 1, true, 4},
        {2, true, 0, 0, 0, true, 4},   {7, true, 1, 0, 0, true, 7},   {1, false, 0, 2, 0, true, 0},
        {1, false, 0, 2, 0, false, 1}, {2, false, 0, 30, 0, true, 6}, {2, false, 0, 30, 2, true, 0},
    };
    for (const AttackCase& c : cases) {
        EXPECT_EQ(Party::GetPartyLineAttack(c.lines, c.spin, c.backToBack, c.combo, c.table, c.allFour), c.attack)
            << c.lines << " lines, combo " << c.combo;
    }
    EXPECT_EQ(Party::GetPartyAttackStep(0), 0u);
    EXPECT_EQ(Party::GetPartyAttackStep(1), 3u);
    EXPECT_EQ(Party::GetPartyAttackStep(60), 774u);
    EXPECT_EQ(Party::GetPartyAttackStep(1000), 774u);
}

// The effect ring applies in order, wraps, and refuses a 33rd entry instead of overwriting the
// oldest one.
TEST(PartyItemsTest, EffectQueueIsBoundedAndKeepsItsOrder) {
    Party::EffectQueue queue;
    for (uint32_t i = 0; i < 20; ++i) ASSERT_TRUE(queue.Push(i % Party::kItemKinds, i));
    for (uint32_t i = 0; i < 20; ++i) queue.Pop();
    EXPECT_TRUE(queue.Empty());
    for (uint32_t i = 0; i < Party::EffectQueue::kCapacity; ++i) ASSERT_TRUE(queue.Push(i % Party::kItemKinds, 100 + i));
    EXPECT_FALSE(queue.Push(Party::kItemPowerUp, 999));
    EXPECT_EQ(queue.Count(), Party::EffectQueue::kCapacity);
    std::vector<uint32_t> dues;
    while (!queue.Empty()) {
        dues.push_back(queue.Head().due);
        queue.Pop();
    }
    ASSERT_EQ(dues.size(), Party::EffectQueue::kCapacity);
    for (uint32_t i = 0; i < dues.size(); ++i) EXPECT_EQ(dues[i], 100 + i);
    queue.Pop();  // popping an empty ring changes nothing
    EXPECT_TRUE(queue.Empty());
}

TEST(PartyItemsTest, HeldItemsUseEachKindOncePerTurn) {
    Party::HeldItems held;
    EXPECT_TRUE(held.Add(Party::kItemReflect));
    EXPECT_FALSE(held.Add(Party::kItemReflect));
    EXPECT_TRUE(held.Add(Party::kItemDarkness));
    held.Clear();
    EXPECT_TRUE(held.Add(Party::kItemReflect));
    // Ten kinds fill the list; an eleventh is still used but not remembered.
    for (uint32_t kind = 0; kind < Party::kItemKinds; ++kind) held.Add(kind);
    EXPECT_TRUE(held.Add(Party::kItemRepeatPiece));
}

}  // namespace
