#include "src/game/gumo/field/gumo_field_base.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/gumo/field/make_common_object.h"
#include "src/game/gumo/gumo_fire_obj.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/color_gumo.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/gumo/obj/ojama_gumo.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace Gumo::Field {

namespace {

// The chain step works of each size a field may hold at once: a step's attacks to every
// player, for the steps whose attacks may fly together.
constexpr std::size_t kChainStepWorksAlive = 16;

// The mixed field's layout (kind 1) takes more garbage in one drop.
constexpr uint16_t kMixedLayoutMaxPerDrop = 40;

}  // namespace

GumoFieldBase::GumoFieldBase(Player::GumoPlayerBase* player, uint32_t width, uint32_t height,
                             uint32_t layoutKind)
    : TaskBase(3, player), player_(player), layoutKind_(layoutKind) {
    columnCount_ = width + 2;
    firstVisibleRow_ = layoutKind == 1 ? 4 : 3;
    rowCount_ = height + 1 + static_cast<uint32_t>(firstVisibleRow_);
    lastVisibleRow_ = static_cast<int32_t>(rowCount_) - 2;
    if (layoutKind == 1) {
        layoutValueB_ = 25;
        ojamaPlan_.SetMaxPerDrop(kMixedLayoutMaxPerDrop);
    } else {
        CreateWorkTasks();
    }
    layoutSize_ = {static_cast<float>(width) / 2.0f, static_cast<float>(height)};
    fall_.ResetMultiplier();
    RecomputeSpeed();
    AllocateWorkBuffers();
}

GumoFieldBase::~GumoFieldBase() {
    TellEveryListenerOnce([](GumoFieldListener* listener) { listener->OnFieldDestroyed(); });
    scan_.ClearShownCounts();
    for (uint32_t c = 0; c < columnFirst_.size(); ++c) {
        Obj::GumoObjBase* obj = columnFirst_[c];
        while (obj) {
            Obj::GumoObjBase* next = obj->GetNextInColumn();
            obj->SetPrevInColumn(nullptr);
            obj->SetNextInColumn(nullptr);
            obj->SetMark(0);
            if (!obj->IsPiece()) delete obj;
            obj = next;
        }
        SetColumnHead(c, nullptr);
        columnLast_[c] = nullptr;
    }
    OnGridCleared();
    Obj::RecycledBlockPool::Release(reservedObjectSizes_, reservedObjectBlocks_);
    if (reservedObjectBlocks_ != 0) Obj::RecycledBlockPool::Release(reservedWorkSizes_, kChainStepWorksAlive);
    // The worker tasks are children of the field: they die with it.
}

void GumoFieldBase::AllocateWorkBuffers() {
    const int32_t width = InnerWidth();
    ApplyFallLevel(fall_.GetLevel());
    for (Vec2& p : positions_) p = {};
    collapse_.Allocate(width);
    // A field's step observers are its projectiles in flight; room for them is made once.
    stepObservers_.reserve(kObserversReserved);
    ojamaPlan_.Allocate(width);
    deathColumns_.assign(columnCount_, 0);
    ResetDeathColumns();
    cells_.assign(static_cast<size_t>(columnCount_) * rowCount_, Cell{});
    const size_t scratch = std::max<size_t>(kMaxCells, cells_.size());
    visited_.assign(scratch, 0);
    groupQueue_.assign(scratch, nullptr);
    shakes_.Allocate(width);
    rowValues_.assign(rowCount_ - 2, 0.0f);
    columnFirst_.assign(columnCount_, nullptr);
    listedInnerColumns_ = 0;
    columnLast_.assign(columnCount_, nullptr);
    columnStamps_.assign(columnCount_, 0);
    scan_.Allocate(columnCount_, rowCount_ - 2);
    ClearTurnCounters();
    ResetCells();
}

// --- Helpers ----------------------------------------------------------------------------

const RuleBlock* GumoFieldBase::Rules() const { return player_ ? player_->GetRuleBlock() : nullptr; }

uint8_t GumoFieldBase::PlayerIndex() const { return player_ ? player_->GetPlayerIndex() : 0; }

uint32_t GumoFieldBase::PlayerFrame() const { return player_ ? player_->GetFrameCount() : 0; }

bool GumoFieldBase::IsGumoPlayer() const { return player_ && player_->IsGumoPlayer(); }

bool GumoFieldBase::HasThink() const { return player_ && player_->HasThink(); }

void GumoFieldBase::DestroyObject(Obj::GumoObjBase* obj) {
    for (Obj::GumoObjBase*& landed : landed_) {
        if (landed == obj) landed = nullptr;
    }
    delete obj;
}

// --- Listeners, observers, worker tasks ------------------------------------------------

void GumoFieldBase::AddListener(GumoFieldListener* listener) { listeners_.Add(listener); }

void GumoFieldBase::RemoveListener(GumoFieldListener* listener) { listeners_.Remove(listener); }

void GumoFieldBase::NotifyEvent(uint32_t kind, int32_t value) {
    for (GumoFieldListener* listener : listeners_) listener->OnFieldEvent(kind);
    OnFieldEvent(kind, value < 0 ? static_cast<int32_t>(sentThisChain_) : value);
}

void GumoFieldBase::NotifyFieldChanged() {
    for (GumoFieldListener* listener : listeners_) listener->OnFieldChanged();
}

void GumoFieldBase::DumpSyncInfo(SyncTextWriter& writer, const SyncRecord& local, const SyncRecord& remote) const {
    static constexpr uint8_t kDiffer[2] = {'x', 'x'};
    static constexpr uint8_t kAgree[2] = {255, 255};
    char line[64];
    std::snprintf(line, sizeof(line), "field PlayerNo = %dP\n", PlayerIndex() + 1);
    writer.WriteLine(line, nullptr);
    std::snprintf(line, sizeof(line), "field GameFrame = %d\n", static_cast<int>(PlayerFrame()));
    writer.WriteLine(line, nullptr);
    std::snprintf(line, sizeof(line), "field State = %d\n", static_cast<int>(local.state));
    writer.WriteLine(line, local.state != remote.state ? kDiffer : kAgree);
    std::snprintf(line, sizeof(line), "field Hash = 0x%zx\n", static_cast<size_t>(local.hash));
    writer.WriteLine(line, local.hash != remote.hash ? kDiffer : kAgree);
}

void GumoFieldBase::AddStepObserver(StepObserver* observer) {
    if (observer) stepObservers_.push_back(observer);
}

void GumoFieldBase::RemoveStepObserver(StepObserver* observer) {
    stepObservers_.erase(std::remove(stepObservers_.begin(), stepObservers_.end(), observer),
                         stepObservers_.end());
}

void GumoFieldBase::ConfirmSync() {
    turn_.ConfirmSync();
}

void GumoFieldBase::CreateWorkTasks() {
    for (TaskBase*& task : workTasks_) {
        if (task) TaskBase::Kill(task);
        task = new TaskBase(3, this);
        if (task) task->SetWorksDrivenByOwner(true);
    }
}

void GumoFieldBase::RunWorkTask(uint32_t index) {
    if (index < 3 && workTasks_[index] && !workTasks_[index]->IsDead()) {
        TaskBase::ExecWorks(workTasks_[index]);
    }
}

void GumoFieldBase::RunWorkTasks() {
    for (TaskBase* task : workTasks_) {
        // Most frames no work hangs on a task: nothing to run.
        if (task && task->GetFirstWork() && !task->IsDead()) TaskBase::ExecWorks(task);
    }
}

uint32_t GumoFieldBase::Random(uint32_t n) { return player_ ? player_->Random(n) : 0; }

void GumoFieldBase::CountResult(bool flag) { ++resultCounters_[flag ? 0 : 1]; }

uint8_t GumoFieldBase::GetCapturedPlayerState(uint32_t playerIndex) const {
    return playerIndex < 4 ? capturedStates_[playerIndex] : 0;
}

void GumoFieldBase::SetCapturedPlayerState(uint32_t playerIndex, uint8_t value) {
    if (playerIndex < 4) capturedStates_[playerIndex] = value;
}

uint8_t GumoFieldBase::GetPassColours() const { return chainStats_.GetPassColourBits(); }

uint32_t GumoFieldBase::GetMultiColourPasses(uint32_t colours) const {
    return chainStats_.GetMultiColourPasses(colours);
}

uint32_t GumoFieldBase::GetSecondStepColourCount(uint32_t colour) const {
    return chainStats_.GetSecondStepColourCount(colour);
}

void GumoFieldBase::SetEraseHook(EraseHook hook, void* context) {
    eraseHook_ = hook;
    eraseHookContext_ = context;
}

void GumoFieldBase::ClearTurnCounters() {
    chainStats_.ClearTurnCounters();
}

// --- Geometry accessors ----------------------------------------------------------------

uint8_t GumoFieldBase::GetColumnBlobCount(uint32_t column) const { return scan_.GetColumnBlobCount(column); }

float GumoFieldBase::GetRowValue(int32_t row) const {
    return row >= 0 && static_cast<size_t>(row) < rowValues_.size() ? rowValues_[row] : 0.0f;
}

void GumoFieldBase::SetRowValue(int32_t row, float value) {
    if (row >= 0 && static_cast<size_t>(row) < rowValues_.size()) rowValues_[row] = value;
}

float GumoFieldBase::GetColumnDrop(int32_t column) const { return collapse_.GetDrop(column); }

void GumoFieldBase::SetColumnDrop(int32_t column, float value) { collapse_.SetDrop(column, value); }

int32_t GumoFieldBase::GetCellIndex(int32_t column, int32_t row) const {
    return column + row * static_cast<int32_t>(columnCount_);
}

Cell* GumoFieldBase::GetCell(int32_t column, int32_t row) {
    // A negative coordinate turns into one past every count: one test per coordinate.
    if (static_cast<uint32_t>(column) >= columnCount_ || static_cast<uint32_t>(row) >= rowCount_) return nullptr;
    return &cells_[static_cast<size_t>(column) + static_cast<size_t>(row) * columnCount_];
}

const Cell* GumoFieldBase::GetCell(int32_t column, int32_t row) const {
    return const_cast<GumoFieldBase*>(this)->GetCell(column, row);
}

Cell* GumoFieldBase::GetCellByIndex(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return nullptr;
    return &cells_[static_cast<size_t>(index)];
}

bool GumoFieldBase::IsCellEmpty(int32_t column, int32_t row) const {
    const Cell* cell = GetCell(column, row);
    return !cell || cell->kind == kKindEmpty;
}

Vec2* GumoFieldBase::GetColumnItem(uint32_t kind) { return kind < 7 ? &positions_[kind] : &positions_[0]; }

Obj::GumoObjBase* GumoFieldBase::GetColumnHead(int32_t column) const {
    return column >= 0 && static_cast<size_t>(column) < columnFirst_.size() ? columnFirst_[column] : nullptr;
}

void GumoFieldBase::DecrementColumnObjectCount(int32_t column) {
    if (IsPlayableColumn(column)) scan_.DropShown(column);
}

Obj::GumoObjBase* const* GumoFieldBase::GetColumnObjects(int32_t column) const {
    if (!IsPlayableColumn(column)) return nullptr;
    return scan_.GetShown(column);
}

// --- Cells and column lists ----------------------------------------------------------------

// The squash of the objects in a column follows only whether each cell above them weighs on
// the one below (an object's start or end of a fall moves the field's stamp on): a write that
// leaves the cell's weight as it was, such as a falling piece's part taken out of its cell and
// put back, leaves the column's stamp too.
void GumoFieldBase::BindCellObject(Cell* cell, Obj::GumoObjBase* obj) {
    if (!cell || !obj) return;
    // A falling object weighs on nothing: put into a cell that did not weigh either, it leaves
    // the weights as they were. Any other write may change them.
    if (!obj->IsFalling() || StacksOnBelow(*cell)) NoteCellStackChanged(cell->column, cell->row);
    else NoteCellTouched(cell->column, cell->row);
    cell->kind = obj->GetKind();
    cell->object = obj;
    obj->SetCellIndex(cell->index);
}

void GumoFieldBase::ClearCell(Cell* cell) {
    if (!cell) return;
    // Nor does taking a falling object out of its cell change them.
    if (!cell->object || !cell->object->IsFalling()) NoteCellStackChanged(cell->column, cell->row);
    else NoteCellTouched(cell->column, cell->row);
    cell->kind = kKindEmpty;
    cell->object = nullptr;
}

void GumoFieldBase::RestoreCell(Cell* cell, const Cell& saved) {
    const uint8_t column = cell->column;
    *cell = saved;
    NoteColumnStackChanged(column);
}

void GumoFieldBase::ResetCells() {
    NoteStackChanged();
    for (uint32_t row = 0; row < rowCount_; ++row) {
        for (uint32_t column = 0; column < columnCount_; ++column) {
            Cell& cell = cells_[column + row * columnCount_];
            cell = Cell{};
            cell.column = static_cast<uint8_t>(column);
            cell.row = static_cast<uint8_t>(row);
            cell.index = static_cast<uint16_t>(column + row * columnCount_);
        }
    }
    const int32_t lastColumn = static_cast<int32_t>(columnCount_) - 1;
    const int32_t floorRow = static_cast<int32_t>(rowCount_) - 1;
    for (int32_t row = 0; row <= floorRow; ++row) {
        ReplaceCellObject(0, row, kKindWall, 0);
        ReplaceCellObject(lastColumn, row, kKindWall, 0);
    }
    for (int32_t column = 0; column <= lastColumn; ++column) ReplaceCellObject(column, floorRow, kKindWall, 0);
}

void GumoFieldBase::SetColumnHead(size_t column, Obj::GumoObjBase* obj) {
    NoteColumnTouched(static_cast<int32_t>(column));
    Obj::GumoObjBase*& head = columnFirst_[column];
    if (column >= 1 && column <= static_cast<size_t>(std::max(InnerWidth(), 0))) {
        listedInnerColumns_ += static_cast<int32_t>(obj != nullptr) - static_cast<int32_t>(head != nullptr);
    }
    head = obj;
}

void GumoFieldBase::InsertInColumn(uint8_t column, Obj::GumoObjBase* obj) {
    if (!obj || column >= columnFirst_.size()) return;
    NoteColumnTouched(column);
    obj->SetMark(1);
    obj->SetColumn(static_cast<int8_t>(column));
    Obj::GumoObjBase* at = columnFirst_[column];
    while (at) {
        const bool above = at->GetRow() < obj->GetRow();
        const bool settledInTopRow = at->IsSettled() && at->GetRow() == 1;
        if (above || settledInTopRow) break;
        at = at->GetNextInColumn();
    }
    if (!at) {
        obj->SetPrevInColumn(columnLast_[column]);
        obj->SetNextInColumn(nullptr);
        if (columnLast_[column]) columnLast_[column]->SetNextInColumn(obj);
        else SetColumnHead(column, obj);
        columnLast_[column] = obj;
        return;
    }
    Obj::GumoObjBase* prev = at->GetPrevInColumn();
    obj->SetPrevInColumn(prev);
    obj->SetNextInColumn(at);
    at->SetPrevInColumn(obj);
    if (prev) prev->SetNextInColumn(obj);
    else SetColumnHead(column, obj);
}

void GumoFieldBase::RemoveFromColumn(uint8_t column, Obj::GumoObjBase* obj) {
    if (!obj || column >= columnFirst_.size() || !obj->GetMark()) return;
    NoteColumnTouched(column);
    Obj::GumoObjBase* prev = obj->GetPrevInColumn();
    Obj::GumoObjBase* next = obj->GetNextInColumn();
    if (prev) prev->SetNextInColumn(next);
    else if (columnFirst_[column] == obj) SetColumnHead(column, next);
    if (next) next->SetPrevInColumn(prev);
    else if (columnLast_[column] == obj) columnLast_[column] = prev;
    obj->SetPrevInColumn(nullptr);
    obj->SetNextInColumn(nullptr);
    obj->SetMark(0);
    ResetObject(obj);
}

void GumoFieldBase::ResetObject(Obj::GumoObjBase* obj) {
    if (obj) obj->ReleaseParts();
}

Obj::GumoObjBase* GumoFieldBase::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    Obj::GumoObjBase* made = MakeCommonObject<Obj::ColorGumo, Obj::OjamaGumo>(this, column, row, kind);
    if (made) return made;
    if (kind >= kKindItemFirst && kind <= kKindItemLast) {
        return Obj::GumoObjBase::Make<Obj::GumoItem>(this, column, row, kind);
    }
    return nullptr;
}

std::span<const std::size_t> GumoFieldBase::CellObjectSizes() const {
    static_assert(kCommonObjectsPooled<Obj::ColorGumo, Obj::OjamaGumo, Obj::GumoItem>);
    return kCommonObjectSizes<Obj::ColorGumo, Obj::OjamaGumo, Obj::GumoItem>;
}

std::span<const std::size_t> GumoFieldBase::ChainStepWorkSizes() const {
    static constexpr std::array<std::size_t, 4> kSizes{sizeof(ChainEffectTask), sizeof(EndChainTask),
                                                       sizeof(Fire::Obj), sizeof(ChainAttackEntry)};
    return kSizes;
}

void GumoFieldBase::ReserveObjectBlocks() {
    if (reservedObjectBlocks_ != 0) return;
    reservedObjectSizes_ = CellObjectSizes();
    reservedObjectBlocks_ = static_cast<std::size_t>(std::max(InnerWidth(), 0)) * (rowCount_ - 2);
    Obj::RecycledBlockPool::Reserve(reservedObjectSizes_, reservedObjectBlocks_);
    reservedWorkSizes_ = ChainStepWorkSizes();
    Obj::RecycledBlockPool::Reserve(reservedWorkSizes_, kChainStepWorksAlive);
}

Obj::GumoObjBase* GumoFieldBase::SpawnObject(int32_t column, int32_t row, uint32_t kind, uint32_t state) {
    Obj::GumoObjBase* obj = CreateObject(column, row, kind);
    if (!obj) return nullptr;
    obj->SetState(state);
    PlaceObject(obj);
    if (state == kObjIdle) LinkWithNeighbours(obj);
    InsertInColumn(static_cast<uint8_t>(column), obj);
    return obj;
}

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

// --- Placing and removing objects ------------------------------------------------------------

void GumoFieldBase::PlaceObject(Obj::GumoObjBase* obj) {
    if (obj->IsFalling()) {
        ResolveObjInColumn(obj, true);
    } else {
        BindCellObject(FindCell(obj->GetColumn(), obj->GetRow()), obj);
    }
    obj->MarkFallStart();
}

void GumoFieldBase::SettleObject(Obj::GumoObjBase* obj) {
    const int32_t row = firstVisibleRow_ + static_cast<int32_t>(obj->GetPosition().y);
    BindCellObject(FindCell(obj->GetColumn(), row), obj);
    obj->SetRow(static_cast<int8_t>(row));
    obj->MarkFallStart();
}

void GumoFieldBase::ReinsertObject(Obj::GumoObjBase* obj) {
    ResolveObjInColumn(obj, true);
    obj->MarkFallStart();
    InsertInColumn(static_cast<uint8_t>(obj->GetColumn()), obj);
}

void GumoFieldBase::RemoveObject(Obj::GumoObjBase* obj) {
    if (!obj || obj->GetRow() < 0) return;
    if (obj->GetState() == kObjGone && std::find(std::begin(landed_), std::end(landed_), obj) != std::end(landed_)) {
        ClearLandedObjects();
    }
    Cell* cell = FindCell(obj->GetColumn(), obj->GetRow());
    if (cell && cell->object == obj) ClearCell(cell);
}

void GumoFieldBase::DetachObject(Obj::GumoObjBase* obj) {
    if (!obj) return;
    if (Obj::GumoObjBase* beneath = obj->GetPrevInColumn()) {
        const float top = beneath->IsErasing() ? PositionFromRow(beneath->GetRow()) : beneath->GetPosition().y;
        const Vec2 pos = obj->GetPosition();
        if (pos.y + obj->GetScale().y > top) obj->SetPosition(pos.x, top - obj->GetScale().y);
    }
    for (int32_t row = 0; row <= static_cast<int32_t>(rowCount_) - 2; ++row) {
        Cell* cell = GetCell(obj->GetColumn(), row);
        if (cell && cell->object == obj) {
            ClearCell(cell);
            break;
        }
    }
    RemoveFromColumn(static_cast<uint8_t>(obj->GetColumn()), obj);
    obj->MarkFallStart();
    obj->OnDetached();
}

void GumoFieldBase::DiscardObject(Obj::GumoObjBase* obj) {
    if (!obj) return;
    RemoveObject(obj);
    RemoveFromColumn(static_cast<uint8_t>(obj->GetColumn()), obj);
    if (!obj->IsPiece()) DestroyObject(obj);
}

void GumoFieldBase::ClearGrid() {
    scan_.ClearForEmptyGrid();
    // Cells must not keep an object that is about to be destroyed.
    for (Cell& cell : cells_) {
        if (cell.object && !cell.object->IsPiece() && cell.object->GetMark()) ClearCell(&cell);
    }
    for (uint32_t c = 0; c < columnFirst_.size(); ++c) {
        Obj::GumoObjBase* obj = columnFirst_[c];
        while (obj) {
            Obj::GumoObjBase* next = obj->GetNextInColumn();
            obj->SetPrevInColumn(nullptr);
            obj->SetNextInColumn(nullptr);
            obj->SetMark(0);
            if (!obj->IsPiece()) DestroyObject(obj);
            obj = next;
        }
        SetColumnHead(c, nullptr);
        columnLast_[c] = nullptr;
    }
    OnGridCleared();
}

void GumoFieldBase::Reset() {
    ClearGrid();
    ResetCells();
    OnReset();
}

Obj::GumoObjBase* GumoFieldBase::ReplaceCellObject(int32_t column, int32_t row, uint32_t kind, uint32_t state) {
    Cell* cell = GetCell(column, row);
    if (!cell) return nullptr;
    if (Obj::GumoObjBase* old = cell->object) {
        if (old->GetLinkFlags() != 0) Unlink(old);
        DiscardObject(old);
        cell = GetCell(column, row);
    }
    Obj::GumoObjBase* made = nullptr;
    const bool border = column == 0 || column == static_cast<int32_t>(columnCount_) - 1 ||
                        row == static_cast<int32_t>(rowCount_) - 1;
    if (!border) made = SpawnObject(column, row, kind, state);
    if (!made) {
        cell->kind = kind;
        cell->attribute = 8;
        NoteStackChanged();
    }
    return made;
}

uint32_t GumoFieldBase::CountCellsOfKind(uint32_t kind) const {
    uint32_t count = 0;
    for (int32_t row = 1; row <= static_cast<int32_t>(rowCount_) - 2; ++row) {
        for (int32_t column = 1; column <= InnerWidth(); ++column) {
            if (GetCell(column, row)->kind == kind) ++count;
        }
    }
    return count;
}

void GumoFieldBase::LoadPattern(const uint32_t* codes) {
    Reset();
    if (codes) {
        const int32_t rows = static_cast<int32_t>(rowCount_) - firstVisibleRow_;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < InnerWidth(); ++c) {
                ReplaceCellObject(c + 1, r + 2, codes[r * InnerWidth() + c], kObjIdle);
            }
        }
    }
    EndTurn(false);
    if (player_ && player_->GetOperate()) player_->GetOperate()->SetPieceActive(false);
}

Obj::GumoObjBase* GumoFieldBase::DropObjInColumn(int32_t column, uint32_t kind, float delay) {
    Obj::GumoObjBase* obj = SpawnObject(column, -1, kind, kObjFalling);
    if (obj) obj->SetEraseDelay(delay);
    scan_.MarkBusy();
    return obj;
}

void GumoFieldBase::DropPattern(const uint32_t* codes, int32_t width, int32_t height) {
    if (width <= 0) width = InnerWidth();
    if (height <= 0) height = static_cast<int32_t>(rowCount_) - firstVisibleRow_ - 1;
    if (codes) {
        for (int32_t x = 0; x < width && x < InnerWidth(); ++x) {
            for (int32_t y = height - 1; y >= 0; --y) {
                const uint32_t code = codes[y * width + x];
                if (code != 0) DropObjInColumn(x + 1, code, 4.0f * static_cast<float>(height - 1 - y));
            }
        }
    }
    EndTurn(false);
}

void GumoFieldBase::DropStoredPattern() { DropPattern(storedPattern_, 6, 12); }

void GumoFieldBase::ExportCellCodes(uint32_t* codes, uint16_t* indexes, uint32_t* count) {
    if (!codes) return;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        int32_t top = static_cast<int32_t>(rowCount_) - 1;
        for (int32_t row = 1; row < static_cast<int32_t>(rowCount_); ++row) {
            if ((codes[GetCellIndex(column, row)] & 0xFF) != 0) {
                top = row;
                break;
            }
        }
        int32_t row = top - 1;
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj && row >= 1; obj = obj->GetNextInColumn()) {
            if (obj->GetRow() >= 1) continue;
            uint32_t& code = codes[GetCellIndex(column, row)];
            code = (code & 0xFFFFF000u) | (obj->GetKind() & 0xFFu);
            if (obj->GetKind() < kKindOjama && indexes && count) indexes[(*count)++] = static_cast<uint16_t>(code >> 16);
            --row;
        }
    }
}

// --- Garbage, blocks, losing test, goals ---------------------------------------------------

void GumoFieldBase::EraseAllOjama() {
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsOjamaKind()) obj->SetState(kObjErasing);
        }
    }
}

void GumoFieldBase::ClearForRestart() {
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (!obj->IsOjamaKind() || IsItemKind(obj->GetKind())) continue;
            if (auto* garbage = dynamic_cast<Obj::OjamaBase*>(obj)) garbage->SetReportErase(1);
            obj->SetState(kObjErasing);
        }
    }
    if (player_ && player_->GetOjamaGauge(0)) player_->GetOjamaGauge(0)->ClearAll();
}

void GumoFieldBase::MergeOjamaBlocks() {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleMergeOjamaBlocks)) return;
    if (state_ == kStateEntry || state_ >= kStateCollapse) return;
    // Most squares hold no plain garbage: each corner is looked at only while the ones before
    // it are plain garbage.
    const auto plainGarbage = [this](int32_t c, int32_t r) {
        const Cell* cell = FindCell(c, r);
        return cell && cell->kind == kKindOjama && cell->object;
    };
    const int32_t width = InnerWidth();
    for (int32_t r = static_cast<int32_t>(rowCount_) - 2; r >= firstVisibleRow_ + 1; --r) {
        for (int32_t c = 1; c <= width - 1; ++c) {
            if (!plainGarbage(c, r) || !plainGarbage(c + 1, r) || !plainGarbage(c, r - 1) ||
                !plainGarbage(c + 1, r - 1)) {
                continue;
            }
            Cell* cells[4] = {FindCell(c, r), FindCell(c + 1, r), FindCell(c, r - 1), FindCell(c + 1, r - 1)};
            static constexpr int32_t kCorners[4] = {3, 4, 1, 2};
            for (int i = 0; i < 4; ++i) {
                cells[i]->kind = kKindBigBlock;
                cells[i]->object->SetBigBlockCorner(kCorners[i]);
            }
            NoteStackChanged();
        }
    }
}

void GumoFieldBase::SplitOjamaBlocks() {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleMergeOjamaBlocks)) return;
    for (int32_t r = static_cast<int32_t>(rowCount_) - 2; r >= firstVisibleRow_ + 1; --r) {
        for (int32_t c = 1; c <= InnerWidth(); ++c) {
            Cell* cell = GetCell(c, r);
            if (cell->kind == kKindBigBlock && cell->object) cell->object->BreakBigBlock();
        }
    }
}

void GumoFieldBase::ResetDeathColumns() {
    std::fill(deathColumns_.begin(), deathColumns_.end(), 0);
    if (deathColumns_.size() > 3) deathColumns_[3] = 1;
    const RuleBlock* rules = Rules();
    if (rules && rules->Has(kRuleCharacterTables) && deathColumns_.size() > 4) deathColumns_[4] = 1;
}

bool GumoFieldBase::IsDeathColumn(int32_t column) const {
    return column >= 0 && static_cast<size_t>(column) < deathColumns_.size() && deathColumns_[column] != 0;
}

bool GumoFieldBase::IsToppedOut() const {
    if (state_ == kStateEntry || state_ == kStateHeld || IsActive()) return false;
    if (state_ >= kStateCollapse) return true;
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        if (IsDeathColumn(column) && !IsCellEmpty(column, 3)) return true;
    }
    return false;
}

bool GumoFieldBase::IsLosingCellBlocked() const {
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        const Cell* cell = GetCell(column, 3);
        if (IsDeathColumn(column) && cell && cell->kind == kKindOjama) return true;
    }
    return false;
}

bool GumoFieldBase::IsGoalReached() const {
    const RuleBlock* rules = Rules();
    IManager* manager = IManager::GetCurrent();
    if (!rules || !manager || !player_) return false;
    const uint32_t target = rules->goalTarget;
    const Score::IBase* score = player_->GetScore();
    switch (manager->GetStageGoalType()) {
        case 0:
            if (!score) return false;
            return manager->GetStageScoreVariant() ? score->GetScore() >= target
                                                   : score->GetFinalScore() >= target;
        case 1: return PlayerFrame() <= static_cast<uint64_t>(target) * 60;
        case 2: return fall_.GetLevel() >= target;
        case 3: return score && score->GetExtraTotal() >= target;
        default: return false;
    }
}

bool GumoFieldBase::HasLandedObjects() const {
    return std::any_of(std::begin(landed_), std::end(landed_), [](const auto* o) { return o != nullptr; });
}

void GumoFieldBase::ClearLandedObjects() {
    for (Obj::GumoObjBase*& obj : landed_) obj = nullptr;
}

void GumoFieldBase::EraseRememberedObjects() {
    for (Obj::GumoObjBase*& obj : landed_) {
        if (obj) obj->SetState(kObjErasing);
        obj = nullptr;
    }
}

void GumoFieldBase::RestartWithStoredPattern() {
    Reset();
    DropStoredPattern();
    patternPending_ = 0;
    if (player_ && player_->HasThink() && player_->GetThink()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
}

void GumoFieldBase::SpendBudget(uint32_t amount) {
    const int64_t left = static_cast<int64_t>(budget_) - amount;
    if (left >= 0) {
        budget_ = static_cast<int32_t>(left);
        return;
    }
    IManager* manager = IManager::GetCurrent();
    if (manager && player_) {
        Player::GumoPlayerBase* other = manager->GetPlayer(1u - player_->GetPlayerIndex(), 2);
        if (other && other->GetField()) other->GetField()->AddToBudget(static_cast<int32_t>(-left));
    }
    budget_ = 0;
}

}  // namespace Gumo::Field
