#include "src/game/rules/match_cues.h"
#include "src/game/klogumo/field/klogumo_field_base.h"

#include <algorithm>
#include <array>

#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/gumo/field/make_common_object.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/color_gumo.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/ojama_gumo.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klogumo/effect/effect_base.h"
#include "src/game/klogumo/fire/fire_obj.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klogumo/obj/pair_obj.h"
#include "src/game/klotan/klotan_mino_interface.h"

namespace KloGumo::Field {
namespace {

using Gumo::Field::Cell;
using Gumo::Obj::GumoObjBase;

constexpr uint16_t kBlockSpeeds[KloGumoFieldBase::kSpeedLevelCount] = {
    12,  13,  14,  14,  15,  15,  22,  22,  28,  28,  15,  15,  17,  17,  22,  22,  22,  22,  36,  36,
    28,  28,  36,  36,  48,  48,  65,  65,  90,  90,  36,  36,  48,  48,  48,  48,  65,  65,  90,  90,
    48,  48,  65,  65,  90,  90,  126, 126, 126, 126, 65,  65,  90,  90,  126, 126, 126, 126, 182, 182,
    90,  90,  126, 126, 126, 126, 126, 126, 243, 243, 126, 126, 182, 182, 243, 243, 243, 243, 243, 243,
    126, 126, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243, 243};
constexpr uint32_t kMaxLevel = 99;
constexpr size_t kRuleGarbageReturns = 54;
constexpr size_t kRuleLevelUpRaisesSpeed = 55;
constexpr uint8_t kMaxTurnLines = 99;
constexpr int32_t kLinePoints = 8;
constexpr uint32_t kFourLines = 4;
constexpr float kFallDelayStep = 1.0f;
constexpr uint32_t kTypeT = 4;

// Pattern codes: 0 nothing, 1..5 colours, 6 garbage, 7 wall, 8 hard garbage, 9..15 the
// four-block colours 0..6.
constexpr uint32_t kPatternKinds[9] = {0, 1, 2, 3, 4, 5, Gumo::kKindOjama, Gumo::kKindWall, Gumo::kKindHardOjama};
constexpr uint32_t kFirstBlockCode = 9;
constexpr uint32_t kLastBlockCode = 15;

}  // namespace

float BlockFallSpeed(uint32_t speedLevel) {
    return static_cast<float>(kBlockSpeeds[std::min(speedLevel, kMaxLevel)]) / 1000.0f;
}

KloGumoFieldBase::KloGumoFieldBase(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : GumoFieldBase(player, width, height, kLayoutKind),
      rowObjectCounts_(rowCount_ + kRowCountPadding, 0),
      rowBlockCounts_(rowCount_ + kRowCountPadding, 0),
      cellHoldsBlock_(cells_.size(), 0),
      groupStamps_(cells_.size(), 0) {
    playfield_ = std::make_unique<KlotanPlayfield>(static_cast<int32_t>(columnCount_), static_cast<int32_t>(rowCount_),
                                                   this);
    GumoFieldBase::ResetDeathColumns();
    // The chain effects of each step run on the field's worker task.
    CreateWorkTasks();
    ResetGrid();
}

KloGumoFieldBase::~KloGumoFieldBase() = default;

// --- Grid ------------------------------------------------------------------------------------

int32_t KloGumoFieldBase::GetBlockValueAt(int32_t column, int32_t row) { return GetBlockValue(*GridCell(column, row)); }

void KloGumoFieldBase::StoreBlockValue(Cell* cell, int32_t value) {
    if (value == kBlockRemoved) removedMarksPossible_ = 1;
    SetBlockValue(cell, value);
}

void KloGumoFieldBase::WriteBlockValue(Cell* cell, int32_t value) {
    StoreBlockValue(cell, value);
    NoteGridChanged();
}

void KloGumoFieldBase::NoteCellCleared(const Cell& cell) {
    // Only objects that are no grid blob (the falling piece's parts, walls) or that fall are
    // let out and back in: the step's answers read nothing of them that changes while they
    // are out (a falling blob's own step moves it on within its cell, and anything that makes
    // it stand, settle or link moves the object or grid stamp on).
    const Gumo::Obj::GumoObjBase* obj = cell.object;
    if (obj && (!obj->IsGridBlobKept() || obj->IsFalling()) && liftedCount_ < kMaxLiftedCells) {
        lifted_[liftedCount_++] = {cell.index, cell.kind, cell.attribute, obj};
        return;
    }
    NoteGridChanged();
}

bool KloGumoFieldBase::RestoresLiftedCell(const Cell& cell) {
    // A lifted cell stays empty until it is restored: any other write to it counts as a
    // change, which forgets the lifted cells.
    for (uint32_t i = 0; i < liftedCount_; ++i) {
        const LiftedCell& lifted = lifted_[i];
        if (lifted.index != cell.index) continue;
        if (lifted.kind != cell.kind || lifted.attribute != cell.attribute || lifted.object != cell.object) return false;
        lifted_[i] = lifted_[--liftedCount_];
        return true;
    }
    return false;
}

void KloGumoFieldBase::LinkWithNeighbours(GumoObjBase* obj) {
    NoteGridChanged();
    GumoFieldBase::LinkWithNeighbours(obj);
}

void KloGumoFieldBase::Unlink(GumoObjBase* obj) {
    NoteGridChanged();
    GumoFieldBase::Unlink(obj);
}

void KloGumoFieldBase::BindCellObject(Cell* cell, GumoObjBase* obj) {
    if (!cell || !obj) return;
    if (!cell->object) CountRowObjectGained(cell->row);
    GumoFieldBase::BindCellObject(cell, obj);
    // A falling piece's part can carry the block kind too (the erase preview binds it), so
    // only a real block object gives its value.
    const bool isBlock = obj->GetKind() == kKindBlockCell && !obj->IsPiece();
    NoteCellHoldsBlock(cell, isBlock);
    // A block that moves while it steps (its group sinking) is bound again at its new row,
    // possibly in a row the running block scan has already passed.
    if (isBlock && static_cast<const Obj::Klorimino*>(obj)->StepsInBlockScan()) blockStepsPossible_ = 1;
    StoreBlockValue(cell, isBlock ? static_cast<const Obj::Klorimino*>(obj)->GetBlockValue() : kBlockOther);
    if (liftedCount_ == 0 || !RestoresLiftedCell(*cell)) NoteGridChanged();
}

void KloGumoFieldBase::ClearCell(Cell* cell) {
    if (!cell) return;
    NoteCellCleared(*cell);
    if (cell->object) CountRowObjectLost(cell->row);
    if (cellHoldsBlock_[cell->index] != 0) {
        cellHoldsBlock_[cell->index] = 0;
        --rowBlockCounts_[cell->row];
    }
    GumoFieldBase::ClearCell(cell);
    SetBlockValue(cell, kBlockEmpty);
}

// The probes put cells back by copy, past the binding and clearing that keep the row tallies.
void KloGumoFieldBase::RestoreCell(Cell* cell, const Cell& saved) {
    if (!cell) return;
    NoteGridChanged();
    const bool heldObject = cell->object != nullptr;
    GumoFieldBase::RestoreCell(cell, saved);
    GumoObjBase* obj = cell->object;
    if (heldObject != (obj != nullptr)) {
        if (obj != nullptr) CountRowObjectGained(cell->row);
        else CountRowObjectLost(cell->row);
    }
    const bool isBlock = obj != nullptr && obj->GetKind() == kKindBlockCell && !obj->IsPiece();
    NoteCellHoldsBlock(cell, isBlock);
    if (obj == nullptr) {
        StoreBlockValue(cell, kBlockEmpty);
    } else {
        StoreBlockValue(cell, isBlock ? static_cast<const Obj::Klorimino*>(obj)->GetBlockValue() : kBlockOther);
    }
}

void KloGumoFieldBase::NoteCellHoldsBlock(const Cell* cell, bool isBlock) {
    uint8_t& heldBlock = cellHoldsBlock_[cell->index];
    if (heldBlock == (isBlock ? 1 : 0)) return;
    if (isBlock) ++rowBlockCounts_[cell->row];
    else --rowBlockCounts_[cell->row];
    heldBlock = isBlock ? 1 : 0;
}

void KloGumoFieldBase::ResetCells() {
    GumoFieldBase::ResetCells();
    NoteGridChanged();
    std::fill(rowObjectCounts_.begin(), rowObjectCounts_.end(), 0);
    std::fill(rowBlockCounts_.begin(), rowBlockCounts_.end(), 0);
    std::fill(cellHoldsBlock_.begin(), cellHoldsBlock_.end(), 0);
    rowsAtWidth_ = 0;
    removedMarksPossible_ = 0;
}

GumoObjBase* KloGumoFieldBase::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    // Blob-like kinds only; four-block cells come from CreateBlockObject.
    if (kind == 0 || kind > Gumo::kKindWall) return nullptr;
    return GumoFieldBase::CreateObject(column, row, kind);
}

std::span<const std::size_t> KloGumoFieldBase::CellObjectSizes() const {
    static_assert(Gumo::Field::kCommonObjectsPooled<Gumo::Obj::ColorGumo, Gumo::Obj::OjamaGumo, Obj::Klorimino>);
    return Gumo::Field::kCommonObjectSizes<Gumo::Obj::ColorGumo, Gumo::Obj::OjamaGumo, Obj::Klorimino>;
}

std::span<const std::size_t> KloGumoFieldBase::ChainStepWorkSizes() const {
    static constexpr std::array<std::size_t, 4> kSizes{sizeof(Gumo::Field::ChainEffectTask),
                                                       sizeof(Gumo::Field::EndChainTask), sizeof(Fire::Obj),
                                                       sizeof(Gumo::ChainAttackEntry)};
    return kSizes;
}

Obj::Klorimino* KloGumoFieldBase::CreateBlockObject(int32_t column, int32_t row, uint32_t kind, int32_t value) {
    if (kind != kKindBlockCell) return nullptr;
    return Gumo::Obj::GumoObjBase::Make<Obj::Klorimino>(this, column, row, value);
}

Obj::Klorimino* KloGumoFieldBase::SpawnBlockObject(int32_t column, int32_t row, uint32_t kind, uint32_t state,
                                                   int32_t value) {
    Obj::Klorimino* block = CreateBlockObject(column, row, kind, value);
    if (!block) return nullptr;
    block->SetState(state);
    PlaceObject(block);
    if (state == Gumo::kObjIdle) LinkWithNeighbours(block);
    InsertInColumn(static_cast<uint8_t>(column), block);
    return block;
}

GumoObjBase* KloGumoFieldBase::SetBlockCell(int32_t column, int32_t row, uint32_t kind, int32_t value,
                                            uint32_t state) {
    Cell* cell = GridCell(column, row);
    if (GumoObjBase* old = cell->object) {
        if (old->GetLinkFlags() != 0) Unlink(old);
        DiscardObject(old);
    }
    const bool border =
        column <= 0 || column >= static_cast<int32_t>(columnCount_) - 1 || row >= static_cast<int32_t>(rowCount_) - 1;
    GumoObjBase* made = border ? nullptr : SpawnBlockObject(column, row, kind, state, value);
    if (!made) {
        // The piece model must see the cell filled even without an object.
        cell->kind = kind;
        WriteBlockValue(cell, value);
        NoteStackChanged();
    }
    return made;
}

void KloGumoFieldBase::ResetGrid() {
    ResetCells();
    for (Cell& cell : cells_) {
        const bool edge = cell.column == 0 || cell.column == columnCount_ - 1 || cell.row == rowCount_ - 1;
        if (!edge && !cell.object) SetBlockValue(&cell, kBlockEmpty);
        if (edge) SetBlockValue(&cell, kBlockOther);
    }
    crushedCount_ = 0;
    collapseCountdown_ = 0;
    turnLines_ = 0;
    turnClears_ = 0;
    turnChain_ = 0;
    linesCleared_ = 0;
    blockClearing_ = 0;
    RecordChainLength(0);
    ApplyFallLevel(GetFallLevel());
    deathRows_ = kDeathRows;
    ClearTurnCounters();
}

void KloGumoFieldBase::LoadPattern(const uint32_t* codes) {
    ClearGrid();
    ResetGrid();
    if (codes) {
        const int32_t lastRow = static_cast<int32_t>(rowCount_) - 2;
        const int32_t lastColumn = static_cast<int32_t>(columnCount_) - 2;
        const uint32_t* code = codes;
        for (int32_t row = firstVisibleRow_; row <= lastRow; ++row) {
            for (int32_t column = 1; column <= lastColumn; ++column, ++code) {
                if (*code == 0) continue;
                if (*code >= kFirstBlockCode && *code <= kLastBlockCode) {
                    SetBlockCell(column, row, kKindBlockCell, static_cast<int32_t>(*code - kFirstBlockCode), Gumo::kObjIdle);
                } else if (*code < std::size(kPatternKinds)) {
                    ReplaceCellObject(column, row, kPatternKinds[*code], Gumo::kObjIdle);
                }
            }
        }
    }
    EndTurn(false);
}

void KloGumoFieldBase::SetDeathColumns(int32_t first, int32_t last) {
    std::fill(deathColumns_.begin(), deathColumns_.end(), 0);
    for (int32_t column = std::max(first, 0); column <= last && column < static_cast<int32_t>(deathColumns_.size());
         ++column) {
        deathColumns_[static_cast<size_t>(column)] = 1;
    }
}

bool KloGumoFieldBase::IsDeathCell(int32_t column, int32_t row) const {
    return IsDeathColumn(column) && row < deathRows_;
}

bool KloGumoFieldBase::IsToppedOut() const {
    if (state_ == Gumo::Field::kStateEntry || state_ == Gumo::Field::kStateHeld || IsActive()) return false;
    if (state_ >= Gumo::Field::kStateCollapse) return true;
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        if (!IsDeathColumn(column)) continue;
        for (int32_t row = 0; row <= deathRows_; ++row) {
            if (!IsCellEmpty(column, row)) return true;
        }
    }
    return false;
}

void KloGumoFieldBase::ApplyFallLevel(uint32_t level) {
    GumoFieldBase::ApplyFallLevel(std::min(level, kMaxLevel));
    blockFallSpeed_ = BlockFallSpeed(GetLevelCounter());
}

void KloGumoFieldBase::LevelUp() {
    // Only the fall level: the speed level moves on its own below.
    fall_.SetLevel(static_cast<uint8_t>(std::min<uint32_t>(GetFallLevel() + 1u, kMaxLevel)));
    const Gumo::RuleBlock* rules = Rules();
    if (!rules || rules->Byte(kRuleLevelUpRaisesSpeed) == 0) return;
    const uint32_t speed = GetLevelCounter();
    if (speed < kMaxLevel && (speed + 1) % 10 == 0) PlayCue(Gumo::Cue::kLevelTen);
    ApplyFallLevel(speed + 1);
}

void KloGumoFieldBase::AdvanceLevelByErased() {
    if (!player_ || player_->HasThink()) return;
    const Gumo::RuleBlock* rules = Rules();
    if (!rules || !rules->Has(Gumo::kRuleLevelUpByErased)) return;
    const uint32_t erased = player_->GetScore() ? player_->GetScore()->GetStepErased() : 0;
    if (fall_.CountErased(erased)) LevelUp();
}

bool KloGumoFieldBase::StartFallOfUnsupported(bool onlyAsk) {
    fallStarted_ = 0;
    bool any = false;
    // Asked at every step: the width is looked up once.
    const int32_t width = InnerWidth();
    for (int32_t column = 1; column <= width; ++column) {
        float delay = 0.0f;
        // The objects below it stand on their cells below: none of them starts to fall.
        for (GumoObjBase* obj = FirstNotStandingAsUpdated(column); obj; obj = obj->GetNextInColumn()) {
            // Four-block cells never start falling by themselves: their group sinks instead.
            // The plain getters go before the virtual tests.
            if (obj->GetKind() == kKindBlockCell || obj->IsFalling() || obj->GetState() == Gumo::kObjFlyingOff ||
                obj->GetRow() < static_cast<int32_t>(kLowestCountedRow) || !obj->IsGridBlobKept() || IsSupported(obj)) {
                continue;
            }
            any = true;
            if (onlyAsk) continue;
            obj->SetState(Gumo::kObjFalling);
            obj->SetEraseDelay(delay);
            scan_.MarkBusy();
            fallStarted_ = 1;
            delay += kFallDelayStep;
        }
    }
    return any;
}

void KloGumoFieldBase::TurnStageStart() {
    if (!IsToppedOut()) {
        if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->IsThinking()) {
            player_->GetThink()->Update(0);
        }
        if (player_ && player_->GetNext()) player_->GetNext()->StartShift(false);
        turn_.Set(1);
        return;
    }
    toppedOut_ = 1;
    if (HasErasingObject() || HasBusyObject() || !IsShakeIdle() || IsBlockClearing()) return;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (manager && manager->IsRelayActive()) {
        if (!SyncPoint(0)) return;
        turn_.BeginLossSync();
        if (!turn_.IsSyncConfirmed()) {
            AbortStep();
            return;
        }
    }
    Lose();
}

void KloGumoFieldBase::RequestPiece() {
    if (!turn_.IsHeld()) turn_.Set(0);
}

void KloGumoFieldBase::SpreadLandingImpact(int32_t column, int32_t row, float strength) {
    static constexpr float kDownFactor = 0.68f;
    static constexpr float kSideFactor = 0.48f;
    static constexpr float kWeakest = 0.05f;
    static constexpr int32_t kFirstNonBlockValue = 7;
    const int32_t floorRow = static_cast<int32_t>(rowCount_) - 1;
    if (row >= floorRow - 1) return;
    // The neighbours' links are lifted and given back on the way, which need not restore
    // them exactly.
    NoteGridChanged();
    float s = strength;
    for (int32_t r = row + 1; r < floorRow; ++r) {
        Cell* cell = GridCell(column, r);
        GumoObjBase* obj = cell->object;
        if (!obj || KloGumo::GetBlockValue(*cell) < kFirstNonBlockValue) break;
        if (obj->IsPiece() || obj->IsErasing()) break;
        obj->Squash(s);
        if (obj->IsSettled() && s * kSideFactor >= kWeakest) {
            // The neighbour's link back is lifted while the impact passes, so it does not
            // come back the same way.
            const struct {
                uint8_t link;
                uint8_t back;
                int32_t dx;
            } sides[2] = {{Gumo::kLinkLeft, Gumo::kLinkRight, -1}, {Gumo::kLinkRight, Gumo::kLinkLeft, 1}};
            for (const auto& side : sides) {
                if (!obj->HasLinkFlags(side.link)) continue;
                GumoObjBase* neighbour = GridCell(column + side.dx, r)->object;
                if (!neighbour) continue;
                neighbour->ClearLinkFlags(side.back);
                SpreadLandingImpact(column + side.dx, r - 1, s * kSideFactor);
                neighbour->AddLinkFlags(side.back);
            }
        }
        s *= kDownFactor;
        if (s < kWeakest) break;
    }
}

void KloGumoFieldBase::UpdateStackSquash(GumoObjBase* obj) {
    // The squash each object aims at with 0, 1, 2 or 3 objects resting on it.
    static constexpr float kSquashTargets[4] = {1.10f, 1.06f, 1.02f, 0.98f};
    static constexpr float kSquashStep = 0.01f;
    static constexpr int32_t kMaxStacked = 3;
    static constexpr int32_t kFirstSquashRow = 4;  // rows above the visible field never squash
    const int32_t row = obj->GetRow();
    int32_t count = 0;
    if (row >= kFirstSquashRow && obj->IsSettled()) {
        for (int32_t r = row - 1; r >= kFirstSquashRow && count < kMaxStacked; --r) {
            const Cell* cell = GridCell(obj->GetColumn(), r);
            if (cell->kind == Gumo::kKindEmpty || cell->kind == Gumo::kKindWall || cell->kind == kKindBlockCell) break;
            if (cell->object && cell->object->IsFalling()) break;
            ++count;
        }
    }
    const float target = kSquashTargets[count];
    float value = obj->GetStackSquash();
    if (value < target) value = std::min(value + kSquashStep, target);
    else if (value > target) value = std::max(value - kSquashStep, target);
    obj->SetStackSquash(value);
    if (row >= kFirstSquashRow && obj->GetKind() == Gumo::kKindBigBlock && obj->GetBigBlockCorner() == 2) {
        Cell* left = GridCell(obj->GetColumn() - 1, row);
        if (left->object) {
            const float shared = std::min(value, left->object->GetStackSquash());
            obj->SetStackSquash(shared);
            left->object->SetStackSquash(shared);
        }
    }
}

GumoObjBase* KloGumoFieldBase::DropPieceObject(GumoObjBase* part, uint32_t /*index*/) {
    if (!part) return nullptr;
    Gumo::Vec2 height = part->GetPosition();
    int32_t row = firstVisibleRow_ + static_cast<int32_t>(height.y);
    // A stack springing back from a landing's squash reaches above its rows, and a piece
    // resting on it can lock with a part at the height of a row that an object of the stack
    // holds. The part lands in the free cell above instead: two objects sharing a cell would
    // leave one unbound, and whatever lands on it would fall for good.
    const int32_t freeRow = FreeLandingRow(part->GetColumn(), row);
    if (freeRow != row) {
        row = freeRow;
        height.y = std::min(height.y, static_cast<float>(row - firstVisibleRow_));
    }
    part->SetRow(static_cast<int8_t>(row));
    const bool block = part->GetKind() == Obj::Klorimino::kKind;
    const uint32_t spawnState = block ? Gumo::kObjLanding : Gumo::kObjFalling;
    GumoObjBase* obj = nullptr;
    if (block) {
        const auto* blockPart = dynamic_cast<const Obj::Klorimino*>(part);
        const auto* piecePart = dynamic_cast<const Obj::PairObj*>(part);
        const int32_t value = blockPart ? blockPart->GetBlockValue() : piecePart ? piecePart->GetBlockValue() : kBlockOther;
        obj = SpawnBlockObject(part->GetColumn(), row, Obj::Klorimino::kKind, spawnState, value);
    } else {
        obj = SpawnObject(part->GetColumn(), row, part->GetKind(), spawnState);
    }
    if (!obj) {
        scan_.MarkBusy();
        return nullptr;
    }
    if (IsSupported(obj)) {
        if (obj->GetRow() < kAdoptTopRow) return nullptr;
        obj->SetState(Gumo::kObjLanding);
    } else {
        obj->SetState(spawnState);
        obj->SetTargetY(height.y);
        obj->SetPosition(obj->GetPosition().x, height.y);
        if (spawnState == Gumo::kObjFalling) {
            obj->SetFallSpeed(GetFallStartSpeed());
            obj->SetFallAccel(GetFallAcceleration());
        }
    }
    AddToColumnCount(obj);
    scan_.MarkBusy();
    return obj;
}

int32_t KloGumoFieldBase::FreeLandingRow(int32_t column, int32_t row) const {
    while (row > 0) {
        const Cell* cell = GetCell(column, row);
        if (!cell || !cell->object || cell->object->IsPiece()) break;
        --row;
    }
    return row;
}

void KloGumoFieldBase::SetLandedObjects(GumoObjBase* const* objects, uint32_t count) {
    for (uint32_t i = 0; i < kMaxLandedObjects; ++i) landedObjects_[i] = objects && i < count ? objects[i] : nullptr;
}

bool KloGumoFieldBase::IsLandedObject(const GumoObjBase* obj) const {
    if (!obj) return false;
    return std::find(std::begin(landedObjects_), std::end(landedObjects_), obj) != std::end(landedObjects_);
}

bool KloGumoFieldBase::IsSupported(GumoObjBase* obj) const {
    // A blob crushed while it was placed has left the grid; it must not land again.
    if (obj && obj->GetState() == Gumo::kObjGone) return false;
    if (obj && obj->GetKind() == kKindBlockCell && !obj->IsPiece()) {
        return !static_cast<const Obj::Klorimino*>(obj)->IsGroupFalling();
    }
    return obj && RestsOnCellBelow(*obj);
}

void KloGumoFieldBase::StartPhaseTimer(float duration) { resolution_.StartTimer(duration); }

bool KloGumoFieldBase::StepPhaseTimer() {
    const float step = GetNormalSpeed();
    const float timer = resolution_.GetTimer();
    const bool runs = step < 0.0f ? timer < resolution_.GetLimit() : timer > 0.0f;
    if (!runs) {
        resolution_.SetTimer(0.0f);
        return false;
    }
    resolution_.SetTimer(timer - step);
    return true;
}

// --- Line clears -----------------------------------------------------------------------------

bool KloGumoFieldBase::IsRowFull(int32_t row) {
    // A row completes only with an object in every inner cell.
    if (GetRowObjectCount(row) < static_cast<uint32_t>(InnerWidth())) return false;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        Cell* cell = GridCell(column, row);
        const int32_t value = GetBlockValue(*cell);
        if (value == kBlockEmpty || value == kBlockRemoved) return false;
        const GumoObjBase* obj = cell->object;
        const bool settled = obj && (obj->GetState() == Gumo::kObjIdle || obj->GetState() == Gumo::kObjLanding);
        if (!settled) return false;
        if (value == kBlockOther) {
            // Of the other occupants only hard garbage completes a row.
            if (obj->GetKind() != Gumo::kKindHardOjama) return false;
        } else if (obj->GetKind() != kKindBlockCell || obj->IsPiece() ||
                   static_cast<const Obj::Klorimino*>(obj)->IsGroupFalling()) {
            return false;
        }
    }
    return true;
}

uint32_t KloGumoFieldBase::FindCompleteRows(bool onlyTest) {
    // Most of the time no row holds enough objects to be full.
    if (rowsAtWidth_ == 0) return 0;
    uint32_t found = 0;
    uint32_t run = 0;
    int32_t runTop = 0;
    const uint32_t width = static_cast<uint32_t>(InnerWidth());
    for (int32_t row = playfield_->GetHeight(); row >= 0; --row) {
        // Most rows lack an object somewhere: the count turns them away without the row test.
        if (row < static_cast<int32_t>(rowCount_) && GetRowObjectCount(row) >= width && IsRowFull(row)) {
            ++found;
            if (onlyTest) continue;
            const Cell* centre = GridCell(static_cast<int32_t>(columnCount_) / 2, row);
            if (centre->object) {
                const Gumo::Vec2 p = centre->object->GetPosition();
                lineEffectPosition_ = {p.x + 0.5f, p.y + 0.5f};
            }
            playfield_->MarkRowCleared(row);
            removedMarksPossible_ = 1;
            NoteGridChanged();
            ++run;
            runTop = row;
            continue;
        }
        if (run > 0 && !onlyTest) RequestLineEraseEffect(runTop, run);
        run = 0;
    }
    if (run > 0 && !onlyTest) RequestLineEraseEffect(runTop, run);
    return found;
}

void KloGumoFieldBase::RequestLineEraseEffect(int32_t row, uint32_t count) {
    constexpr uint32_t kBigClear = 4;
    if (count > kBigClear) PlayCue(Gumo::Cue::kBigClear);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestLineErase(PlayerIndex(), Gumo::Vec2{0.0f, static_cast<float>(row - firstVisibleRow_)}, count, 0);
    }
}

bool KloGumoFieldBase::CountLineClear(bool onlyTest) {
    const uint32_t rows = FindCompleteRows(onlyTest);
    if (rows == 0 || onlyTest) return rows > 0;
    turnLines_ = static_cast<uint8_t>(std::min<uint32_t>(turnLines_ + rows, kMaxTurnLines));
    linesCleared_ = static_cast<uint8_t>(rows);
    if (player_ && player_->GetScore()) player_->GetScore()->AddExtraCount(static_cast<uint16_t>(rows));
    scan_.MarkErasing();
    lineClearPoints_ += kLinePoints * static_cast<int32_t>(rows);
    blockClearing_ = 1;
    if (rows == kFourLines) ++fourLineClearCount_;
    ++turnClears_;
    return true;
}

void KloGumoFieldBase::MoveRowDown(int32_t row) {
    const int32_t below = row + 1;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        Cell* from = GridCell(column, row);
        GumoObjBase* obj = from->object;
        if (obj && obj->IsPiece()) continue;
        const int32_t value = GetBlockValue(*from);
        Cell* to = GridCell(column, below);
        if (!obj) {
            to->kind = from->kind;
            WriteBlockValue(to, value);
            from->kind = Gumo::kKindEmpty;
            SetBlockValue(from, kBlockEmpty);
            NoteStackChanged();
            continue;
        }
        RemoveObject(obj);
        if (value == kBlockOther) obj->SetState(Gumo::kObjFalling);
        obj->SetRow(static_cast<int8_t>(below));
        obj->SetPosition(static_cast<float>(column - 1), static_cast<float>(below - firstVisibleRow_));
        PlaceObject(obj);
        if (value == kBlockRemoved) WriteBlockValue(to, kBlockRemoved);
    }
}

void KloGumoFieldBase::CollapseClearedRows() {
    const int32_t last = std::min(playfield_->GetHeight(), static_cast<int32_t>(rowCount_) - 1);
    for (int32_t row = 0; row < last; ++row) {
        // A further removed row may have moved into this one: look again until it is not.
        for (uint32_t guard = 0; guard < rowCount_ && GetBlockValueAt(1, row) == kBlockRemoved; ++guard) {
            for (int32_t column = 1; column <= InnerWidth(); ++column) {
                if (GumoObjBase* obj = GridCell(column, row)->object; obj && !obj->IsPiece()) DiscardObject(obj);
            }
            for (int32_t above = row - 1; above >= 0; --above) MoveRowDown(above);
            for (int32_t column = 1; column <= InnerWidth(); ++column) {
                Cell* top = GridCell(column, 0);
                if (top->object && top->object->IsPiece()) continue;
                ClearCell(top);
            }
        }
    }
}

KloGumoFieldBase::SpinResult KloGumoFieldBase::DetectSpin(const Klotan::KlotanPieceInterface& piece,
                                                          bool lastMoveRotation) {
    SpinResult result;
    if (!lastMoveRotation || piece.GetType() != static_cast<int32_t>(kTypeT)) return result;
    const int32_t c = piece.GetColumn();
    const int32_t r = piece.GetRow();
    auto filled = [&](int32_t column, int32_t row) {
        const bool outside = column < 0 || row < 0 || column >= static_cast<int32_t>(columnCount_) ||
                             row >= static_cast<int32_t>(rowCount_);
        return outside || playfield_->GetCell(column, row) != kBlockEmpty;
    };
    // Corners in clockwise order from the top left; the nose faces the first two at rotation 0.
    const bool corners[4] = {filled(c - 1, r - 1), filled(c + 1, r - 1), filled(c + 1, r + 1), filled(c - 1, r + 1)};
    const int32_t rotation = piece.GetRotation() & 3;
    const bool frontA = corners[rotation];
    const bool frontB = corners[(rotation + 1) & 3];
    const bool backA = corners[(rotation + 2) & 3];
    const bool backB = corners[(rotation + 3) & 3];
    constexpr int32_t kLastKickTest = 5;
    if (frontA && frontB && (backA || backB)) {
        result.spin = true;
    } else if (backA && backB && (frontA || frontB)) {
        if (piece.GetKickIndex() == kLastKickTest) {
            result.spin = true;
        } else {
            result.mini = true;
        }
    }
    return result;
}

// --- Crushed objects -------------------------------------------------------------------------

uint32_t KloGumoFieldBase::CrushCopies(int32_t kind) const {
    if (kind != static_cast<int32_t>(Gumo::kKindOjama)) return 1;
    const Gumo::RuleBlock* rules = Rules();
    const uint32_t returns = rules ? rules->Byte(kRuleGarbageReturns) : 0;
    return returns;
}

void KloGumoFieldBase::RecordCrushedPair(const CrushRecord& record) {
    const uint32_t copies = CrushCopies(record.kind);
    for (uint32_t i = 0; i < copies && crushedCount_ < kMaxCrushRecords; ++i) crushed_[crushedCount_++] = record;
}

void KloGumoFieldBase::RecordCrushed(GumoObjBase* obj) {
    if (!obj) return;
    RecordCrushedPair({static_cast<int32_t>(obj->GetKind()), obj->GetColumn()});
    ++crushCount_;
}

void KloGumoFieldBase::RecordCrushedFront(GumoObjBase* obj) {
    if (!obj) return;
    const CrushRecord record{static_cast<int32_t>(obj->GetKind()), obj->GetColumn()};
    const int32_t copies = static_cast<int32_t>(
        std::min<uint32_t>(CrushCopies(record.kind), static_cast<uint32_t>(kMaxCrushRecords - crushedCount_)));
    if (copies <= 0) return;
    std::move_backward(crushed_, crushed_ + crushedCount_, crushed_ + crushedCount_ + copies);
    std::fill(crushed_, crushed_ + copies, record);
    crushedCount_ += copies;
}

bool KloGumoFieldBase::DropQueuedObjects() {
    const bool any = crushedCount_ > 0;
    while (crushedCount_ > 0) {
        const CrushRecord& record = crushed_[--crushedCount_];
        DropObjInColumn(record.column, static_cast<uint32_t>(record.kind), 0.0f);
    }
    return any;
}

void KloGumoFieldBase::ClearTurnCounters() {
    GumoFieldBase::ClearTurnCounters();
    ojamaEraseCount_ = 0;
    std::fill(std::begin(chainLengthCounts_), std::end(chainLengthCounts_), 0);
    lineClearPoints_ = 0;
    fourLineClearCount_ = 0;
    backToBackCount_ = 0;
    allClearCount_ = 0;
    crushCount_ = 0;
    std::fill(std::begin(rotationCounts_), std::end(rotationCounts_), 0);
    std::fill(std::begin(erasedColors_), std::end(erasedColors_), 0);
    threeColourSteps_ = 0;
    fourColourSteps_ = 0;
}

}  // namespace KloGumo::Field
