#include "src/game/gumo/gumo_chain_simulate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_row_masks.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::ChainSimulate {
namespace {

constexpr uint8_t kDirections[4] = {kLinkDown, kLinkUp, kLinkRight, kLinkLeft};

uint8_t Opposite(uint8_t direction) {
    switch (direction) {
        case kLinkDown: return kLinkUp;
        case kLinkUp: return kLinkDown;
        case kLinkRight: return kLinkLeft;
        default: return kLinkRight;
    }
}

bool IsColour(uint8_t kind) { return kind >= kKindColorFirst && kind <= kKindColorLast; }

constexpr uint8_t kKindBigBlockCorner = 22;
constexpr uint8_t kKindBigBlockOther = 23;
constexpr uint8_t kKindSolid = 19;
constexpr uint8_t kItemClearsGarbage = 25;

}  // namespace

GumoChainSimulateBase::GumoChainSimulateBase(Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    Field::GumoFieldBase* field = owner ? owner->GetField() : nullptr;
    if (!field || field->GetFieldType() == 2) return;
    // The copy of the score lives with the player; it is the simulator's alone to use.
    if (Score::IBase* score = owner->GetScore()) score_ = score->Clone();
    if (score_ && typeid(*score_) == typeid(Score::Base)) plainScore_ = static_cast<Score::Base*>(score_);
    // Nothing reads the copy's erased counts: its counts of chains owed and dropped need not add them.
    if (plainScore_) {
        plainScore_->KeepNoErasedCounts();
        plainScore_->PrepareChainCounts();
    }
    CopyField(field);
}

GumoChainSimulateBase::~GumoChainSimulateBase() { FreeArrays(); }

void GumoChainSimulateBase::FreeArrays() {
    NoteCellsWritten();
    ForgetOwedCells();
    std::vector<uint16_t>().swap(candidates_);
    std::vector<CompactCell>().swap(cells_);
    candidateCount_ = 0;
}

void GumoChainSimulateBase::CopyField(Field::GumoFieldBase* field) {
    NoteCellsWritten();
    FreeArrays();
    if (!field) return;
    columns_ = static_cast<int32_t>(field->GetColumnCount());
    rows_ = static_cast<int32_t>(field->GetRowCount());
    topRow_ = field->GetFloatCheckRow();
    SetMaskRows();
    const RuleBlock* rules = owner_ ? owner_->GetRuleBlock() : nullptr;
    minGroup_ = rules ? rules->eraseCount : 4;
    const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    candidates_.assign(static_cast<size_t>(std::max(columns_ - 2, 0)) * static_cast<size_t>(std::max(rows_ - 2, 0)), 0);
    cells_.assign(count, CompactCell{0, 0, 0});
    for (size_t i = 0; i < count; ++i) cells_[i].index = static_cast<uint16_t>(i);
    for (int32_t row = 0; row < rows_; ++row) {
        cells_[static_cast<size_t>(GetCellIndex(0, row))].kind = kKindWall;
        cells_[static_cast<size_t>(GetCellIndex(columns_ - 1, row))].kind = kKindWall;
    }
    for (int32_t column = 0; column < columns_; ++column) {
        cells_[static_cast<size_t>(GetCellIndex(column, rows_ - 1))].kind = kKindWall;
    }
    visited_.assign(count, 0);
    queue_.assign(count, 0);
    touched_.assign(static_cast<size_t>(columns_), 0);
    savedCells_.assign(count, CompactCell{0, 0, 0});
    triedCells_.assign(count, 0);
    exportCodes_.assign(count, 0);
    exportIndexes_.assign(count, 0);
    searchCache_.Resize(bestOnly_ ? count * sizeof(CompactCell) : 0);
}

void GumoChainSimulateBase::SetBestTriggerOnly(bool on) {
    bestOnly_ = on ? 1 : 0;
    searchCache_.Resize(on ? cells_.size() * sizeof(CompactCell) : 0);
}

uint32_t GumoChainSimulateBase::GetScore() const {
    MakeOwedCounts();
    return score_ ? score_->GetScore() : 0;
}

Score::IBase* GumoChainSimulateBase::GetSource() const {
    MakeOwedCounts();
    return score_;
}

uint8_t GumoChainSimulateBase::GetMaxColours() const {
    MakeOwedCounts();
    return score_ ? score_->GetMaxColours() : 0;
}

void GumoChainSimulateBase::WriteOwedCells() const {
    IOwedCells* owner = owedCells_;
    owedCells_ = nullptr;
    owner->WriteOwedCells();
}

CompactCell* GumoChainSimulateBase::GetCellPtr(int32_t index) {
    BringOwedCells();
    return index >= 0 && static_cast<size_t>(index) < cells_.size() ? &cells_[static_cast<size_t>(index)] : nullptr;
}

void GumoChainSimulateBase::SetCandidateCount(int32_t n) {
    candidateCount_ = std::clamp<int32_t>(n, 0, static_cast<int32_t>(candidates_.size()));
}

void GumoChainSimulateBase::SetCandidate(int32_t i, uint16_t index) {
    if (i >= 0 && static_cast<size_t>(i) < candidates_.size()) candidates_[static_cast<size_t>(i)] = index;
}

void GumoChainSimulateBase::AddCandidate(uint16_t index) {
    if (static_cast<size_t>(candidateCount_) < candidates_.size()) candidates_[static_cast<size_t>(candidateCount_++)] = index;
}

void GumoChainSimulateBase::WatchCell(int32_t column, int32_t row) {
    watchIndex_ = static_cast<uint16_t>(GetCellIndex(column, row));
}

void GumoChainSimulateBase::LoadCells(const CompactCell* source) {
    NoteCellsWritten();
    if (source) ForgetOwedCells();
    else BringOwedCells();
    if (source) std::copy(source, source + cells_.size(), cells_.begin());
    candidateCount_ = 0;
}

void GumoChainSimulateBase::CopyCells(const void* source, size_t byteCount) {
    NoteCellsWritten();
    // It may write only the first cells.
    BringOwedCells();
    if (!source || cells_.empty()) return;
    std::memcpy(cells_.data(), source, std::min(byteCount, cells_.size() * sizeof(CompactCell)));
}

// --- Neighbours and links -------------------------------------------------------------------

int32_t GumoChainSimulateBase::Neighbour(int32_t index, uint8_t direction) const {
    int32_t next = index;
    switch (direction) {
        case kLinkDown: next = index + columns_; break;
        case kLinkUp: next = index - columns_; break;
        case kLinkRight: next = index + 1; break;
        default: next = index - 1; break;
    }
    return next >= 0 && static_cast<size_t>(next) < cells_.size() ? next : -1;
}

void GumoChainSimulateBase::LinkCell(CompactCell* cell) {
    if (!cell) return;
    cell->flags &= static_cast<uint8_t>(~kLinkMask);
    const int32_t index = cell->index;
    const int32_t cellCount = static_cast<int32_t>(cells_.size());
    const uint8_t kind = cell->kind;
    const auto linkTo = [&](int32_t n, uint8_t direction, bool inside) {
        if (!inside && (n < 0 || n >= cellCount)) return;
        CompactCell& other = cells_[static_cast<size_t>(n)];
        if (other.kind != kind) return;
        cell->flags |= direction;
        other.flags |= Opposite(direction);
    };
    // A cell with a row above and below it has all its neighbours on the grid.
    const bool inside = index >= columns_ && index + columns_ < cellCount;
    // Neighbour's order: below, above, right, left.
    linkTo(index + columns_, kLinkDown, inside);
    // Blobs in the hidden rows never join the ones below them.
    if (InPlayRow(index - columns_)) linkTo(index - columns_, kLinkUp, inside);
    linkTo(index + 1, kLinkRight, inside);
    linkTo(index - 1, kLinkLeft, inside);
}

void GumoChainSimulateBase::UnlinkCell(CompactCell* cell) {
    if (!cell) return;
    for (uint8_t direction : kDirections) {
        if ((cell->flags & direction) == 0) continue;
        const int32_t n = Neighbour(cell->index, direction);
        if (n >= 0) cells_[static_cast<size_t>(n)].flags &= static_cast<uint8_t>(~Opposite(direction));
    }
    cell->flags &= static_cast<uint8_t>(~kLinkMask);
}

void GumoChainSimulateBase::RelinkAll(CompactCell* cells) {
    NoteCellsWritten();
    if (!cells) return;
    for (int32_t row = 3; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            CompactCell& cell = cells[GetCellIndex(column, row)];
            if (IsColour(cell.kind)) LinkCell(&cell);
        }
    }
}

void GumoChainSimulateBase::ListAllColourCells() {
    candidateCount_ = 0;
    for (int32_t row = 3; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const int32_t index = GetCellIndex(column, row);
            if (IsColour(cells_[static_cast<size_t>(index)].kind)) AddCandidate(static_cast<uint16_t>(index));
        }
    }
}

// --- Loading --------------------------------------------------------------------------------

void GumoChainSimulateBase::LoadFromField(Field::GumoFieldBase* field) {
    NoteCellsWritten();
    if (!field) return;
    ForgetOwedCells();
    // A copy made for another field shape is remade to fit this one.
    if (static_cast<int32_t>(field->GetColumnCount()) != columns_ || static_cast<int32_t>(field->GetRowCount()) != rows_ ||
        cells_.empty()) {
        CopyField(field);
    }
    candidateCount_ = 0;
    for (int32_t column = 1; column <= columns_ - 2; ++column) {
        cells_[static_cast<size_t>(column)].kind = kKindEmpty;
        cells_[static_cast<size_t>(column)].flags = 0;
    }
    for (int32_t row = 1; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const int32_t index = GetCellIndex(column, row);
            CompactCell& copy = cells_[static_cast<size_t>(index)];
            // A mark left by an earlier prediction must not survive into this one.
            copy.flags = 0;
            const Field::Cell* source = field->FindCell(column, row);
            const Obj::GumoObjBase* obj = source ? source->object : nullptr;
            uint32_t kind = source ? source->kind : kKindEmpty;
            if (obj && (obj->GetState() >= kObjErasing || obj->IsPiece())) kind = kKindEmpty;
            if (kind == kKindBigBlockCorner) kind = kKindOjama;
            if (kind == kKindBigBlockOther) kind = kKindSolid;
            copy.kind = static_cast<uint8_t>(kind);
            if (IsColour(copy.kind) && obj) {
                copy.flags |= static_cast<uint8_t>(obj->GetLinkFlags() & kLinkMask);
                if (obj->GetState() != kObjIdle && row >= 3) AddCandidate(static_cast<uint16_t>(index));
            }
        }
    }
    for (int32_t i = 0; i < candidateCount_; ++i) LinkCell(&cells_[candidates_[static_cast<size_t>(i)]]);
    ApplyGravity(cells_.data());
    // The objects still above the grid land on top of their columns. A cell's code (kind,
    // flags << 8, index << 16) is the cell's own four bytes, and the field writes only the
    // kinds and flags of codes: the cells go there and back whole.
    static_assert(sizeof(CompactCell) == sizeof(uint32_t) && std::endian::native == std::endian::little);
    static_assert(offsetof(CompactCell, kind) == 0 && offsetof(CompactCell, flags) == 1 && offsetof(CompactCell, index) == 2);
    const size_t codeBytes = cells_.size() * sizeof(uint32_t);
    std::memcpy(exportCodes_.data(), cells_.data(), codeBytes);
    uint32_t listed = 0;
    field->ExportCellCodes(exportCodes_.data(), exportIndexes_.data(), &listed);
    std::memcpy(cells_.data(), exportCodes_.data(), codeBytes);
    for (uint32_t i = 0; i < listed && i < exportIndexes_.size(); ++i) {
        if (CompactCell* cell = GetCellPtr(exportIndexes_[i])) LinkCell(cell);
    }
    ListAllColourCells();
}

// --- Gravity --------------------------------------------------------------------------------

int32_t GumoChainSimulateBase::HighestUsedRow(const CompactCell* cells) const {
    const int32_t playing = std::min(columns_ - 2, kMaxPlayingColumns);
    int32_t fromRow = std::max(topRow_, 0);
    if (settledCopy_ != 0 && cells == cells_.data()) fromRow = std::max(fromRow, settledTopRow_);
    const auto firstHolding = [&](auto holdsAnyKind) {
        for (int32_t row = fromRow; row <= rows_ - 2; ++row) {
            if (holdsAnyKind(cells + GetCellIndex(1, row), playing)) return row;
        }
        return rows_ - 1;
    };
    if (playing < kWideRowCells) return firstHolding(HoldsAnyKind);
#if defined(__SSE2__)
    if (playing == kWideRowCells) {
        // Rows of exactly eight are looked at two a register.
        constexpr uint32_t kFirstRowCells = 0xFFu;
        const int32_t lastRow = rows_ - 2;
        int32_t row = fromRow;
        for (; row < lastRow; row += 2) {
            const uint32_t pair = FilledOfTwoRowsOfEight(cells + GetCellIndex(1, row), columns_);
            if (pair != 0) return (pair & kFirstRowCells) != 0 ? row : row + 1;
        }
        if (row == lastRow && WideRowHoldsAnyKind(cells + GetCellIndex(1, row), playing)) return row;
        return rows_ - 1;
    }
#endif
    return firstHolding(WideRowHoldsAnyKind);
}

bool GumoChainSimulateBase::ApplyGravity(CompactCell* cells) {
    return Settle(cells, [](uint8_t kind) { return kind == kKindWall; });
}

bool GumoChainSimulateBase::IsSettled(const CompactCell* cells) const {
    return HasNoFall(cells, [](uint8_t kind) { return kind == kKindWall; });
}

int32_t GumoChainSimulateBase::DropKind(int32_t column, int32_t startRow, uint8_t kind) {
    NoteCellsWritten();
    if (column < 1 || column > columns_ - 2 || startRow < 0 || startRow >= rows_) return -1;
    if (cells_[static_cast<size_t>(GetCellIndex(column, startRow))].kind != kKindEmpty) return -1;
    for (int32_t row = startRow + 1; row < rows_; ++row) {
        if (cells_[static_cast<size_t>(GetCellIndex(column, row))].kind == kKindEmpty) continue;
        CompactCell& cell = cells_[static_cast<size_t>(GetCellIndex(column, row - 1))];
        cell.kind = kind;
        cell.flags &= static_cast<uint8_t>(~kLinkMask);
        if (IsColour(kind) && row - 1 >= 3) {
            AddCandidate(cell.index);
            LinkCell(&cell);
        }
        return row - 1;
    }
    return -1;
}

// --- Erasing --------------------------------------------------------------------------------

uint32_t GumoChainSimulateBase::CollectLinked(uint32_t from, uint32_t length, uint8_t* visited) {
    for (uint32_t i = from; i < length; ++i) {
        const CompactCell& cell = cells_[queue_[i]];
        for (uint8_t direction : kDirections) {
            if ((cell.flags & direction) == 0) continue;
            const int32_t n = Neighbour(cell.index, direction);
            if (n < 0 || visited[n] || length >= queue_.size()) continue;
            visited[n] = 1;
            queue_[length++] = static_cast<uint16_t>(n);
        }
    }
    return length;
}

void GumoChainSimulateBase::EraseSideEffect(CompactCell* cell) {
    if (!cell) return;
    const uint8_t kind = cell->kind;
    auto erase = [cell]() {
        cell->kind = kKindEmpty;
        cell->flags = 0;
    };
    if (kind == kKindHardOjama) {
        cell->kind = kKindOjama;
        cell->flags |= kWasHard;
        visited_[cell->index] = 1;
    } else if (kind >= kKindIceFirst && kind <= kKindIceLast) {
        cell->kind = static_cast<uint8_t>(kind - (kKindIceFirst - kKindColorFirst));
        relink_ = 1;
    } else if (kind == kKindOjama && (cell->flags & kWasHard)) {
        if (score_) score_->AddErase(visited_[cell->index] ? kKindHardOjama : kKindOjama, 1);
        erase();
    } else if (kind == kKindOjama) {
        erase();
    } else if (kind == kKindItemCount || kind == kKindSolid) {
        if (score_) score_->AddErase(kind, 1);
        erase();
    } else if (kind >= kKindItemFirst && kind <= kKindItemLast) {
        if (score_) score_->AddErase(kind, 1);
        itemErased_ = 1;
        if (kind == kItemClearsGarbage) clearAllGarbage_ = 1;
        erase();
    } else if (kind >= kKindIceItemFirst && kind <= kKindIceItemLast) {
        cell->kind = static_cast<uint8_t>(kind - (kKindIceItemFirst - kKindItemFirst));
    }
}

void GumoChainSimulateBase::EraseGroup(uint32_t count) {
    NoteCellsWritten();
    count = std::min<uint32_t>(count, static_cast<uint32_t>(queue_.size()));
    const int32_t cellCount = static_cast<int32_t>(cells_.size());
    // An erase leaves the empty cells and the blobs beside it as they are.
    const auto sideEffectAt = [&](int32_t n) {
        if (n >= 0 && n < cellCount && cells_[static_cast<size_t>(n)].kind > kKindColorLast) EraseSideEffect(&cells_[static_cast<size_t>(n)]);
    };
    for (uint32_t i = 0; i < count; ++i) {
        CompactCell& cell = cells_[queue_[i]];
        // The cell and its side neighbours (which the erase may take with it) may now have
        // room below them.
        MarkColumnsTouched(cell.index);
        cell.flags &= static_cast<uint8_t>(~kLinkMask);
        cell.kind = kKindEmpty;
        const int32_t index = cell.index;
        if (index == watchIndex_) watchErased_ = 1;
        // Neighbour's order: below, above, right, left.
        sideEffectAt(index + columns_);
        sideEffectAt(index - columns_);
        sideEffectAt(index + 1);
        sideEffectAt(index - 1);
    }
}

void GumoChainSimulateBase::ClearAllGarbage() {
    MarkAllColumnsTouched();
    for (CompactCell& cell : cells_) {
        if (cell.kind == kKindOjama || cell.kind == kKindBigBlockCorner) {
            cell.kind = kKindEmpty;
            cell.flags = 0;
        }
    }
    clearAllGarbage_ = 0;
}

void GumoChainSimulateBase::SyncScoreWithOwner() const {
    // The copy starts each prediction from the real score's pool and bonus, so it sends
    // exactly what the real resolution will.
    const Score::IBase* real = owner_ ? owner_->GetScore() : nullptr;
    if (!score_ || !real || real == score_) return;
    // The blob score's own calls are direct.
    if (plainScore_) {
        plainScore_->SetAttackPool(real->GetAttackPool());
        plainScore_->SetBonusPercent(real->GetBonusPercent());
        return;
    }
    score_->SetAttackPool(real->GetAttackPool());
    score_->SetBonusPercent(real->GetBonusPercent());
}

void GumoChainSimulateBase::SetReferenceScoring(bool on) {
    MakeOwedCounts();
    if (plainScore_) plainScore_->SetReferenceCounting(on);
}

void GumoChainSimulateBase::BeginChain() {
    MakeOwedCounts();
    ResetChainFlags();
    BeginScoreChain();
}

void GumoChainSimulateBase::BeginScoreChain() const {
    if (plainScore_) plainScore_->ResetGame();
    else if (score_) score_->ResetGame();
    if (score_) SyncScoreWithOwner();
}

void GumoChainSimulateBase::ScoreErasedGroup(uint32_t kind, uint32_t size, int32_t* penalty) {
    if (score_) score_->AddErase(kind, size);
    const int32_t extra = static_cast<int32_t>(size) - minGroup_;
    *penalty -= 100 * extra * extra;
}

void GumoChainSimulateBase::EndChainStep(uint8_t* chain, uint32_t* sent, int32_t* penalty) {
    if (*chain < 255) ++*chain;
    if (!score_) return;
    score_->EndStep();
    const int32_t colours = score_->GetColourCount();
    *penalty -= 100 * colours * colours;
    score_->ComputeChainBonus(*chain);
    *sent += score_->TakeAttack(*chain, 0);
}

uint8_t GumoChainSimulateBase::Simulate(uint8_t chain, uint32_t* attack, int32_t* penalty) {
    BringOwedCells();
    BeginChain();
    int32_t shapePenalty = 0;
    uint32_t sent = 0;
    while (!cells_.empty()) {
        if (score_) score_->Reset();
        std::fill(visited_.begin(), visited_.end(), 0);
        bool erased = false;
        for (int32_t i = 0; i < candidateCount_; ++i) {
            const uint16_t start = candidates_[static_cast<size_t>(i)];
            const CompactCell& cell = cells_[start];
            if (visited_[start] || (cell.flags & kLinkMask) == 0) continue;
            visited_[start] = 1;
            queue_[0] = start;
            const uint8_t kind = cell.kind;
            const uint32_t size = CollectLinked(0, 1, visited_.data());
            if (size < static_cast<uint32_t>(minGroup_)) continue;
            ScoreErasedGroup(kind, size, &shapePenalty);
            EraseGroup(size);
            if (clearAllGarbage_) ClearAllGarbage();
            erased = true;
        }
        if (!erased) break;
        EndChainStep(&chain, &sent, &shapePenalty);
        const bool moved = ApplyGravity(cells_.data());
        const bool relinked = relink_ != 0;
        if (relinked) {
            ListAllColourCells();
            RelinkAll(cells_.data());
            relink_ = 0;
        }
        if (!moved && !relinked) break;
    }
    if (attack) *attack = sent;
    if (penalty) *penalty = shapePenalty;
    return chain;
}

void GumoChainSimulateBase::SimulateNothingErased() {
    if (MayOwe()) {
        OweChainBegin(!cells_.empty());
    } else {
        BeginChain();
        if (!cells_.empty() && score_) score_->Reset();
    }
    if (!cells_.empty()) std::fill(visited_.begin(), visited_.end(), 0);
}

// --- The trigger search ---------------------------------------------------------------------

int8_t GumoChainSimulateBase::CanExtendIn(const CompactCell* cells, int32_t index, int32_t depth) const {
    const int32_t above = index - columns_;
    if (above < 0) return -1;
    if (cells[above].kind == kKindEmpty) return 1;
    const bool left = cells[index - 1].kind != kKindEmpty;
    const bool right = cells[index + 1].kind != kKindEmpty;
    if (left && right) return -1;
    const int32_t row = index / columns_;
    if (row + depth < rows_ - 1) {
        const int32_t down = index + depth * columns_;
        const bool leftHolds = left || cells[down - 1].kind == kKindEmpty;
        const bool rightHolds = right || cells[down + 1].kind == kKindEmpty;
        if (leftHolds && rightHolds) return 0;
    }
    return 1;
}

int8_t GumoChainSimulateBase::CanExtend(const CompactCell* cell, int32_t depth) const {
    if (!cell) return -1;
    const CompactCell* array = cells_.data();
    if (!savedCells_.empty() && cell >= savedCells_.data() && cell < savedCells_.data() + savedCells_.size()) {
        array = savedCells_.data();
    }
    const int32_t index = static_cast<int32_t>(cell - array);
    const int32_t column = index % std::max(columns_, 1);
    if (index < columns_ || column < 1 || column > columns_ - 2 || index >= static_cast<int32_t>(cells_.size())) return -1;
    return CanExtendIn(array, index, depth);
}

uint8_t GumoChainSimulateBase::FindBestTriggerFromField(Field::GumoFieldBase* field, TriggerRecord* out) {
    NoteCellsWritten();
    LoadFromField(field);
    savedCells_ = cells_;
    return FindBestTrigger(rows_, out);
}

uint8_t GumoChainSimulateBase::FindBestTriggerHere(TriggerRecord* out) {
    BringOwedCells();
    savedCells_ = cells_;
    return FindBestTrigger(2, out);
}

uint8_t GumoChainSimulateBase::FindBestTrigger(int32_t depth, TriggerRecord* out) {
    BringOwedCells();
    // The trials' erases reach the score before their chains begin.
    MakeOwedCounts();
    NoteCellsWritten();
    TriggerRecord best{};
    if (cells_.empty() || savedCells_.size() != cells_.size()) {
        if (out) *out = best;
        return 0;
    }
    const bool caching = bestOnly_ && searchCache_.IsReady() && savedCells_.size() * sizeof(CompactCell) == searchCache_.ByteCount();
    const uint32_t cacheSlot = caching ? searchCache_.Slot(savedCells_.data(), depth, minGroup_) : 0;
    if (caching) {
        if (const TriggerSearchCache::Answer* answer = searchCache_.Find(cacheSlot, savedCells_.data(), depth, minGroup_)) {
            AnswerFromCache(*answer, &best);
            if (out) *out = best;
            return best.chain;
        }
    }
    // The best trial's chain as the cache keeps it: only a trial on the masks counts its groups.
    TriggerSearchCache::Answer bestAnswer;
    bool bestKnown = true;
    std::fill(triedCells_.begin(), triedCells_.end(), 0);
    // Every trial starts from the same cells: when nothing in them can fall, a trial's gravity
    // has only the columns its erases touched to walk.
    settledTopRow_ = HighestUsedRow(savedCells_.data());
    const bool masksReady = LoadSavedMasks(settledTopRow_);
    // On the masks' kinds, which hold their place exactly where gravity holds them, the board
    // shows what the cells' gravity would do; the floor under it must hold too.
    const uint8_t savedSettled =
        masksReady && HasFloor(savedCells_.data()) ? savedMaskSettled_ : (IsSettled(savedCells_.data()) ? 1 : 0);
    // On a settled board of the masks' kinds only a colour that falls can set off a second
    // step: a trial whose erase lets none fall stops at its own, which cannot beat a best.
    const bool pruning = bestOnly_ && masksReady && savedSettled;
    // A trial played on the board changes only its group's cells and their neighbours: those
    // are put back for the next trial instead of copying every cell again.
    bool cellsAsSaved = false;
    auto putBackTrialCells = [&](uint32_t size) {
        for (uint32_t i = 0; i < size; ++i) {
            const int32_t index = queue_[i];
            cells_[static_cast<size_t>(index)] = savedCells_[static_cast<size_t>(index)];
            for (uint8_t direction : kDirections) {
                const int32_t n = Neighbour(index, direction);
                if (n >= 0) cells_[static_cast<size_t>(n)] = savedCells_[static_cast<size_t>(n)];
            }
        }
        cellsAsSaved = true;
    };
    for (int32_t row = 3; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const int32_t start = GetCellIndex(column, row);
            const uint8_t kind = savedCells_[static_cast<size_t>(start)].kind;
            if (!IsColour(kind) || triedCells_[static_cast<size_t>(start)]) continue;
            if (CanExtendIn(savedCells_.data(), start, depth) <= 0) continue;
            if (!cellsAsSaved) std::copy(savedCells_.begin(), savedCells_.end(), cells_.begin());
            cellsAsSaved = false;
            settledCopy_ = savedSettled;
            triedCells_[static_cast<size_t>(start)] = 1;
            queue_[0] = static_cast<uint16_t>(start);
            cells_[static_cast<size_t>(start)].kind = kKindEmpty;
            uint32_t size = 1;
            uint32_t passStart = 0;
            // A group with exactly one way to grow is grown that way until it would erase.
            for (;;) {
                size = CollectLinked(passStart, size, triedCells_.data());
                uint32_t ways = 0;
                int32_t way = -1;
                for (uint32_t i = passStart; i < size; ++i) {
                    const CompactCell& cell = cells_[queue_[i]];
                    for (uint8_t direction : kDirections) {
                        if (cell.flags & direction) continue;
                        const int32_t n = Neighbour(cell.index, direction);
                        if (n < 0 || cells_[static_cast<size_t>(n)].kind != kKindEmpty) continue;
                        ++ways;
                        way = n;
                    }
                }
                if (ways != 1 || size >= static_cast<uint32_t>(minGroup_) || size >= queue_.size()) break;
                CompactCell& grown = cells_[static_cast<size_t>(way)];
                grown.kind = kind;
                LinkCell(&grown);
                triedCells_[static_cast<size_t>(way)] = 1;
                passStart = size;
                queue_[size++] = static_cast<uint16_t>(way);
            }
            // The group as the board holds it, for the board's trials.
            uint64_t erased[kMaskColumns];
            int32_t low = 0;
            int32_t high = -1;
            const bool groupOnBoard = masksReady && GroupOnMasks(size, erased, &low, &high);
            if (pruning && best.chain >= 1 && groupOnBoard && !CanLetColoursFall(erased, low, high)) {
                settledCopy_ = 0;
                putBackTrialCells(size);
                continue;
            }
            uint32_t attack = 0;
            int32_t penalty = 0;
            uint8_t chain = 0;
            // The board's trial needs nothing of the cells' erase, only the cells' trial does;
            // but the cells are left as the erase left them unless only the best is asked for.
            const bool masksFirst = bestOnly_ && masksReady;
            // Only a trial that beats the best needs its attack: the others count no score.
            bool onMasks = masksFirst && groupOnBoard && PredictTrialOnMasks(kind, size, erased, low, high, &chain, &attack, &penalty, false);
            if (onMasks && chain > best.chain) {
                if (trialEraseCount_ <= TriggerSearchCache::kErases) ScoreErases(trialAnswer_, &attack, &penalty);
                else (void)PredictTrialOnMasks(kind, size, erased, low, high, &chain, &attack, &penalty, true);
            }
            if (onMasks) putBackTrialCells(size);
            if (!onMasks) {
                // Only the cells' gravity reads which columns an erase touched.
                std::fill(touched_.begin(), touched_.end(), 0);
                EraseGroup(size);
                if (clearAllGarbage_) ClearAllGarbage();
                onMasks = !masksFirst && groupOnBoard && PredictTrialOnMasks(kind, size, erased, low, high, &chain, &attack, &penalty, true);
            }
            if (!onMasks) {
                SetCandidateCount(1);
                SetCandidate(0, static_cast<uint16_t>(start));
                ApplyGravity(cells_.data());
                chain = Simulate(1, &attack, &penalty);
            }
            settledCopy_ = 0;
            if (chain > best.chain) {
                best.penalty = penalty;
                best.attack = attack;
                best.groupSize = static_cast<uint16_t>(size);
                best.startIndex = static_cast<uint16_t>(start);
                best.chain = chain;
                best.empty = empty_;
                bestKnown = onMasks && masksFirst && trialEraseCount_ <= TriggerSearchCache::kErases;
                if (bestKnown) bestAnswer = trialAnswer_;
            }
        }
    }
    if (caching && bestKnown) {
        bestAnswer.groupSize = best.groupSize;
        bestAnswer.startIndex = best.startIndex;
        bestAnswer.chain = best.chain;
        bestAnswer.empty = best.empty;
        searchCache_.Keep(cacheSlot, savedCells_.data(), depth, minGroup_, bestAnswer);
    }
    if (out) *out = best;
    return best.chain;
}

void GumoChainSimulateBase::AnswerFromCache(const TriggerSearchCache::Answer& answer, TriggerRecord* best) {
    *best = TriggerRecord{};
    if (answer.chain == 0) return;
    int32_t penalty = 0;
    uint32_t sent = 0;
    ScoreErases(answer, &sent, &penalty);
    empty_ = answer.empty;
    best->penalty = penalty;
    best->attack = sent;
    best->groupSize = answer.groupSize;
    best->startIndex = answer.startIndex;
    best->chain = answer.chain;
    best->empty = answer.empty;
}

inline void GumoChainSimulateBase::OweTrigger(const TriggerSearchCache::Answer& answer) {
    if (answer.eraseCount == 0) {
        // No step: only the chain's begin, and the reset of a step that erased nothing.
        OweChainBegin(answer.endsWithReset != 0);
    } else {
        DropOwedForCount();
        ResetChainFlags();
        owed_.count = true;
        TriggerSearchCache::CopyCounted(&answer, &owed_.answer);
    }
    empty_ = answer.empty;
}

void GumoChainSimulateBase::AnswerTriggerUncounted(const TriggerSearchCache::Answer& answer, TriggerRecord* best) {
    if (answer.chain == 0 || !MayOwe()) {
        AnswerFromCache(answer, best);
        best->attack = 0;
        return;
    }
    OweTrigger(answer);
    *best = TriggerRecord{};
    best->penalty = ErasePenalty(answer);
    best->groupSize = answer.groupSize;
    best->startIndex = answer.startIndex;
    best->chain = answer.chain;
    best->empty = answer.empty;
}

void GumoChainSimulateBase::LeaveTriggerUncounted(const TriggerSearchCache::Answer& answer) {
    if (answer.chain == 0) return;
    if (MayOwe()) {
        OweTrigger(answer);
        return;
    }
    TriggerRecord unread;
    AnswerFromCache(answer, &unread);
}

void GumoChainSimulateBase::MakeOwedCount() const {
    if (owed_.count) {
        owed_.count = false;
        BeginScoreChain();
        uint8_t chain = 1;
        int32_t colourSquares = 0;
        const TriggerSearchCache::Answer& answer = owed_.answer;
        (void)plainScore_->CountChainSteps(answer.erases, answer.eraseCount, answer.endsWithReset != 0, &chain, &colourSquares);
    }
    const OwedAfter after = owed_.after;
    owed_.after = OwedAfter::kNothing;
    if (after == OwedAfter::kNothing) return;
    BeginScoreChain();
    if (after == OwedAfter::kStepReset) plainScore_->Reset();
}

void GumoChainSimulateBase::DropOwedForCount() {
    owed_.count = false;
    owed_.after = OwedAfter::kNothing;
}

int32_t GumoChainSimulateBase::ErasePenalty(const TriggerSearchCache::Answer& answer) const {
    // Each group's size beyond the smallest, and each step's count of colours, as the score
    // counts them: a step ends at a marked group and at the last one.
    int32_t penalty = 0;
    uint32_t stepColours = 0;
    for (uint32_t i = 0; i < answer.eraseCount; ++i) {
        const TriggerSearchCache::Erase& erase = answer.erases[i];
        const int32_t extra = static_cast<int32_t>(erase.size) - minGroup_;
        penalty -= 100 * extra * extra;
        if (IsColour(erase.kind)) stepColours |= 1u << (erase.kind - kKindColorFirst);
        if (erase.endsStep == 0 && i + 1 < answer.eraseCount) continue;
        const int32_t colours = std::popcount(stepColours);
        penalty -= 100 * colours * colours;
        stepColours = 0;
    }
    return penalty;
}

uint8_t GumoChainSimulateBase::CountChain(const TriggerSearchCache::Answer& chain, uint32_t* attack, int32_t* penalty) {
    uint32_t sent = 0;
    const uint8_t steps = ScoreErases(chain, &sent, penalty, 0);
    empty_ = chain.empty;
    if (attack) *attack = sent;
    return steps;
}

uint8_t GumoChainSimulateBase::ScoreErases(const TriggerSearchCache::Answer& answer, uint32_t* attack, int32_t* penalty,
                                           uint8_t firstChain) {
    // The same calls on the score as the trial made: the attack comes out of the score's
    // present state exactly as the trial's would.
    uint8_t chain = firstChain;
    int32_t unread = 0;
    if (penalty) *penalty = 0;
    *attack = 0;
    if (plainScore_ && answer.eraseCount > 0) DropOwedForCount();
    BeginChain();
    if (plainScore_ && answer.eraseCount == 0) {
        // No step: only the reset of a step that erased nothing.
        if (answer.endsWithReset) plainScore_->Reset();
        return chain;
    }
    if (plainScore_) {
        int32_t colourSquares = 0;
        *attack = plainScore_->CountChainSteps(answer.erases, answer.eraseCount, answer.endsWithReset != 0, &chain, &colourSquares);
        if (penalty) {
            for (uint32_t i = 0; i < answer.eraseCount; ++i) {
                const int32_t extra = static_cast<int32_t>(answer.erases[i].size) - minGroup_;
                *penalty -= 100 * extra * extra;
            }
            *penalty -= 100 * colourSquares;
        }
        return chain;
    }
    if (!penalty) penalty = &unread;
    for (uint32_t i = 0; i < answer.eraseCount;) {
        if (score_) score_->Reset();
        for (bool stepEnded = false; i < answer.eraseCount && !stepEnded; ++i) {
            ScoreErasedGroup(answer.erases[i].kind, answer.erases[i].size, penalty);
            stepEnded = answer.erases[i].endsStep != 0;
        }
        EndChainStep(&chain, attack, penalty);
    }
    if (answer.endsWithReset && score_) score_->Reset();
    return chain;
}

void GumoChainSimulateBase::NoteTrialErase(uint32_t kind, uint32_t size) {
    if (trialEraseCount_ < TriggerSearchCache::kErases) {
        trialAnswer_.erases[trialEraseCount_] = {static_cast<uint8_t>(kind), 0, static_cast<uint16_t>(size)};
        trialAnswer_.eraseCount = static_cast<uint8_t>(trialEraseCount_ + 1);
    }
    if (trialEraseCount_ <= TriggerSearchCache::kErases) ++trialEraseCount_;
}

}  // namespace Gumo::ChainSimulate

// --- The trigger search's mask board ----------------------------------------------------

namespace Gumo::ChainSimulate {
namespace {

using RowMasks::kFirstPlayRow;
using RowMasks::RowsFrom;

}  // namespace

int32_t GumoChainSimulateBase::MaskSlotOf(uint8_t kind, uint8_t flags) const {
    if (kind == kKindEmpty) return 0;
    if (IsColour(kind)) return kind;
    if (kind == kKindOjama && !(flags & kWasHard)) return kGarbageSlot;
    // Only the kinds an erase beside them leaves alone.
    if (HoldsPlace(kind) && (kind == kKindWall || kind > kKindIceItemLast)) return kHeldSlot;
    return -1;
}

bool GumoChainSimulateBase::HasFloor(const CompactCell* cells) const {
    for (int32_t column = 1; column <= columns_ - 2; ++column) {
        if (cells[GetCellIndex(column, rows_ - 1)].kind == kKindEmpty) return false;
    }
    return true;
}

bool GumoChainSimulateBase::LoadSavedMasks(int32_t highestUsedRow) {
    const int32_t playing = columns_ - 2;
    const int32_t bottom = rows_ - 2;
    if (playing < 1 || playing > kMaskColumns || rows_ > 64 || bottom < kFirstPlayRow || minGroup_ < 2) return false;
    const CompactCell* cells = savedCells_.data();
    savedMaskSettled_ = 1;
    const int32_t emptyFrom = std::max(topRow_, 0);
    const int32_t emptyTo = std::min(highestUsedRow, bottom + 1);
    for (int32_t c = 0; c < playing; ++c) {
        MaskColumn& column = savedMasks_[c];
        std::fill(std::begin(column.slots), std::end(column.slots), 0);
        for (int32_t row = 0; row <= bottom; ++row) {
            if (row == emptyFrom && emptyTo > emptyFrom) row = emptyTo;
            if (row > bottom) break;
            const int32_t index = GetCellIndex(c + 1, row);
            const CompactCell& cell = cells[index];
            if (cell.kind == kKindEmpty) continue;
            const int32_t slot = IsColour(cell.kind) ? cell.kind : MaskSlotOf(cell.kind, cell.flags);
            if (slot < 0) return false;
            column.slots[slot] |= 1ull << row;
            column.slots[kFilledSlot] |= 1ull << row;
            if (!IsColour(cell.kind)) continue;
            uint8_t links = 0;
            if (row >= kFirstPlayRow) {
                if (row < bottom && cells[index + columns_].kind == cell.kind) links |= kLinkDown;
                if (row > kFirstPlayRow && cells[index - columns_].kind == cell.kind) links |= kLinkUp;
                if (cells[index + 1].kind == cell.kind) links |= kLinkRight;
                if (cells[index - 1].kind == cell.kind) links |= kLinkLeft;
            }
            if ((cell.flags & kLinkMask) != links) return false;
        }
        const uint64_t filled = column.slots[kFilledSlot] & regionRows_;
        if ((filled & ~column.slots[kHeldSlot] & ~(filled >> 1) & aboveBottomRows_) != 0) savedMaskSettled_ = 0;
    }
    return true;
}

void GumoChainSimulateBase::SetMaskRows() {
    const int32_t bottom = rows_ - 2;
    playRows_ = RowsFrom(kFirstPlayRow, bottom);
    regionRows_ = RowsFrom(std::max(topRow_, 0), bottom);
    aboveBottomRows_ = RowsFrom(0, bottom - 1);
}

bool GumoChainSimulateBase::SettleMasks(uint64_t* fallen) {
    const int32_t playing = columns_ - 2;
    const int32_t bottom = rows_ - 2;
    bool any = false;
    bool colourMoved = false;
    for (int32_t c = 0; c < playing; ++c) {
        const uint64_t filled = masks_[c].slots[kFilledSlot] & regionRows_;
        any = any || filled != 0;
        if (RowMasks::SettleColumn(masks_[c], filled, bottom, aboveBottomRows_, &fallen[c])) colourMoved = true;
    }
    empty_ = any ? 0 : 1;
    return colourMoved;
}

bool GumoChainSimulateBase::GroupOnMasks(uint32_t size, uint64_t* erased, int32_t* low, int32_t* high) const {
    const int32_t playing = columns_ - 2;
    const int32_t bottom = rows_ - 2;
    std::fill(erased, erased + playing, 0);
    *low = playing;
    *high = -1;
    for (uint32_t i = 0; i < size; ++i) {
        const int32_t index = queue_[i];
        const int32_t column = index % columns_ - 1;
        const int32_t row = index / columns_;
        if (column < 0 || column >= playing || row > bottom) return false;
        erased[column] |= 1ull << row;
        *low = std::min(*low, column);
        *high = std::max(*high, column);
    }
    return true;
}

bool GumoChainSimulateBase::CanLetColoursFall(const uint64_t* erased, int32_t low, int32_t high) const {
    return RowMasks::CanLetColoursFall(savedMasks_, columns_ - 2, regionRows_, erased, low, high);
}

bool GumoChainSimulateBase::PredictTrialOnMasks(uint8_t kind, uint32_t size, const uint64_t* erased, int32_t low, int32_t high,
                                                uint8_t* chainOut, uint32_t* attack, int32_t* penalty, bool scoring) {
    const int32_t playing = columns_ - 2;
    const int32_t bottom = rows_ - 2;
    auto inGroup = [&](int32_t index) {
        const int32_t column = index % columns_ - 1;
        const int32_t row = index / columns_;
        return column >= 0 && column < playing && row <= bottom && (erased[column] >> row & 1u) != 0;
    };
    for (uint32_t i = 0; i < size; ++i) {
        const int32_t index = queue_[i];
        // A grown cell linked itself to its like neighbours; one of them left outside the
        // group would carry the link into whatever falls in its place: only the cells can
        // follow that. (The group's own cells are asked about before or after their erase.)
        if (savedCells_[static_cast<size_t>(index)].kind != kKindEmpty) continue;
        for (uint8_t direction : kDirections) {
            const int32_t n = Neighbour(index, direction);
            if (n >= 0 && (cells_[static_cast<size_t>(n)].flags & Opposite(direction)) && !inGroup(n)) return false;
        }
    }
    // The erase takes the group, all of the kind it grew from, and the plain garbage beside it.
    std::copy(savedMasks_, savedMasks_ + playing, masks_);
    RowMasks::EraseTrialGroup(masks_, playing, kind, erased, low, high);
    candidateCount_ = 0;
    if (scoring) BeginChain();
    const int32_t watchColumn = watchIndex_ % columns_ - 1;
    const int32_t watchRow = watchIndex_ / columns_;
    const bool watching = watchColumn >= 0 && watchColumn < playing && watchRow <= bottom;
    uint64_t fallen[kMaskColumns];
    uint64_t group[kMaskColumns];
    bool moved = SettleMasks(fallen);
    uint8_t chain = 1;
    int32_t shapePenalty = 0;
    uint32_t sent = 0;
    trialEraseCount_ = 0;
    trialAnswer_.eraseCount = 0;
    trialAnswer_.endsWithReset = 0;
    for (;;) {
        if (scoring && score_) score_->Reset();
        bool erasedAny = false;
        for (int32_t c = 0; c < playing; ++c) {
            while (fallen[c] != 0) {
                int32_t slot = 0;
                const uint32_t count =
                    RowMasks::TakeFallenGroup(masks_, playing, playRows_, c, fallen, &slot, group, &groupLow_, &groupHigh_);
                // A group of one (size 0) is always too small: the erase size is at least two.
                if (count < static_cast<uint32_t>(minGroup_)) continue;
                if (scoring) ScoreErasedGroup(static_cast<uint32_t>(slot), count, &shapePenalty);
                NoteTrialErase(static_cast<uint32_t>(slot), count);
                RowMasks::EraseFloodedGroup(masks_, playing, slot, group, groupLow_, groupHigh_);
                if (watching && watchColumn >= groupLow_ && watchColumn <= groupHigh_ && (group[watchColumn] >> watchRow & 1u)) {
                    watchErased_ = 1;
                }
                erasedAny = true;
            }
        }
        if (!erasedAny) {
            trialAnswer_.endsWithReset = 1;
            break;
        }
        if (scoring) {
            EndChainStep(&chain, &sent, &shapePenalty);
        } else if (chain < 255) {
            ++chain;
        }
        if (trialAnswer_.eraseCount > 0) trialAnswer_.erases[trialAnswer_.eraseCount - 1].endsStep = 1;
        moved = SettleMasks(fallen);
        if (!moved) break;
    }
    *chainOut = chain;
    *attack = sent;
    *penalty = shapePenalty;
    return true;
}

}  // namespace Gumo::ChainSimulate
