#include "src/game/think/klogumo_think_base.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <typeinfo>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/game/think/linked_group_planes.h"

namespace KloGumo::Think {
namespace {

// Rows of the mixed grid that hold nothing playable: two hidden rows, the top row, the
// floor and the row a death column loses at.
constexpr int32_t kMixedUnplayableRows = 5;

// The row crushed objects are dropped from in the search field, as the planned piece's parts.
constexpr int32_t kCrushedDropRow = 2;

// A connection score's key: the weights' number on the board in the low word, the unit above
// it and the diagonal flag in the top bit, so that different terms never share a key.
constexpr int32_t kUnitKeyShift = 40;
constexpr int32_t kDiagonalKeyShift = 63;
constexpr int32_t kMaxKeyedUnit = 1 << (kDiagonalKeyShift - kUnitKeyShift);

}  // namespace

Base::Base(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params, uint32_t seed)
    : Gumo::Think::Base(player, params, seed) {
    params_.chainCap = kChainCap;
    comType_ = 0;
    itemChainTrait_ = 0;
    blobVsKlotan_ = 0;
    wideTargetCorrection_ = 0;
    // The fixed table marks no cell, so no template placement is ever searched for.
    defaultTemplateOnly_ = 1;
    params_.flags &= static_cast<uint16_t>(~kTemplateMarked);
    BuildTemplate();
    // The mixed field loses one row lower than the blob field: anything in a losing column's
    // rows down to this one ends the game.
    losingRow_ = Field::KloGumoFieldBase::kDeathRows;
    mixedSimulator_ = dynamic_cast<ChainSimulate::KloGumoChainSimulate*>(simulator_);
    // The mixed simulator itself puts its cells back after every search of this brain's (which
    // reads only the best trigger); one of another class may leave them as its last trial did.
    scoresHeldCells_ = mixedSimulator_ != nullptr && typeid(*mixedSimulator_) == typeid(ChainSimulate::KloGumoChainSimulate) ? 1 : 0;
}

bool Base::ScoreConnectionsOnModel(const Gumo::Think::ConnectionTerms& terms, int64_t* sum) {
    // Only ahead of the trigger search of the same cells, which then finds the board loaded.
    if (!mixedSimulator_ || referenceEvaluation_ || presetMode_ || !HasFlag(kChainPotential)) return false;
    if (mixedSimulator_->GetColumnCount() != columns_ || mixedSimulator_->GetRowCount() != rows_) return false;
    const ChainSimulate::MixedTriggerBoard* board = LoadScoredCells();
    if (!board) return false;
    // The board remembers the score of a board it held lately under the terms' key. The
    // weights are the brain's template, built once for the field's shape and never changed:
    // their number is asked for once. Brains of equal templates share their scores.
    if (terms.weights != keyedWeights_) {
        weightsId_ = board->WeightsId(terms.weights, static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
        keyedWeights_ = terms.weights;
    }
    const bool keyed = terms.unit >= 0 && terms.unit < kMaxKeyedUnit;
    const uint64_t key = weightsId_ | static_cast<uint64_t>(terms.unit) << kUnitKeyShift |
                         static_cast<uint64_t>(terms.diagonal) << kDiagonalKeyShift;
    int64_t counted = 0;
    if (keyed && board->RememberedScore(key, &counted)) {
        *sum += counted;
        return true;
    }
    Gumo::Think::LinkedGroupPlanes planes;
    if (!planes.ScoreLikeLinked(board->LoadedColumns(), board->PlayingColumns(), rows_, terms, &counted)) return false;
    if (keyed) board->KeepScore(key, counted);
    *sum += counted;
    return true;
}

const ChainSimulate::MixedTriggerBoard* Base::LoadScoredCells() {
    // Off the board the scored cells were copied from the simulator's just before they are
    // scored: read from the simulator's own, its search of them needs no compare of them.
    const Cell* cells = boardPlaced_ ? scoredCells_.data() : mixedSimulator_->GetCells();
    assert(std::memcmp(cells, ScoredCells(), scoredCells_.size() * sizeof(Cell)) == 0);
    ChainSimulate::MixedTriggerBoard::PlacedCells parts;
    // A chain's field goes to a board of its own: the placements' board keeps the last
    // placement for the next one to be moved from.
    if (!FindPlacedCells(cells, &parts)) return mixedSimulator_->LoadBoardAheadAside(cells);
    const BoardPlacement& last = boardPlacement_;
    const bool sameBase = last.valid && last.base == SearchCells() && last.baseWrites == searchCellsWrites_;
    const ChainSimulate::MixedTriggerBoard* board = sameBase
                                                        ? mixedSimulator_->LoadBoardAheadPlaced(cells, last.token, last.parts, parts)
                                                        : mixedSimulator_->LoadBoardAhead(cells);
    boardPlacement_ = {SearchCells(), searchCellsWrites_, parts, mixedSimulator_->KeptBoardToken(), true};
    return board;
}

bool Base::FindPlacedCells(const Cell* cells, ChainSimulate::MixedTriggerBoard::PlacedCells* parts) const {
    // The simulator holds the search cells and the parts dropped on them, each landed colour in
    // the play rows listed once; a chain or a part left unlisted changed cells elsewhere.
    if (boardPlaced_ || boardChained_ || chainCount_ != 0) return false;
    const int32_t count = static_cast<int32_t>(pieces_[2].word >> 8);
    if (count > ChainSimulate::MixedTriggerBoard::kMaxPlacedCells || mixedSimulator_->GetCandidateCount() != count) return false;
    parts->count = count;
    for (int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint16_t>(mixedSimulator_->GetCandidate(i));
        parts->index[i] = index;
        parts->kind[i] = cells[index].kind;
    }
    return true;
}

void Base::SelectPiece(uint32_t index) {
    ++searchCellsWrites_;
    Gumo::Think::Base::SelectPiece(index);
}

void Base::BeginThink(uint32_t mode) {
    ++searchCellsWrites_;
    if (state_ != kIdle) return;
    // The mixed computer resets this brain at every change of piece kind, which may drop a
    // search in its look-ahead; the new search measures its room on the field, not on the
    // dropped look-ahead's cells.
    lookaheadPhase_ = 0;
    Gumo::Think::Base::BeginThink(mode);
    presetMode_ = 0;
    partnerFlag_ = 0;
    allClearPending_ = 0;
    spawnRow_ = kSpawnRow;
    // A four-block piece next in the queue is not a blob piece the look-ahead could drop.
    const uint32_t nextShape = pieces_[1].word & 0xFu;
    if (lookahead_ && Operate::IsBlockShapeCode(nextShape)) {
        lookahead_ = 0;
        stepBudget_ = 1;
    }
}

// Blobs and garbage a sinking block crushed after the last landing are off the grid until the
// next piece lands; then they fall back onto their columns, the last crushed first. A piece
// planned without them may be the one that tops its column out.
void Base::AddPendingObjects() {
    const auto* field = dynamic_cast<const Field::KloGumoFieldBase*>(field_);
    if (field == nullptr) return;
    for (int32_t i = field->GetCrushedCount() - 1; i >= 0; --i) {
        const Field::KloGumoFieldBase::CrushRecord& record = field->GetCrushed(i);
        (void)simulator_->DropKind(record.column, kCrushedDropRow, static_cast<uint8_t>(record.kind));
    }
}

// The blob brain judges its room by the empty cells of the whole field, which suits a field
// that fills evenly. The mixed field is lost through its losing columns alone, while its
// outer columns may stay empty, so the room is taken from the most crowded losing column.
void Base::AssessDanger() {
    const uint16_t room = MeasureLosingColumnRoom();
    deathColumnRoom_ = room;
    emptyCells_ = static_cast<uint16_t>(room * std::max(columns_ - 2, 1));
    Gumo::Think::Base::AssessDanger();
}

uint16_t Base::MeasureLosingColumnRoom() const {
    const Cell* cells = SearchCells();
    int32_t room = std::max(rows_ - 2 - losingRow_, 0);
    if (cells == nullptr) return static_cast<uint16_t>(room);
    for (int32_t c = 1; c <= columns_ - 2; ++c) {
        if (!IsDeathColumn(c)) continue;
        int32_t empty = 0;
        for (int32_t r = losingRow_ + 1; r <= rows_ - 2; ++r) {
            if (cells[Index(c, r)].kind == Gumo::kKindEmpty) ++empty;
        }
        room = std::min(room, empty);
    }
    return static_cast<uint16_t>(room);
}

bool Base::AreOpponentsNearDefeat() const {
    if (HasRule(kRuleAnswerGarbage)) return false;
    return AreMixedOpponentsNearDefeat(player_);
}

bool AreMixedOpponentsNearDefeat(const Gumo::Player::GumoPlayerBase* player) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !player) return false;
    bool any = false;
    for (uint32_t i = 0; i < manager->GetPlayerCount(); ++i) {
        Gumo::Player::GumoPlayerBase* other = manager->GetPlayer(i, 0);
        if (!other || other == player || other->IsFieldOver() || other->GetTeamIndex() == player->GetTeamIndex()) continue;
        const Gumo::Field::GumoFieldBase* field = other->GetField();
        if (!field) return false;
        const uint32_t columns = field->GetColumnCount();
        const uint32_t width = columns > 2 ? columns - 2 : 1;
        const uint32_t rowsDue = (other->GetOjamaTotal() + width - 1) / width;
        bool buried = false;
        if (rowsDue > 2) {
            const int32_t rows = static_cast<int32_t>(field->GetRowCount());
            for (uint32_t c = 1; c + 1 < columns; ++c) {
                if (!field->IsDeathColumn(static_cast<int32_t>(c))) continue;
                const int32_t free = rows - kMixedUnplayableRows - field->GetColumnBlobCount(c);
                if (free <= static_cast<int32_t>(rowsDue)) buried = true;
            }
        }
        if (!buried) return false;
        any = true;
    }
    return any;
}

uint32_t Base::GetPlayableCellCount() const {
    return static_cast<uint32_t>((rows_ - kMixedUnplayableRows) * (columns_ - 2));
}

}  // namespace KloGumo::Think
