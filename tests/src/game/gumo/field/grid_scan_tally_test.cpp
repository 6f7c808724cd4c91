#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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

// A column kept at rest gives the next scan back what its walk added, without a walk: the blob
// count and the count of objects that show stay apart (a blob may count without showing).
TEST(GridScanTallyTest, AReplayedColumnGivesBackWhatItsWalkAdded) {
    constexpr uint32_t kStamp = 7;
    GridScanTally tally;
    tally.Allocate(8, 12);
    tally.BeginScan();
    tally.ClearColumn(2);
    tally.EnterColumn(2);
    tally.CountPassedBlobs(2, 3);
    GridScanTally::ShownColumn shown = tally.ShownIn(2);
    shown.Add(FakeObject(1));
    shown.Store();
    tally.CountActiveOjama();
    GridScanTally::RestingColumn record;
    record.stackStamp = kStamp;
    record.activeOjama = 1;
    tally.KeepRestingColumn(2, record);
    tally.EndScan();

    tally.BeginScan();
    tally.ClearColumn(2);
    tally.ClearColumn(3);
    ASSERT_TRUE(tally.ReplayRestingColumn(2, kStamp, 0, 0));
    tally.EndScan();
    EXPECT_EQ(tally.GetColumnBlobCount(2), 3);
    EXPECT_EQ(tally.GetShownCount(2), 1);
    EXPECT_EQ(tally.GetShown(2)[0], FakeObject(1));
    EXPECT_EQ(tally.GetBlobCount(), 3);
    EXPECT_EQ(tally.GetActiveOjama(), 1u);
    EXPECT_EQ(tally.GetColumnBlobCount(3), 0);
    EXPECT_EQ(tally.GetShownCount(3), 0);

    // Once the stack has changed, the record is dropped for good.
    tally.BeginScan();
    tally.ClearColumn(2);
    EXPECT_FALSE(tally.ReplayRestingColumn(2, kStamp + 1, 0, 0));
    EXPECT_FALSE(tally.ReplayRestingColumn(2, kStamp, 0, 0));
    EXPECT_EQ(tally.GetColumnBlobCount(2), 0);
    EXPECT_EQ(tally.GetShownCount(2), 0);
}

// A run kept at the bottom of a column holds until a touch reaches it: a touch of a cell or
// object above its highest row leaves it (the walk of what stands above goes on), one at that
// row or below, a touch of the whole column or a changed input it reads drops it for good.
TEST(GridScanTallyTest, AKeptRunHoldsUntilATouchReachesItsRows) {
    constexpr int32_t kColumn = 2;
    constexpr int8_t kTopRow = 12;
    struct Inputs {
        uint32_t gridStamp = 3;
        uint32_t stackStamp = 5;
        uint32_t columnStamp = 7;
        uint16_t idleCell = 40;
        int32_t floatCheckRow = 2;
    };
    const Inputs kept;
    struct Case {
        const char* name;
        bool stacks, blinks, counted;
        std::function<void(GridScanTally&)> change;
        Inputs now;
        bool held;
    };
    const auto none = [](GridScanTally&) {};
    const auto with = [&kept](auto edit) {
        Inputs inputs = kept;
        edit(inputs);
        return inputs;
    };
    const std::vector<Case> cases = {
        {"untouched", true, true, true, none, kept, true},
        {"cell above the run", false, false, false, [](GridScanTally& t) { t.TouchColumnAt(kColumn, kTopRow - 1); },
         kept, true},
        {"another column", false, false, false, [](GridScanTally& t) { t.TouchColumn(kColumn + 1); }, kept, true},
        {"its top row", false, false, false, [](GridScanTally& t) { t.TouchColumnAt(kColumn, kTopRow); }, kept, false},
        {"a row below its top", false, false, false, [](GridScanTally& t) { t.TouchColumnAt(kColumn, kTopRow + 2); },
         kept, false},
        {"the whole column", false, false, false, [](GridScanTally& t) { t.TouchColumn(kColumn); }, kept, false},
        {"every column", false, false, false, [](GridScanTally& t) { t.TouchAllColumns(); }, kept, false},
        {"inputs a plain run does not read", false, false, false, none, with([](Inputs& i) {
             i.stackStamp += 1;
             i.columnStamp += 1;
             i.idleCell += 1;
             i.floatCheckRow += 1;
         }),
         true},
        {"grid stamp", false, false, false, none, with([](Inputs& i) { i.gridStamp += 1; }), false},
        {"stack stamp of a run that follows its stack", true, false, false, none,
         with([](Inputs& i) { i.stackStamp += 1; }), false},
        {"column stamp of a run that follows its stack", true, false, false, none,
         with([](Inputs& i) { i.columnStamp += 1; }), false},
        {"idle cell of a blinking run", false, true, false, none, with([](Inputs& i) { i.idleCell += 1; }), false},
        {"float check row of a counting run", false, false, true, none, with([](Inputs& i) { i.floatCheckRow += 1; }),
         false},
    };
    const auto held = [](GridScanTally& tally, const Inputs& in) {
        return tally.HeldRestingRun(kColumn, in.gridStamp, in.stackStamp, in.columnStamp, in.idleCell,
                                    in.floatCheckRow);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridScanTally tally;
        tally.Allocate(8, 12);
        GridScanTally::RestingRun run;
        run.top = FakeObject(3);
        run.gridStamp = kept.gridStamp;
        run.stackStamp = kept.stackStamp;
        run.columnStamp = kept.columnStamp;
        run.idleCell = kept.idleCell;
        run.floatCheckRow = kept.floatCheckRow;
        run.topRow = kTopRow;
        run.blobs = 3;
        run.shown = 2;
        run.activeOjama = 1;
        run.stacks = c.stacks ? 1 : 0;
        run.blinks = c.blinks ? 1 : 0;
        run.counted = c.counted ? 1 : 0;
        tally.KeepRestingRun(kColumn, run);
        c.change(tally);
        const GridScanTally::RestingRun* found = held(tally, c.now);
        ASSERT_EQ(found != nullptr, c.held);
        if (found) {
            EXPECT_EQ(found->top, FakeObject(3));
            EXPECT_EQ(found->blobs, 3);
            EXPECT_EQ(found->shown, 2);
            tally.BeginScan();
            tally.CountRunOjama(*found);
            EXPECT_EQ(tally.GetActiveOjama(), 1u);
        } else {
            // Dropped, it stays dropped when the inputs come back.
            EXPECT_EQ(held(tally, kept), nullptr);
        }
    }
}

// The tally keeps that it holds an empty scan only until something changes it: each change
// outside a scan clears it, and so does the start of a scan.
TEST(GridScanTallyTest, EveryChangeForgetsTheKeptEmptyScan) {
    const std::vector<std::pair<const char*, std::function<void(GridScanTally&)>>> changes = {
        {"BeginScan", [](GridScanTally& t) { t.BeginScan(); }},
        {"AddShown", [](GridScanTally& t) { t.AddShown(2, FakeObject(1)); }},
        {"TakeStackRoom", [](GridScanTally& t) { (void)t.TakeStackRoom(2, 12); }},
        {"DropShown", [](GridScanTally& t) { t.DropShown(2); }},
        {"ClearShownCounts", [](GridScanTally& t) { t.ClearShownCounts(); }},
        {"ClearForEmptyGrid", [](GridScanTally& t) { t.ClearForEmptyGrid(); }},
        {"MarkBusy", [](GridScanTally& t) { t.MarkBusy(); }},
        {"MarkErasing", [](GridScanTally& t) { t.MarkErasing(); }},
        {"CountActiveOjama", [](GridScanTally& t) { t.CountActiveOjama(); }},
        {"Allocate", [](GridScanTally& t) { t.Allocate(8, 12); }},
    };
    for (const auto& [name, change] : changes) {
        GridScanTally tally;
        tally.Allocate(8, 12);
        EXPECT_FALSE(tally.HoldsEmptyScan()) << name;
        tally.NoteEmptyScan();
        ASSERT_TRUE(tally.HoldsEmptyScan()) << name;
        change(tally);
        EXPECT_FALSE(tally.HoldsEmptyScan()) << name;
    }
}

}  // namespace
