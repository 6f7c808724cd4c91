#include <gtest/gtest.h>

#include <cstdint>

#include "src/game/gumo/field/grid_scan_tally.h"

namespace {

using Gumo::Field::GridScanTally;

// Stand-ins for objects: the tally only keeps their addresses.
Gumo::Obj::GumoObjBase* FakeObject(uintptr_t n) { return reinterpret_cast<Gumo::Obj::GumoObjBase*>(n * 16); }

TEST(GridScanTallyTest, AnUpdateDuringTheScanAddsToTheWalkedColumn) {
    GridScanTally tally;
    tally.Allocate(8, 12);
    tally.EnterColumn(3);
    EXPECT_EQ(tally.ColumnFor(5), 3);
    tally.EndScan();
    EXPECT_EQ(tally.ColumnFor(5), 5);
}

TEST(GridScanTallyTest, AFullColumnTakesNoMore) {
    constexpr size_t kCapacity = 4;
    GridScanTally tally;
    tally.Allocate(4, kCapacity);
    for (uintptr_t i = 1; i <= kCapacity + 2; ++i) tally.AddShown(2, FakeObject(i));
    EXPECT_EQ(tally.GetShownCount(2), kCapacity);
    EXPECT_EQ(tally.GetShown(2)[kCapacity - 1], FakeObject(kCapacity));
    EXPECT_EQ(tally.GetShownCount(1), 0);
    // The flying-off list holds every playable column's room and no more.
    for (uintptr_t i = 1; i <= 2 * kCapacity + 3; ++i) tally.AddFlying(FakeObject(i));
    EXPECT_EQ(tally.GetFlyingCount(), 2 * kCapacity);
    // A stack at its limit takes no garbage and counts none.
    EXPECT_TRUE(tally.TakeStackRoom(1, 2));
    EXPECT_TRUE(tally.TakeStackRoom(1, 2));
    EXPECT_FALSE(tally.TakeStackRoom(1, 2));
    EXPECT_EQ(tally.GetColumnBlobCount(1), 2);
}

}  // namespace
