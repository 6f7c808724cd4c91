// The making, placing and removing of the grid's objects, and the objects that landed.

#include "src/game/gumo/field/gumo_field_base.h"

#include <algorithm>

#include "src/game/gumo/field/make_common_object.h"
#include "src/game/gumo/obj/color_gumo.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/gumo/obj/ojama_gumo.h"

namespace Gumo::Field {

Obj::GumoObjBase* GumoFieldBase::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    Obj::GumoObjBase* made = MakeCommonObject<Obj::ColorGumo, Obj::OjamaGumo>(this, column, row, kind);
    if (made) return made;
    if (kind >= kKindItemFirst && kind <= kKindItemLast) {
        return Obj::GumoObjBase::Make<Obj::GumoItem>(this, column, row, kind);
    }
    return nullptr;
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

}  // namespace Gumo::Field
