// Support, falls, resting positions, squash, impact spreading and neighbour links of the
// field's objects, and the settling of a moving object into its column.
#include <algorithm>
#include <utility>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Field {
namespace {

constexpr float kStartDelayStep = 1.0f;
// The squash an object aims at with 0, 1, 2 or 3 objects resting on it.
constexpr int32_t kMaxStacked = 3;
constexpr float kSquashTargets[kMaxStacked + 1] = {1.10f, 1.06f, 1.02f, 0.98f};

bool IsBlobCellKind(uint32_t kind) { return kind >= 1 && kind <= 19; }

}  // namespace

float GumoFieldBase::TopOfCell(const Cell& cell, int32_t row) const {
    if (cell.object && !cell.object->IsErasing()) return cell.object->GetPosition().y;
    return PositionFromRow(row);
}

bool GumoFieldBase::IsSupported(Obj::GumoObjBase* obj) const { return obj && RestsOnCellBelow(*obj); }

bool GumoFieldBase::StartFallOfUnsupported(bool onlyTest) {
    bool any = false;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        float delay = 0.0f;
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsFalling() || obj->GetRow() < static_cast<int32_t>(kLowestCountedRow) || !obj->IsGridBlobKept()) {
                continue;
            }
            if (IsSupported(obj)) continue;
            any = true;
            if (onlyTest) continue;
            obj->SetState(kObjFalling);
            obj->SetEraseDelay(delay);
            scan_.MarkBusy();
            delay += kStartDelayStep;
        }
    }
    return any;
}

bool GumoFieldBase::HasFloatingBlob() const {
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsGridBlobKept() && obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow) && !IsSupported(obj)) {
                return true;
            }
        }
    }
    return false;
}

bool GumoFieldBase::IsFieldEmpty() const {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleAllClearCounting)) return false;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsGridBlobKept() && !obj->IsFalling() &&
                obj->GetRow() >= static_cast<int32_t>(kLowestCountedRow)) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// The stack count and the big block's shared squash are kept out of line, apart from the
// walk inside the grid that every settled blob takes each frame: that walk then needs no
// saved registers.
[[gnu::noinline]] int32_t CountStackedAboveByLookup(const GumoFieldBase& field, int32_t column, int32_t row,
                                                    int32_t top) {
    int32_t count = 0;
    for (int32_t r = row - 1; r >= top; --r) {
        const Cell* cell = field.GetCell(column, r);
        if (!cell || !StacksOnBelow(*cell)) break;
        ++count;
    }
    return count;
}

[[gnu::noinline]] void ShareBigBlockSquash(GumoFieldBase& field, Obj::GumoObjBase* obj, int32_t row, float value) {
    if (obj->GetBigBlockCorner() != 2) return;
    Cell* left = field.GetCell(obj->GetColumn() - 1, row);
    if (left && left->object) {
        const float shared = std::min(value, left->object->GetStackSquash());
        obj->SetStackSquash(shared);
        left->object->SetStackSquash(shared);
    }
}

}  // namespace

int32_t GumoFieldBase::CountStackedAboveInGrid(int32_t column, int32_t row) const {
    const int32_t top = std::max(row - kMaxStacked, firstVisibleRow_);
    if (top >= row) return 0;
    if (static_cast<uint32_t>(column) >= columnCount_ || top < 0 || row > static_cast<int32_t>(rowCount_)) return -1;
    // Inside the grid the cells above are walked by stride, without a lookup per row.
    const Cell* cell = &cells_[static_cast<size_t>(column) + static_cast<size_t>(row - 1) * columnCount_];
    const int32_t rows = row - top;
    int32_t count = 0;
    while (count < rows && StacksOnBelow(*cell)) {
        ++count;
        cell -= columnCount_;
    }
    return count;
}

void GumoFieldBase::UpdateStackSquash(Obj::GumoObjBase* obj) {
    const int32_t row = obj->GetRow();
    if (row < firstVisibleRow_ || !obj->IsSettled()) return;
    const int32_t inGrid = CountStackedAboveInGrid(obj->GetColumn(), row);
    const int32_t stacked =
        inGrid >= 0 ? inGrid
                    : CountStackedAboveByLookup(*this, obj->GetColumn(), row, std::max(row - kMaxStacked, firstVisibleRow_));
    const float target = kSquashTargets[stacked];
    float value = obj->GetStackSquash();
    if (value < target) value = std::min(value + 0.01f, target);
    else if (value > target) value = std::max(value - 0.01f, target);
    obj->SetStackSquash(value);
    // At rest only what the grid's own cells hold, and never a big block, whose squash its
    // corners share.
    const bool atRest = value == target && inGrid >= 0 && obj->GetKind() != kKindBigBlock;
    WriteSquashRest(obj->GetSquashRest(), *obj, row, value, atRest);
    if (obj->GetKind() == kKindBigBlock) ShareBigBlockSquash(*this, obj, row, value);
}

// UpdateStackSquash's test whether it leaves the squash at rest, without its writes (they
// would clear the resting mark). Only that step sets a stamp: an object of a field whose own
// step differs never has one.
bool GumoFieldBase::RenewsStackSquashRest(Obj::GumoObjBase& obj) const {
    // Read without the writable access, which would clear the resting mark.
    if (std::as_const(obj).GetSquashRest().stamp == 0) return false;
    const int32_t row = obj.GetRow();
    if (row < firstVisibleRow_ || !obj.IsSettled() || obj.GetKind() == kKindBigBlock) return false;
    const int32_t stacked = CountStackedAboveInGrid(obj.GetColumn(), row);
    if (stacked < 0 || obj.GetStackSquash() != kSquashTargets[stacked]) return false;
    Obj::GumoObjBase::SquashRest rest;
    WriteSquashRest(rest, obj, row, obj.GetStackSquash(), true);
    obj.RenewSquashRest(rest);
    return true;
}

void GumoFieldBase::SpreadLandingImpact(int32_t column, int32_t row, float strength) {
    if (row >= static_cast<int32_t>(rowCount_) - 2) return;
    float s = strength;
    for (int32_t r = row + 1; r < static_cast<int32_t>(rowCount_) - 1; ++r) {
        Cell* cell = GetCell(column, r);
        if (!cell || !cell->object) break;
        Obj::GumoObjBase* obj = cell->object;
        if (obj->IsPiece() || obj->IsErasing()) break;
        obj->Squash(s);
        if (obj->IsSettled() && s * 0.48f >= 0.05f) {
            if (obj->HasLinkFlags(kLinkLeft)) {
                Cell* left = GetCell(column - 1, r);
                if (left && left->object) {
                    left->object->ClearLinkFlags(kLinkRight);
                    SpreadLandingImpact(column - 1, r - 1, s * 0.48f);
                    left->object->AddLinkFlags(kLinkRight);
                }
            }
            if (obj->HasLinkFlags(kLinkRight)) {
                Cell* right = GetCell(column + 1, r);
                if (right && right->object) {
                    right->object->ClearLinkFlags(kLinkLeft);
                    SpreadLandingImpact(column + 1, r - 1, s * 0.48f);
                    right->object->AddLinkFlags(kLinkLeft);
                }
            }
        }
        s *= 0.68f;
        if (s < 0.05f) break;
    }
}

void GumoFieldBase::SpreadColumnShake(int32_t column, int32_t row, float amount) {
    const Cell* start = GetCell(column, row);
    const Cell* lower = GetCell(column, row + 1);
    if (!start || !lower || !IsBlobCellKind(lower->kind)) return;
    const int32_t floorRow = static_cast<int32_t>(rowCount_) - 1;
    float a = amount;
    for (int32_t r = row + 1; r < floorRow; ++r) {
        Cell* cell = GetCell(column, r);
        if (!IsBlobCellKind(cell->kind)) break;
        if (cell->object) cell->object->RaiseWobble(a);
        a *= 0.6f;
        if (a < 1.0f / 512.0f) break;
    }
    a = amount;
    for (int32_t r = row; r >= 4; --r) {
        Cell* cell = GetCell(column, r);
        if (!IsBlobCellKind(cell->kind)) break;
        if (cell->object) cell->object->RaiseWobble(a);
        a *= 0.6f;
        if (a < 1.0f / 512.0f) break;
    }
}

void GumoFieldBase::LinkWithNeighbours(Obj::GumoObjBase* obj) {
    if (!obj->CanLink() || obj->GetRow() < firstVisibleRow_) return;
    const int32_t c = obj->GetColumn();
    const int32_t r = obj->GetRow();
    const Cell* own = GetCell(c, r);
    if (!own) return;
    obj->ResetLinkFlags();
    const uint32_t kind = own->kind;
    struct Side {
        int32_t dc, dr;
        uint8_t mine, theirs;
    };
    static constexpr Side kSides[4] = {{0, -1, kLinkUp, kLinkDown},
                                       {0, 1, kLinkDown, kLinkUp},
                                       {-1, 0, kLinkLeft, kLinkRight},
                                       {1, 0, kLinkRight, kLinkLeft}};
    for (const Side& side : kSides) {
        Cell* cell = GetCell(c + side.dc, r + side.dr);
        if (!cell || cell->kind != kind || !cell->object || !cell->object->CanLink()) continue;
        // A blob more than half a cell above the field's top edge does not join downwards.
        if (side.dr == -1 && cell->object->GetPosition().y < -0.5f) continue;
        if (side.dr == 1 && obj->GetPosition().y < -0.5f) continue;
        obj->AddLinkFlags(side.mine);
        cell->object->AddLinkFlags(side.theirs);
    }
}

void GumoFieldBase::Unlink(Obj::GumoObjBase* obj) {
    if (obj->GetRow() < 1) {
        obj->ResetLinkFlags();
        return;
    }
    const int32_t c = obj->GetColumn();
    const int32_t r = obj->GetRow();
    struct Side {
        uint8_t flag;
        int32_t dc, dr;
        uint8_t opposite;
    };
    static constexpr Side kSides[4] = {{kLinkUp, 0, -1, kLinkDown},
                                       {kLinkDown, 0, 1, kLinkUp},
                                       {kLinkRight, 1, 0, kLinkLeft},
                                       {kLinkLeft, -1, 0, kLinkRight}};
    for (const Side& side : kSides) {
        if (!obj->HasLinkFlags(side.flag)) continue;
        Cell* cell = GetCell(c + side.dc, r + side.dr);
        if (cell && cell->object && cell->object != obj) cell->object->ClearLinkFlags(side.opposite);
    }
    obj->ResetLinkFlags();
}

void GumoFieldBase::RefreshAllLinks() {
    for (int32_t r = firstVisibleRow_; r <= static_cast<int32_t>(rowCount_) - 2; ++r) {
        for (int32_t c = 1; c <= InnerWidth(); ++c) {
            if (Obj::GumoObjBase* obj = GetCell(c, r)->object) LinkWithNeighbours(obj);
        }
    }
}

void GumoFieldBase::UnlinkAll() {
    for (int32_t r = firstVisibleRow_; r <= static_cast<int32_t>(rowCount_) - 2; ++r) {
        for (int32_t c = 1; c <= InnerWidth(); ++c) {
            if (Obj::GumoObjBase* obj = GetCell(c, r)->object) Unlink(obj);
        }
    }
}

void GumoFieldBase::ResolveObjInColumn(Obj::GumoObjBase* obj, bool bind) {
    if (bind) obj->SetVisible(false);
    const int32_t c = obj->GetColumn();
    const int32_t maxRow = static_cast<int32_t>(rowCount_) - 2;
    Vec2 pos = obj->GetPosition();
    const float h = obj->GetScale().y;
    int32_t row = std::min(static_cast<int32_t>(pos.y) + firstVisibleRow_, maxRow);
    if (row < 0) row = -1;

    auto topOf = [this](const Obj::GumoObjBase* o) {
        return o->IsErasing() ? PositionFromRow(o->GetRow()) : o->GetPosition().y;
    };
    auto heightOf = [](const Obj::GumoObjBase* o) { return o->IsErasing() ? 1.0f : o->GetScale().y; };
    auto pushAgainst = [&](const Obj::GumoObjBase* o) {
        const float top = topOf(o);
        const float bottom = top + heightOf(o);
        if (pos.y + h > top && pos.y < bottom) pos.y = top - h;
        if (row >= o->GetRow()) row = o->GetRow() - 1;
    };

    if (!obj->GetMark()) {
        const float reference = std::min(pos.y, obj->GetFallStartY());
        float floorLevel = PositionFromRow(static_cast<int32_t>(rowCount_) - 1);
        for (Obj::GumoObjBase* o = GetColumnHead(c); o; o = o->GetNextInColumn()) {
            if (o == obj) continue;
            const float top = topOf(o);
            if (top <= reference) {
                const float bottom = top + heightOf(o);
                const bool room = floorLevel - bottom >= h - 0.25f;
                if (room && !o->IsGridBlobKept() && pos.y < bottom) {
                    pos.y = bottom;
                    row = o->GetRow() + 1;
                }
                break;
            }
            pushAgainst(o);
            if (!o->IsPiece()) floorLevel = top;
        }
    } else {
        for (Obj::GumoObjBase* o = GetColumnHead(c); o && o != obj; o = o->GetNextInColumn()) pushAgainst(o);
    }
    obj->SetPosition(pos.x, pos.y);
    obj->SetRow(static_cast<int8_t>(row));

    if (row >= 0 && obj->GetMark()) {
        const Obj::GumoObjBase* below = obj;
        for (Obj::GumoObjBase* o = obj->GetNextInColumn(); o; o = o->GetNextInColumn()) {
            const float limit = topOf(below);
            const Vec2 p = o->GetPosition();
            if (p.y + o->GetScale().y > limit) o->SetPosition(p.x, limit - o->GetScale().y);
            if (o->IsGridBlobKept() && o->GetRow() >= below->GetRow()) {
                Cell* bound = FindCell(c, o->GetRow());
                if (bound && bound->object == o) ClearCell(bound);
                const int32_t newRow = below->GetRow() - 1;
                o->SetRow(static_cast<int8_t>(newRow));
                if (!o->IsFalling()) o->SetState(kObjFalling);
                if (newRow >= 0) BindCellObject(FindCell(c, newRow), o);
            }
            below = o;
        }
    }

    if (bind) {
        // A turning part of the piece in play sweeps over cells that settled objects hold;
        // such a cell stays theirs, or the grid would lose them once the part moves on.
        Cell* cell = row >= 0 ? FindCell(c, row) : nullptr;
        const bool heldByOther = cell && cell->object && cell->object != obj && !cell->object->IsPiece();
        if (cell && !(obj->IsPiece() && heldByOther)) BindCellObject(cell, obj);
        obj->SetVisible(true);
    }

    const Cell* under = FindCell(c, row + 1);
    if (row + 1 >= 0 && under && under->kind != kKindEmpty) {
        const float limit = TopOfCell(*under, row + 1) - h;
        pos = obj->GetPosition();
        if (pos.y > limit) obj->SetPosition(pos.x, limit);
    }
}

void GumoFieldBase::SettleObjInFreeCell(Obj::GumoObjBase* obj, bool bind) {
    if (bind) obj->SetVisible(false);
    const int32_t c = obj->GetColumn();
    int32_t row = std::min(static_cast<int32_t>(obj->GetPosition().y) + firstVisibleRow_,
                           static_cast<int32_t>(rowCount_) - 2);
    const float h = obj->GetScale().y;
    // Every row tried and the one below it lie inside the grid (at most the floor row): in a
    // column of the grid, where every rule set's lookup answers the grid's own cell, the
    // cells are read by stride.
    const bool gridColumn = static_cast<uint32_t>(c) < columnCount_;
    Cell* const columnCells = gridColumn ? cells_.data() + c : nullptr;
    const auto cellAt = [&](int32_t r) {
        return gridColumn ? columnCells + static_cast<size_t>(r) * columnCount_ : GetCell(c, r);
    };
    int32_t tried = row;
    for (int32_t r = row; r + 1 >= static_cast<int32_t>(kLowestCountedRow) && r >= 0; --r) {
        tried = r;
        const Cell* below = cellAt(r + 1);
        if (below && below->kind != kKindEmpty) {
            const float limit = TopOfCell(*below, r + 1) - h + obj->GetPivot().y;
            const Vec2 pos = obj->GetPosition();
            if (pos.y > limit) obj->SetPosition(pos.x, limit);
        }
        Cell* cell = cellAt(r);
        if (cell && (cell->kind == kKindEmpty || cell->object == obj)) {
            obj->SetRow(static_cast<int8_t>(r));
            if (bind) {
                BindCellObject(cell, obj);
                obj->SetVisible(true);
            }
            return;
        }
    }
    obj->SetRow(static_cast<int8_t>(tried));
}

}  // namespace Gumo::Field
