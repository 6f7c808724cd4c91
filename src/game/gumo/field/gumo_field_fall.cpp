// Fall speed and levels, and what the piece controller needs of the grid: collision and
// blocking tests, landing heights, the landing hand-over and the erase preview.
#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {

void GumoFieldBase::ApplyFallLevel(uint32_t index) {
    const int32_t visibleRows = static_cast<int32_t>(rowCount_) - firstVisibleRow_ - 1;
    fall_.ApplyIndex(index, visibleRows);
    SetSpeedUpLevel(fall_.GetSpeedUpLevel());
    fall_.ResetLevelUpCounter();
}

void GumoFieldBase::SetFallLevel(uint32_t level) {
    fall_.SetLevel(static_cast<uint8_t>(std::min<uint32_t>(level, FieldFallSpeed::kTopLevel)));
    ApplyFallLevel(fall_.GetLevel());
}

void GumoFieldBase::SetFallLevelFromRecord(const uint8_t* record) {
    if (record) ApplyFallLevel(record[1]);
}

void GumoFieldBase::LevelUp() {
    fall_.SetLevel(static_cast<uint8_t>(std::min<uint32_t>(fall_.GetLevel() + 1u, FieldFallSpeed::kTopLevel)));
    const uint32_t index = fall_.GetIndex();
    if (index < FieldFallSpeed::kTopLevel && (index + 1) % 10 == 0) PlayCue(Cue::kLevelTen);
    ApplyFallLevel(index + 1u);
}

void GumoFieldBase::AdvanceLevelByErased() {
    if (!player_) return;
    if (player_->HasThink()) {
        const GameState::PlayerSetup* setup = player_->GetSetup();
        if (!setup || (setup->control & 0x8000) == 0) return;
    }
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleLevelUpByErased)) return;
    const uint32_t erased = player_->GetScore() ? player_->GetScore()->GetStepErased() : 0;
    if (fall_.CountErased(erased)) LevelUp();
}

void GumoFieldBase::SetSpeedUpLevel(uint32_t level) {
    fall_.SetSpeedUpLevel(level);
    const RuleBlock* rules = Rules();
    if (rules && rules->Has(kRuleSpeedUpMultiplier)) {
        fall_.RaiseMultiplierBySpeedUp();
        RecomputeSpeed();
    }
}

void GumoFieldBase::SetSpeedBase(float value) {
    fall_.SetBase(value);
    RecomputeSpeed();
}

void GumoFieldBase::RecomputeSpeed() { fall_.Recompute(); }

uint32_t GumoFieldBase::GetFallSpeedOfDroppedParts() const { return static_cast<uint32_t>(fall_.GetStepValue()); }

bool GumoFieldBase::CheckObjCollision(Obj::GumoObjBase* obj, float* y) {
    if (!y || !IsPlayableColumn(obj->GetColumn()) || obj->GetRow() < 0) return false;
    const float height = obj->GetScale().y;
    const int32_t r0 = std::min<int32_t>(obj->GetRow(), static_cast<int32_t>(rowCount_) - 2);
    for (int32_t r = r0 - 1; r <= r0 + 1; ++r) {
        if (r < 0) continue;
        float top = PositionFromRow(r);
        float h = 1.0f;
        if (r < static_cast<int32_t>(rowCount_)) {
            const Cell* cell = GetCell(obj->GetColumn(), r);
            if (cell->kind == kKindEmpty) continue;
            if (cell->object && cell->object != obj) {
                top = cell->object->GetPosition().y;
                h = cell->object->GetScale().y;
            } else if (cell->object == obj) {
                continue;
            }
        }
        if (*y <= top + h - 0.25f && top + 0.25f <= *y + height) {
            if (top <= *y && *y < top + h) *y = top + h;
            else if (top < *y + height && *y + height <= top + h) *y = top - height;
            return true;
        }
    }
    return false;
}

bool GumoFieldBase::IsSideBlocked(Obj::GumoObjBase* obj, float fraction, int32_t columnOffset, float whole) {
    const int32_t column = obj->GetColumn() + columnOffset;
    if (!IsPlayableColumn(column)) return true;
    const float y = whole + fraction;
    const float height = obj->GetScale().y;
    // Every row tested lies inside the grid, where each rule set's GetCell answers the grid's
    // own cell: the column's cells are read by stride, without a virtual call per row.
    const Cell* cell = FindCell(column, static_cast<int32_t>(rowCount_) - 1);
    for (int32_t r = static_cast<int32_t>(rowCount_) - 1; r >= 1; --r, cell -= columnCount_) {
        if (cell->kind == kKindEmpty) continue;
        const Obj::GumoObjBase* object = cell->object;
        float top = PositionFromRow(r);
        float bottom = top + 1.0f;
        if (object && !object->IsErasing()) {
            top = object->GetPosition().y;
            bottom = top + object->GetScale().y;
        }
        if (!(y <= bottom - 0.25f && y + height >= top + 0.25f)) continue;
        // Whether a piece's part lets the move through is asked only of a cell in its way.
        if (!object || !object->IsPiece() || object->IsBlockingPart()) return true;
    }
    return false;
}

bool GumoFieldBase::IsMoveBlocked(Obj::GumoObjBase* obj, int32_t columnOffset, int32_t rowOffset, float* outY) {
    const int32_t column = obj->GetColumn() + columnOffset;
    if (!IsPlayableColumn(column)) return true;
    int32_t row = obj->GetRow() + rowOffset;
    if (row < 0) return false;
    row = std::min(row, static_cast<int32_t>(rowCount_) - 1);
    const Cell* cell = GetCell(column, row);
    if (cell->kind == kKindEmpty) return false;
    if (cell->object && cell->object->IsPiece() && !cell->object->IsBlockingPart()) return false;
    if (outY) *outY = PositionFromRow(row) - obj->GetScale().y;
    return true;
}

void GumoFieldBase::ProbeLandingHeights() {
    Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr;
    if (!operate) return;
    const uint32_t n = std::min<uint32_t>(operate->GetPartCount(), 4);
    const uint8_t* order = Operate::GetPartOrder(operate->GetRotation());
    struct Saved {
        Obj::GumoObjBase* part = nullptr;
        Cell* cell = nullptr;
        Cell before;
        int8_t row = 0;
        Vec2 pos;
    } saved[4];
    uint32_t count = 0;
    for (uint32_t i = 0; i < 4 && count < n; ++i) {
        const uint32_t index = order[i] - 1u;
        if (index >= n) continue;
        Obj::GumoObjBase* part = operate->GetPart(index);
        if (!part) continue;
        Saved& s = saved[count++];
        s.part = part;
        s.row = part->GetRow();
        s.pos = part->GetPosition();
        s.cell = GetCell(part->GetColumn(), part->GetRow());
        if (s.cell) s.before = *s.cell;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Obj::GumoObjBase* part = saved[i].part;
        part->SetPosition(part->GetPosition().x, PositionFromRow(static_cast<int32_t>(rowCount_) - 1));
        part->SetSettledFlag(true);
        ResolveObjInColumn(part, true);
        InsertInColumn(static_cast<uint8_t>(part->GetColumn()), part);
        part->SetLandingY(part->GetPosition().y);
    }
    for (uint32_t index = 0; index < n; ++index) {
        Obj::GumoObjBase* part = operate->GetPart(index);
        if (!part) continue;
        RemoveObject(part);
        RemoveFromColumn(static_cast<uint8_t>(part->GetColumn()), part);
        for (uint32_t i = 0; i < count; ++i) {
            if (saved[i].part != part) continue;
            part->SetRow(saved[i].row);
            part->SetPosition(part->GetPosition().x, saved[i].pos.y);
        }
        part->SetSettledFlag(false);
    }
    for (uint32_t i = 0; i < count; ++i) {
        Cell* cell = saved[i].cell;
        if (!cell) continue;
        if (layoutKind_ == 1 && saved[i].before.kind == kKindEmpty && cell->object &&
            cell->object->GetRow() == cell->row) {
            continue;
        }
        RestoreCell(cell, saved[i].before);
    }
}

int32_t GumoFieldBase::FirstFreeRowAtOrAbove(int32_t column, int32_t row) const {
    while (row > 0) {
        const Cell* cell = GetCell(column, row);
        if (!cell || !cell->object || cell->object->IsPiece() || cell->object->IsBusy()) break;
        --row;
    }
    return row;
}

Obj::GumoObjBase* GumoFieldBase::DropPieceObject(Obj::GumoObjBase* part, uint32_t index) {
    if (!part) return nullptr;
    Vec2 pos = part->GetPosition();
    int32_t row = firstVisibleRow_ + static_cast<int32_t>(pos.y);
    // A part locked while the piece turns can stand over a corner cell that a settled object
    // holds; it lands in the free cell above instead, so that no two objects share a cell.
    const int32_t firstFree = FirstFreeRowAtOrAbove(part->GetColumn(), row);
    if (firstFree != row) {
        row = firstFree;
        pos.y = std::min(pos.y, static_cast<float>(row - firstVisibleRow_));
    }
    part->SetRow(static_cast<int8_t>(row));
    Obj::GumoObjBase* obj = SpawnObject(part->GetColumn(), row, part->GetKind(), kObjFalling);
    if (!obj) return nullptr;
    if (IsSupported(obj)) {
        if (obj->GetRow() < static_cast<int32_t>(kLowestCountedRow)) return nullptr;
        obj->SetState(kObjLanding);
    }
    if (obj->IsFalling()) {
        obj->SetTargetY(pos.y);
        obj->SetPosition(obj->GetPosition().x, pos.y);
        obj->SetFallSpeed(fall_.GetDroppedPartSpeed());
        obj->SetFallAccel(fall_.GetDroppedPartAcceleration());
    }
    AddToColumnCount(obj);
    if (index < 4) landed_[index] = obj;
    scan_.MarkBusy();
    return obj;
}

void GumoFieldBase::UpdateErasePreview() {
    // Every step asks; a computer seat never shows the preview, and it has no frame to set up.
    if (!player_ || player_->HasThink()) return;
    PreviewPieceErases();
}

void GumoFieldBase::PreviewPieceErases() {
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsRelayActive()) {
        const bool ownSeat = GetGameState()->gameKind == kKindSkillBattleBoss ? PlayerIndex() == 0
                                                                              : manager->IsLocalPlayer(PlayerIndex());
        if (!ownSeat) return;
    }
    Operate::IOperate* operate = player_->GetOperate();
    if (!operate || !operate->IsPieceActive()) return;
    ClearVisitedFlags();
    const RuleBlock* rules = Rules();
    const uint32_t minimum = rules ? rules->eraseCount : 4;
    const uint32_t n = std::min<uint32_t>(operate->GetPartCount(), 4);
    const uint8_t* order = Operate::GetPartOrder(operate->GetRotation());
    struct Moved {
        Obj::GumoObjBase* part = nullptr;
        Cell* originalCell = nullptr;
        Cell saved;
        int8_t row = 0;
        Vec2 pos;
        Cell* previewCell = nullptr;
        Cell previewSaved;
    } moved[4];
    uint32_t movedCount = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t index = order[i] - 1u;
        if (index >= n) continue;
        Obj::GumoObjBase* part = operate->GetPart(index);
        if (!part || part->GetRow() < 1) continue;
        Cell* cell = GetCell(part->GetColumn(), part->GetRow());
        if (!cell) continue;
        Moved& m = moved[movedCount];
        m.part = part;
        m.originalCell = cell;
        m.saved = *cell;
        m.row = part->GetRow();
        m.pos = part->GetPosition();
        if (cell->object == part) ClearCell(cell);
        // Drop the part onto the highest occupied cell from its row down.
        int32_t free = static_cast<int32_t>(rowCount_) - 2;
        for (int32_t r = part->GetRow(); r <= static_cast<int32_t>(rowCount_) - 1; ++r) {
            if (!IsCellEmpty(part->GetColumn(), r)) {
                free = r - 1;
                break;
            }
        }
        if (free < 1) continue;
        Cell* target = GetCell(part->GetColumn(), free);
        m.previewCell = target;
        m.previewSaved = *target;
        part->SetRow(static_cast<int8_t>(free));
        BindCellObject(target, part);
        part->SetSettledFlag(true);
        part->SetPosition(m.pos.x, PositionFromRow(free + 1) - part->GetScale().y);
        LinkWithNeighbours(part);
        ++movedCount;
    }
    for (uint32_t i = 0; i < movedCount; ++i) {
        Obj::GumoObjBase* part = moved[i].part;
        const Cell* cell = GetCell(part->GetColumn(), part->GetRow());
        if (!cell || visited_[cell->index] || part->GetLinkFlags() == 0) continue;
        const uint32_t size = CollectGroup(const_cast<Cell*>(cell));
        if (size < minimum) continue;
        for (uint32_t k = 0; k < size; ++k) {
            if (groupQueue_[k]->object) groupQueue_[k]->object->SetErasePreview(true);
        }
    }
    for (uint32_t i = movedCount; i-- > 0;) {
        Moved& m = moved[i];
        Unlink(m.part);
        if (m.previewCell) RestoreCell(m.previewCell, m.previewSaved);
        m.part->SetRow(m.row);
        m.part->SetPosition(m.pos.x, m.pos.y);
        m.part->SetSettledFlag(false);
    }
    for (uint32_t i = movedCount; i-- > 0;) {
        Moved& m = moved[i];
        RestoreCell(m.originalCell, m.saved);
    }
    for (uint32_t i = 0; i < movedCount; ++i) {
        for (Cell* cell : {moved[i].originalCell, moved[i].previewCell}) {
            if (cell && cell->object && !cell->object->IsPiece()) LinkWithNeighbours(cell->object);
        }
    }
}

void GumoFieldBase::ClearErasePreview() {
    for (int32_t r = firstVisibleRow_; r <= static_cast<int32_t>(rowCount_) - 2; ++r) {
        for (int32_t c = 1; c <= InnerWidth(); ++c) {
            if (Obj::GumoObjBase* obj = GetCell(c, r)->object) obj->SetErasePreview(false);
        }
    }
}

}  // namespace Gumo::Field
