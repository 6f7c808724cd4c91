#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Gumo::Obj {
class GumoObjBase;
}

namespace Gumo::Field {

// What the field's scan of its grid counts each frame: whether some grid blob still moves or
// is being erased, the grid blobs in all and in each column, each playable column's objects
// that show, the grid blobs flying off, and the garbage objects on their way down. Columns
// count from the left wall (0); the playable ones are 1..width. An object's update during the
// scan adds to the column being walked, whatever column it names itself. Each field holds its
// own tally, so its flags and counts are never seen by another field or match.
class GridScanTally {
public:
    // Room for columnCount columns, walls included, of up to capacity shown objects each.
    void Allocate(uint32_t columnCount, size_t capacity);

    // A new scan: nothing busy or erasing, no blob counted, none flying off, no garbage.
    void BeginScan() {
        ClearFlagsAndCounts();
        activeOjama_ = 0;
    }
    // The column's counts start again (every playable column's do, before any is walked).
    void ClearColumn(int32_t column) { counts_[static_cast<size_t>(column)] = {}; }
    void EnterColumn(int32_t column) { scanColumn_ = column; }
    // Whether the tally holds just what a scan of a grid whose columns list no object leaves
    // (nothing counted, busy or erasing, every column at zero) and nothing has changed it since:
    // a scan of such a grid again would leave it as it is. Every change to the tally clears it:
    // the scan's own steps (ClearColumn, EnterColumn, ShownIn, CountBlob, AddFlying) come after
    // BeginScan, which does.
    [[nodiscard]] bool HoldsEmptyScan() const { return emptyScan_; }
    // The scan just ended found no object listed in any column.
    void NoteEmptyScan() { emptyScan_ = true; }
    void EndScan() { scanColumn_ = -1; }
    // The column an object's update adds to: the one being walked, else the object's own.
    [[nodiscard]] int32_t ColumnFor(int32_t ownColumn) const { return scanColumn_ >= 1 ? scanColumn_ : ownColumn; }

    // A grid blob that stays in the column.
    void CountBlob(int32_t column, bool busy, bool erasing) {
        ++blobCount_;
        ++counts_[static_cast<size_t>(column)].blobs;
        if (busy) busy_ = 1;
        if (erasing) erasing_ = 1;
    }
    // Grid blobs passed over in the column (see CountBlob), none busy or erasing.
    void CountPassedBlobs(int32_t column, uint32_t count) {
        blobCount_ = static_cast<uint16_t>(blobCount_ + count);
        uint8_t& inColumn = counts_[static_cast<size_t>(column)].blobs;
        inColumn = static_cast<uint8_t>(inColumn + count);
    }
    // The objects that show in one playable column; one past the column's room is left out.
    // The walk of a column finds the column's count and room once, not for every object, and
    // keeps the count to itself between Load and Store: anything else that may read or change
    // the column's count runs after a Store and before the next Load.
    class ShownColumn {
    public:
        void Add(Obj::GumoObjBase* obj) {
            if (count_ < capacity_) slots_[count_++] = obj;
        }
        void Store() const { *home_ = static_cast<uint8_t>(count_); }
        void Load() { count_ = *home_; }
        // The count a replayed resting run leaves: its objects still stand first in the slots.
        void SkipTo(uint8_t count) { count_ = count; }
        [[nodiscard]] uint8_t Count() const { return static_cast<uint8_t>(count_); }

    private:
        friend class GridScanTally;
        ShownColumn(uint8_t* home, Obj::GumoObjBase** slots, size_t capacity)
            : home_(home), slots_(slots), capacity_(capacity), count_(*home) {}

        uint8_t* home_;
        Obj::GumoObjBase** slots_;
        size_t capacity_;
        size_t count_;
    };
    [[nodiscard]] ShownColumn ShownIn(int32_t column) {
        return {&counts_[static_cast<size_t>(column)].shown, shown_.data() + static_cast<size_t>(column - 1) * capacity_,
                capacity_};
    }
    void AddShown(int32_t column, Obj::GumoObjBase* obj) {
        emptyScan_ = false;
        TouchColumn(column);
        ShownColumn shown = ShownIn(column);
        shown.Add(obj);
        shown.Store();
    }
    void AddFlying(Obj::GumoObjBase* obj) {
        if (flyingCount_ < flying_.size()) flying_[flyingCount_++] = obj;
    }
    // What the walk of a column that passed over every object it lists added to the tally, and
    // what outside the column that walk read: while nothing has touched the column since and
    // those inputs are as they were, the next walk would add just the same.
    struct RestingColumn {
        uint32_t stackStamp = 0;
        uint32_t gridStamp = 0;     // read only by the test for unsupported objects
        int32_t floatCheckRow = 0;  // read only when the column counts garbage
        uint16_t idleCell = 0;      // read only when an object in it blinks
        uint8_t blinks = 0;
        uint8_t counted = 0;
        uint8_t activeOjama = 0;
    };
    // Keeps what the walk of the column just ended added, as its resting record.
    void KeepRestingColumn(int32_t column, const RestingColumn& record) {
        const size_t at = static_cast<size_t>(column);
        static_cast<RestingColumn&>(resting_[at]) = record;
        resting_[at].kept = 1;
        resting_[at].blobs = counts_[at].blobs;
        resting_[at].shown = counts_[at].shown;
    }
    // The column's resting record, if it still holds for these inputs, added again in place of a
    // walk of the column (whose counts ClearColumn started again). A record that no longer holds
    // is dropped: only the walk that follows may keep one again.
    bool ReplayRestingColumn(int32_t column, uint32_t stackStamp, uint16_t idleCell, int32_t floatCheckRow) {
        const size_t at = static_cast<size_t>(column);
        KeptColumn& kept = resting_[at];
        if (!kept.kept) return false;
        if (kept.stackStamp != stackStamp || (kept.blinks && kept.idleCell != idleCell) ||
            (kept.counted && kept.floatCheckRow != floatCheckRow)) {
            kept.kept = 0;
            return false;
        }
        blobCount_ = static_cast<uint16_t>(blobCount_ + kept.blobs);
        counts_[at] = {kept.blobs, kept.shown};
        activeOjama_ += kept.activeOjama;
        return true;
    }
    // What a walk of a column that goes on past its first objects added for the run of them it
    // passed over from the bottom (each resting on the one before, the first on a cell without
    // an object), and what outside the run that walk read: while nothing has touched the run or
    // the cells it rests on and those inputs are as they were, the next walk would pass over
    // the same run and add just the same before it reaches the object above it.
    struct RestingRun {
        const Obj::GumoObjBase* top = nullptr;  // the run's last object; the walk goes on above it
        // The field's grid stamp moves on with the writes of a rule set that name no column; its
        // stack stamp and the column's are read only when an object of the run follows its stack.
        uint32_t gridStamp = 0;
        uint32_t stackStamp = 0;
        uint32_t columnStamp = 0;
        int32_t floatCheckRow = 0;  // read only when the run counts garbage
        // Of the run's objects below its top, worked out when a moving blob above them first
        // asks (lowerKnown): the least height of their tops (an erasing one's by its row) and
        // the highest row they stand in (lowerRow).
        float lowerTop = 0.0f;
        uint16_t idleCell = 0;      // read only when an object of the run blinks
        int8_t topRow = 0;          // the highest row an object of the run stands in
        int8_t lowerRow = 0;
        uint8_t lowerKnown = 0;
        uint8_t blobs = 0;
        uint8_t shown = 0;
        uint8_t activeOjama = 0;
        uint8_t blinks = 0;
        uint8_t counted = 0;
        uint8_t stacks = 0;
    };
    void KeepRestingRun(int32_t column, const RestingRun& run) {
        KeptRun& kept = resting_[static_cast<size_t>(column)].run;
        static_cast<RestingRun&>(kept) = run;
        kept.kept = 1;
    }
    // The column's resting run, if one is kept and still holds for these inputs, else null (a
    // run that no longer holds is dropped).
    [[nodiscard]] const RestingRun* HeldRestingRun(int32_t column, uint32_t gridStamp, uint32_t stackStamp,
                                                   uint32_t columnStamp, uint16_t idleCell, int32_t floatCheckRow) {
        KeptRun& run = resting_[static_cast<size_t>(column)].run;
        if (!run.kept) return nullptr;
        const bool stackMoved = run.stackStamp != stackStamp || run.columnStamp != columnStamp;
        if (run.gridStamp != gridStamp || (run.stacks && stackMoved) || (run.blinks && run.idleCell != idleCell) ||
            (run.counted && run.floatCheckRow != floatCheckRow)) {
            run.kept = 0;
            return nullptr;
        }
        return &run;
    }
    // Adds what a replayed run's walk added to the garbage on its way down.
    void CountRunOjama(const RestingRun& run) { activeOjama_ += run.activeOjama; }

    // Something the walk of the column reads may have changed: its record and its run no
    // longer hold.
    void TouchColumn(int32_t column) {
        if (static_cast<size_t>(column) >= resting_.size()) return;
        KeptColumn& kept = resting_[static_cast<size_t>(column)];
        kept.kept = 0;
        kept.run.kept = 0;
    }
    // A touch of a cell or a resting object at the row: the column's record no longer holds,
    // its run only when the row lies in it or below (the cells above a run weigh on it only
    // through the stamps it keeps).
    void TouchColumnAt(int32_t column, int32_t row) {
        if (static_cast<size_t>(column) >= resting_.size()) return;
        KeptColumn& kept = resting_[static_cast<size_t>(column)];
        kept.kept = 0;
        if (row >= kept.run.topRow) kept.run.kept = 0;
    }
    void TouchAllColumns() {
        for (KeptColumn& kept : resting_) {
            kept.kept = 0;
            kept.run.kept = 0;
        }
    }

    // The column's resting run while one is kept, else null. Its objects' heights, rows and
    // states are as they were when it was kept: any write to one of them, and any change to
    // the column's list, touches the run and drops it, and only a walk that drops it updates
    // them. (Where they stand on the cells below is another matter: see LastStandingAsUpdated.)
    [[nodiscard]] RestingRun* KeptRestingRun(int32_t column) {
        if (static_cast<size_t>(column) >= resting_.size()) return nullptr;
        KeptRun& run = resting_[static_cast<size_t>(column)].run;
        return run.kept ? &run : nullptr;
    }

    // Where a column's objects are known to stand as their last updates left them, each on the
    // cell below it in the column: all of them while the column's resting record was kept at
    // this grid stamp and nothing has touched the column since (returns the last one), else
    // the resting run at its bottom under the same terms (returns the run's top), else none.
    // The grid stamp stands for the grid writes that name no column; the other inputs a replay
    // reads weigh on what the walk adds, not on where the objects stand.
    [[nodiscard]] const Obj::GumoObjBase* LastStandingAsUpdated(int32_t column, uint32_t gridStamp,
                                                              const Obj::GumoObjBase* columnLast) const {
        if (static_cast<size_t>(column) >= resting_.size()) return nullptr;
        const KeptColumn& kept = resting_[static_cast<size_t>(column)];
        if (kept.kept && kept.gridStamp == gridStamp) return columnLast;
        if (kept.run.kept && kept.run.gridStamp == gridStamp) return kept.run.top;
        return nullptr;
    }

    // A garbage object or item dropped into the column takes room in its stack before it
    // lands; false (and nothing counted) when the stack already holds limit blobs.
    bool TakeStackRoom(int32_t column, uint32_t limit) {
        emptyScan_ = false;
        uint8_t& stacked = counts_[static_cast<size_t>(column)].blobs;
        if (stacked >= limit) return false;
        ++stacked;
        return true;
    }
    void DropShown(int32_t column) {
        emptyScan_ = false;
        TouchColumn(column);
        uint8_t& count = counts_[static_cast<size_t>(column)].shown;
        if (count > 0) --count;
    }
    // The grid was emptied: nothing is counted, busy or erasing any more.
    void ClearForEmptyGrid() {
        ClearFlagsAndCounts();
        ClearShownCounts();
    }
    void ClearShownCounts() {
        emptyScan_ = false;
        TouchAllColumns();
        for (ColumnCounts& counts : counts_) counts.shown = 0;
    }
    void MarkBusy() {
        emptyScan_ = false;
        busy_ = 1;
    }
    void MarkErasing() {
        emptyScan_ = false;
        erasing_ = 1;
    }
    void CountActiveOjama() {
        emptyScan_ = false;
        ++activeOjama_;
    }

    [[nodiscard]] bool IsBusy() const { return busy_ != 0; }
    [[nodiscard]] bool IsErasing() const { return erasing_ != 0; }
    [[nodiscard]] uint16_t GetBlobCount() const { return blobCount_; }
    [[nodiscard]] uint8_t GetColumnBlobCount(uint32_t column) const {
        return column < counts_.size() ? counts_[column].blobs : 0;
    }
    [[nodiscard]] uint8_t GetShownCount(int32_t column) const { return counts_[static_cast<size_t>(column)].shown; }
    [[nodiscard]] Obj::GumoObjBase* const* GetShown(int32_t column) const {
        return &shown_[static_cast<size_t>(column - 1) * capacity_];
    }
    [[nodiscard]] uint16_t GetFlyingCount() const { return flyingCount_; }
    [[nodiscard]] Obj::GumoObjBase* const* GetFlying() const { return flying_.data(); }
    [[nodiscard]] uint32_t GetActiveOjama() const { return activeOjama_; }

private:
    // A column's counts side by side, so that clearing or replaying them is one write.
    struct ColumnCounts {
        uint8_t blobs = 0;  // grid blobs
        uint8_t shown = 0;  // objects that show
    };
    struct KeptRun : RestingRun {
        uint8_t kept = 0;
    };
    // A column's record and its run side by side: a touch clears both with one look-up.
    struct KeptColumn : RestingColumn {
        uint8_t kept = 0;
        uint8_t blobs = 0;
        uint8_t shown = 0;
        KeptRun run;
    };

    void ClearFlagsAndCounts() {
        emptyScan_ = false;
        busy_ = 0;
        erasing_ = 0;
        blobCount_ = 0;
        flyingCount_ = 0;
    }

    std::vector<ColumnCounts> counts_;
    std::vector<Obj::GumoObjBase*> shown_;  // capacity per playable column
    std::vector<Obj::GumoObjBase*> flying_;
    std::vector<KeptColumn> resting_;
    size_t capacity_ = 0;
    int32_t scanColumn_ = -1;
    uint16_t blobCount_ = 0;
    uint16_t flyingCount_ = 0;
    uint32_t activeOjama_ = 0;
    uint8_t busy_ = 0;
    uint8_t erasing_ = 0;
    bool emptyScan_ = false;
};

}  // namespace Gumo::Field
