// The field's grid: its cells, their lookups and the lists of the objects in each column.

#include "src/game/gumo/field/gumo_field_base.h"

#include <algorithm>

namespace Gumo::Field {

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

}  // namespace Gumo::Field
