// The walk of the grid's columns each step, and the objects it passes over while they rest.

#include "src/game/gumo/field/gumo_field_base.h"

#include <array>
#include <cassert>
#include <limits>

#include "src/game/gumo/obj/gumo_item.h"

namespace Gumo::Field {

void GumoFieldBase::ScanGrid() {
    // A grid whose columns list no object (a four-block seat's, a seat that is out) scans to
    // an empty tally; while the tally still holds the last such scan, this one would leave it
    // as it is.
    if (stepShortcuts_ && scan_.HoldsEmptyScan() && listedInnerColumns_ == 0) return;
    ScanListedColumns();
}

// Out of line: the check above, which most frames of an empty grid end at, does not set up
// the walk.
[[gnu::noinline]] void GumoFieldBase::ScanListedColumns() {
    const int32_t width = InnerWidth();
    // The buffers are sized once at set-up; an object's update never resizes them. Most
    // columns (often all: a seat that is out steps on) are empty, so the loop over the
    // columns stays short and the walk of a column's objects is apart from it.
    Obj::GumoObjBase* const* heads = columnFirst_.data();
    scan_.BeginScan();
    // Read at the first column that holds an object: a field without any never asks.
    constexpr int32_t kUnread = std::numeric_limits<int32_t>::min();
    int32_t floatCheckRow = kUnread;
    for (int32_t column = 1; column <= width; ++column) {
        scan_.ClearColumn(column);
        if (!heads[column]) continue;
        if (floatCheckRow == kUnread) floatCheckRow = GetFloatCheckRow();
        // A column at rest that nothing touched since its last walk: that walk's counts again.
        if (scan_.ReplayRestingColumn(column, stackStamp_, idleCell_, floatCheckRow)) {
            assert(WalkWouldPassOverWhole(column));
            continue;
        }
        ScanColumn(column, floatCheckRow);
    }
    scan_.EndScan();
    if (floatCheckRow == kUnread) scan_.NoteEmptyScan();  // no column listed an object
}

// Forced inline into the scan, its one caller: left to itself the compiler keeps it apart and
// then calls the base update and the resting on the cell below for every object.
[[gnu::always_inline]] inline void GumoFieldBase::ScanColumn(int32_t column, int32_t floatCheckRow) {
    scan_.EnterColumn(column);
    GridScanTally::ShownColumn shown = scan_.ShownIn(column);
    Obj::GumoObjBase* obj = columnFirst_[static_cast<size_t>(column)];
    // An object that rests on what stays as it was (the floor, or the object below it passed
    // over too) is passed over: its update would leave it as it is.
    const bool shortcuts = stepShortcuts_ != 0;
    const Obj::GumoObjBase* previous = nullptr;
    const Obj::GumoObjBase* passed = nullptr;
    uint32_t passedBlobs = 0;
    bool passedEvery = true;
    const uint32_t ojamaBefore = scan_.GetActiveOjama();
    // The run at the bottom that the last walk passed over, while nothing touched it: its
    // counts again, and the walk goes on above it.
    uint32_t replayedBlobs = 0;
    if (const GridScanTally::RestingRun* run = scan_.HeldRestingRun(
            column, gridStamp_, stackStamp_, columnStamps_[static_cast<size_t>(column)], idleCell_, floatCheckRow)) {
        assert(WalkWouldPassOverRun(column, *run));
        replayedBlobs = passedBlobs = run->blobs;
        shown.SkipTo(run->shown);
        scan_.CountRunOjama(*run);
        previous = passed = run->top;
        obj = run->top->GetNextInColumn();
    }
    while (obj) {
        Obj::GumoObjBase* next = obj->GetNextInColumn();
        obj->SetErasePreview(false);
        const RestStep step = obj->IsResting() ? StepAtRest(*obj, passed, previous, column) : RestStep::kUpdate;
        if (step == RestStep::kPass) {
            if (obj->RestsWithSteps()) {
                if (obj->RestsOverEmpty() && passedEvery) {
                    // It may lack support, so no run takes it in: the run below it is kept as
                    // under an object walked in full, before its own count.
                    if (passedBlobs > replayedBlobs) {
                        KeepRestingRun(column, previous, static_cast<uint8_t>(passedBlobs), shown.Count(), ojamaBefore,
                                       floatCheckRow);
                    }
                    passedEvery = false;
                }
                // The fade is the walk's: the column keeps no record.
                if (StepResting(*obj, floatCheckRow)) passedEvery = false;
            }
            assert(UpdateLeavesAsIs(*obj));
            ++passedBlobs;
            if (obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && obj->GumoObjBase::IsVisible()) {
                shown.Add(obj);
            }
            previous = passed = obj;
            obj = next;
            continue;
        }
        // The calls out below may read or add to the tally: it takes what the walk held back.
        scan_.CountPassedBlobs(column, passedBlobs);
        shown.Store();
        // A run passed over from the bottom that is new or longer than the one replayed.
        if (passedEvery && passedBlobs > replayedBlobs) {
            KeepRestingRun(column, previous, static_cast<uint8_t>(passedBlobs), shown.Count(), ojamaBefore,
                           floatCheckRow);
        }
        passed = nullptr;
        passedEvery = false;
        passedBlobs = 0;
        if (step == RestStep::kFollow) {
            // Nothing of it reads or adds to the column's shown count, which the walk keeps.
            StepResting(*obj, floatCheckRow);
            FollowRestedOn(*obj);
            assert(UpdateLeavesAsIs(*obj));
            scan_.CountBlob(column, false, false);
            if (obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && obj->GumoObjBase::IsVisible()) {
                shown.Add(obj);
            }
            previous = obj;
            obj = next;
            continue;
        }
        if (!obj->IsGridBlobKept()) {
            const bool listed = obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && obj->IsVisible();
            shown.Load();
            if (listed) shown.Add(obj);
            previous = obj;
            obj = next;
            continue;
        }
        // The classes whose update the scan runs itself keep the base visibility too, so their
        // flag is read without the virtual call.
        bool stays;
        bool baseVisibility = true;
        if (obj->KeepsBaseUpdate()) {
            stays = obj->RunBaseUpdate();
        } else if (obj->KeepsCountedUpdate()) {
            // Every object in the field's columns belongs to the field: the row is its own.
            assert(obj->GetField() == this);
            stays = static_cast<Obj::OjamaBase*>(obj)->RunCountedUpdate(floatCheckRow);
        } else {
            stays = obj->Update();
            baseVisibility = false;
        }
        shown.Load();
        if (!stays) {
            // Gone, perhaps deleted: nothing rests on it.
            previous = nullptr;
            obj = next;
            continue;
        }
        scan_.CountBlob(column, obj->IsBusy(), obj->IsErasing());
        if (obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) &&
            (baseVisibility ? obj->GumoObjBase::IsVisible() : obj->IsVisible())) {
            if (obj->GetState() == kObjFlyingOff) {
                scan_.AddFlying(obj);
            } else {
                shown.Add(obj);
            }
        }
        if (baseVisibility) MarkRestAfterUpdate(*obj, column, previous, shortcuts);
        previous = obj;
        obj = next;
    }
    scan_.CountPassedBlobs(column, passedBlobs);
    shown.Store();
    // The column holds no resting record now (it would have been replayed, or was dropped).
    if (passedEvery) KeepIfStaysAtRest(column, ojamaBefore, floatCheckRow);
}

// Out of line, to keep the walk small enough for the updates it runs to be inlined into it.
[[gnu::noinline]] void GumoFieldBase::KeepIfStaysAtRest(int32_t column, uint32_t ojamaBefore, int32_t floatCheckRow) {
    GridScanTally::RestingColumn record;
    if (!StaysAtRestWhileUntouched(column, record)) return;
    record.activeOjama = static_cast<uint8_t>(scan_.GetActiveOjama() - ojamaBefore);
    record.floatCheckRow = floatCheckRow;
    scan_.KeepRestingColumn(column, record);
}

// Out of line, to keep the walk small. Each object of the run rests in the column it is
// listed in (only such an object comes to rest) on the one before it or on a cell without an
// object, with its squash at rest at the current stamps and no glow left to fade: the walk
// that passed over it checked all of that. What is left is what the run reads from outside.
[[gnu::noinline]] void GumoFieldBase::KeepRestingRun(int32_t column, const Obj::GumoObjBase* top, uint8_t blobs,
                                                   uint8_t shown, uint32_t ojamaBefore, int32_t floatCheckRow) {
    GridScanTally::RestingRun run;
    run.top = top;
    run.topRow = std::numeric_limits<int8_t>::max();
    const Obj::GumoObjBase* obj = columnFirst_[static_cast<size_t>(column)];
    for (uint32_t left = blobs; left != 0; --left, obj = obj->GetNextInColumn()) {
        if (obj->RestsBlinking()) run.blinks = 1;
        if (obj->RestsCounted()) run.counted = 1;
        if (obj->StepsStackSquash()) run.stacks = 1;
        run.topRow = std::min(run.topRow, obj->GetRow());
    }
    run.blobs = blobs;
    run.shown = shown;
    run.gridStamp = gridStamp_;
    run.stackStamp = stackStamp_;
    run.columnStamp = columnStamps_[static_cast<size_t>(column)];
    run.idleCell = idleCell_;
    run.floatCheckRow = floatCheckRow;
    run.activeOjama = static_cast<uint8_t>(scan_.GetActiveOjama() - ojamaBefore);
    scan_.KeepRestingRun(column, run);
}

bool GumoFieldBase::WalkWouldPassOverRun(int32_t column, const GridScanTally::RestingRun& run) {
    uint32_t shown = 0;
    uint32_t blobs = 0;
    const Obj::GumoObjBase* previous = nullptr;
    for (Obj::GumoObjBase* obj = columnFirst_[static_cast<size_t>(column)]; previous != run.top;
         obj = obj->GetNextInColumn()) {
        if (!obj || !RestsInColumnWhileUntouched(*obj, column, previous) || obj->IsErasePreview() ||
            !UpdateLeavesAsIs(*obj)) {
            return false;
        }
        ++blobs;
        if (obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && obj->GumoObjBase::IsVisible()) ++shown;
        previous = obj;
    }
    return shown == run.shown && blobs == run.blobs;
}

bool GumoFieldBase::WalkWouldPassOverWhole(int32_t column) {
    GridScanTally::RestingColumn record;
    if (!StaysAtRestWhileUntouched(column, record)) return false;
    uint32_t shown = 0;
    for (Obj::GumoObjBase* obj = columnFirst_[static_cast<size_t>(column)]; obj; obj = obj->GetNextInColumn()) {
        if (obj->IsErasePreview() || !UpdateLeavesAsIs(*obj)) return false;
        if (obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && obj->GumoObjBase::IsVisible()) ++shown;
    }
    return shown == scan_.GetShownCount(column);
}

bool GumoFieldBase::StaysAtRestWhileUntouched(int32_t column, GridScanTally::RestingColumn& record) const {
    record.stackStamp = stackStamp_;
    record.gridStamp = gridStamp_;
    record.idleCell = idleCell_;
    const Obj::GumoObjBase* previous = nullptr;
    for (const Obj::GumoObjBase* obj = columnFirst_[static_cast<size_t>(column)]; obj; obj = obj->GetNextInColumn()) {
        if (!RestsInColumnWhileUntouched(*obj, column, previous)) return false;
        if (obj->RestsBlinking()) record.blinks = 1;
        if (obj->RestsCounted()) record.counted = 1;
        previous = obj;
    }
    return true;
}

bool GumoFieldBase::RestsInColumnWhileUntouched(const Obj::GumoObjBase& obj, int32_t column,
                                                const Obj::GumoObjBase* previous) const {
    // Every touch of the object or of the cell it rests on names this column.
    if (!obj.IsResting() || obj.GetField() != this || obj.GetColumn() != column) return false;
    const Cell* below = obj.GetRestCell();
    const Obj::GumoObjBase* on = obj.GetRestsOn();
    if (below->column != column || below->object != on || below->kind == kKindEmpty) return false;
    if (on && on != previous) return false;
    if (obj.StepsStackSquash() && (obj.GetSquashRest().column != column || !IsStackSquashStillAtRest(obj))) {
        return false;
    }
    // A fading glow changes every frame: only a walk fades it.
    return !obj.RestsGlowing();
}

inline GumoFieldBase::RestStep GumoFieldBase::StepAtRest(Obj::GumoObjBase& obj, const Obj::GumoObjBase* passed,
                                                         const Obj::GumoObjBase* previous, int32_t column) const {
    const Cell* below = obj.GetRestCell();
    const Obj::GumoObjBase* on = obj.GetRestsOn();
    if (below->object != on || (below->kind == kKindEmpty) != obj.RestsOverEmpty()) return RestStep::kUpdate;
    RestStep step = RestStep::kPass;
    // The object below, updated just now, may have come out where it stood. If not, the update
    // would move this one with it, and mark it resting again only in the column that lists it.
    if (on && on != passed) {
        if (on != previous) return RestStep::kUpdate;
        if (!obj.RestsOnUnmoved()) {
            // One that has started to fall holds nothing up: the update leaves the heights.
            if (obj.GetColumn() != column || on->IsFalling()) return RestStep::kUpdate;
            step = RestStep::kFollow;
        }
    }
    // The squash under a stack also follows the cells above the object. Laid out for the usual
    // rules, which step it.
    if (!obj.StepsStackSquash()) [[unlikely]] return step;
    return IsStackSquashStillAtRest(obj) || RenewsStackSquashRest(obj) ? step : RestStep::kUpdate;
}

inline bool GumoFieldBase::StepResting(Obj::GumoObjBase& obj, int32_t floatCheckRow) {
    // Only the classes whose update the scan runs itself come to rest.
    // The blink, the garbage count and the fade touch nothing of each other.
    assert(obj.RestsBlinking() == obj.BlinksAtRest() && obj.RestsCounted() == obj.KeepsCountedUpdate() &&
           obj.RestsGlowing() == obj.GlowsAtRest());
    if (!obj.RestsWithSteps()) return false;
    if (obj.RestsBlinking()) obj.StepAtRestIn(*this);
    if (obj.RestsCounted()) static_cast<Obj::OjamaBase&>(obj).CountActiveOjamaIn(*this, floatCheckRow);
    if (!obj.RestsGlowing()) return false;
    obj.FadeGlowAtRest();
    return true;
}

inline void GumoFieldBase::FollowRestedOn(Obj::GumoObjBase& obj) {
    // As UpdateObjEdges rests an object on a cell holding one that is not erasing, or one that is.
    const Obj::GumoObjBase& on = *obj.GetRestsOn();
    if (!on.IsErasing()) {
        obj.FollowRestedOn(on.GetPosition().y - obj.GetScale().y, on.GetDrawPosition().y - obj.GetDrawScale().y);
    } else {
        const int32_t row = std::min<int32_t>(obj.GetRow(), static_cast<int32_t>(rowCount_) - 2);
        obj.FollowRestedOn(PositionFromRow(row + 1) - obj.GetScale().y,
                           on.GetDrawPosition().y - obj.GetStackSquash());
    }
    NoteCellTouched(obj.GetColumn(), obj.GetRow());
}

inline void GumoFieldBase::MarkRestAfterUpdate(Obj::GumoObjBase& obj, int32_t column,
                                               const Obj::GumoObjBase* previous, bool shortcuts) {
    obj.Disturb();
    if (!obj.IsAtUpdateRest()) return;
    // Resting on something the walk passes before it, or on a cell without an object, or over
    // an empty one, in the column that lists it.
    const Cell* below = CellBelowInGrid(obj);
    if (!below || (below->object && (below->object != previous || below->kind == kKindEmpty))) return;
    if (shortcuts && obj.GetColumn() == column) obj.SetResting(below, below->object, below->kind == kKindEmpty);
}

void GumoFieldBase::SetStepShortcuts(bool on) {
    if (!on && stepShortcuts_) {
        // Every object enters a column list unmarked (placing it moves it), so clearing the
        // listed objects' marks leaves none.
        for (Obj::GumoObjBase* head : columnFirst_) {
            for (Obj::GumoObjBase* obj = head; obj; obj = obj->GetNextInColumn()) obj->Disturb();
        }
    }
    stepShortcuts_ = on ? 1 : 0;
}

bool GumoFieldBase::UpdateLeavesAsIs(Obj::GumoObjBase& obj) {
    // The update fades a glow that is left, as the next pass over will: that one fade is all it
    // may write, and it is undone after.
    const float glow = obj.GetFallGlow();
    const std::array<uint32_t, 29> expected = obj.GlowsAtRest() ? obj.UpdateWritesFaded() : obj.UpdateWrites();
    const Cell* cell = obj.GetRestCell();
    const Obj::GumoObjBase* restsOn = obj.GetRestsOn();
    const bool overEmpty = obj.RestsOverEmpty();
    const bool same = obj.RunBaseUpdate() && obj.UpdateWrites() == expected;
    obj.PutBackGlow(glow);
    obj.SetResting(cell, restsOn, overEmpty);  // the update's own writes to the position clear the mark
    return same;
}

void GumoFieldBase::AddToColumnCount(Obj::GumoObjBase* obj) {
    if (!obj || obj->GetRow() < static_cast<int32_t>(kLowestCountedRow)) return;
    const int32_t column = scan_.ColumnFor(obj->GetColumn());
    if (IsPlayableColumn(column)) scan_.AddShown(column, obj);
}

void GumoFieldBase::CountMarkedObjects() {
    for (Obj::GumoObjBase* head : columnFirst_) {
        for (Obj::GumoObjBase* obj = head; obj; obj = obj->GetNextInColumn()) {
            if (auto* item = dynamic_cast<Obj::GumoItem*>(obj)) item->ReleaseGlitter();
        }
    }
}

}  // namespace Gumo::Field
