// The blob brain's placement search: every column and rotation of the piece is dropped into
// the chain simulator, the chain simulated, the field left behind scored, and the best
// placement of each kind stored in the candidate table.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/linked_group_score.h"

namespace Gumo::Think {
namespace {

constexpr int32_t kDeathColumnPenalty = 1000000;
constexpr int32_t kTopRowPenalty = 10000;
constexpr int32_t kSealedEntryPenalty = 5000000;
constexpr int32_t kConnectionBase = 10000000;
constexpr int32_t kLostKeyGroupPenalty = 1000000;
constexpr uint32_t kAllClearBonusAttack = 30;
constexpr uint32_t kShortChainLimit = 6;
constexpr uint32_t kAllClearSlot = 1;
constexpr uint32_t kLookaheadChainSlot = 2;
constexpr uint32_t kFirstChainSlot = 4;
// Rows of the simulator: 1 and 2 hidden, 3 the top visible row, 4 the row below it.
constexpr int32_t kTopRow = 3;
constexpr int32_t kSecondRow = 4;

constexpr uint8_t kLinkBits[4] = {kLinkDown, kLinkUp, kLinkRight, kLinkLeft};

// The cells of a row that hold anything, a bit a column (the walls' included), for fewer than
// 32 columns: the simulator's own row reads.
uint32_t FilledColumnsOfRow(const ChainSimulate::CompactCell* cells, int32_t columns, int32_t row) {
    const ChainSimulate::CompactCell* first = cells + static_cast<size_t>(row) * static_cast<size_t>(columns);
    return columns >= ChainSimulate::kWideRowCells ? ChainSimulate::WideRowFilledColumns(first, columns)
                                                   : ChainSimulate::FilledColumns(first, columns);
}

}  // namespace

bool Base::Occupied(const Cell* cells, int32_t column, int32_t row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return true;
    return cells[Index(column, row)].kind != kKindEmpty;
}

void Base::ReadDeathColumns() {
    deathColumns_ = 0;
    for (int32_t c = 0; field_ && c < columns_ && c < 32; ++c) {
        if (field_->IsDeathColumn(c)) deathColumns_ |= 1u << c;
    }
}

const Base::Cell* Base::SearchCells() const {
    return lookaheadPhase_ && !lookaheadCells_.empty() ? lookaheadCells_.data() : workCells_.data();
}

uint32_t Base::FloodGroup(const Cell* cells, int32_t start) {
    uint32_t length = 0;
    groupBuffer_[length++] = static_cast<uint16_t>(start);
    visited_[static_cast<size_t>(start)] = 1;
    for (uint32_t i = 0; i < length; ++i) {
        const int32_t index = groupBuffer_[i];
        const uint8_t links = cells[index].flags & ChainSimulate::GumoChainSimulateBase::kLinkMask;
        for (uint8_t direction : kLinkBits) {
            if (!(links & direction)) continue;
            int32_t next = index;
            if (direction == kLinkDown) next += columns_;
            else if (direction == kLinkUp) next -= columns_;
            else if (direction == kLinkRight) next += 1;
            else next -= 1;
            if (next < 0 || static_cast<size_t>(next) >= visited_.size() || visited_[static_cast<size_t>(next)]) continue;
            if (length >= groupBuffer_.size()) break;
            visited_[static_cast<size_t>(next)] = 1;
            groupBuffer_[length++] = static_cast<uint16_t>(next);
        }
    }
    return length;
}

// --- Iteration --------------------------------------------------------------------------------------

void Base::BeginSearch() {
    // The pieces were read anew for this search.
    ForgetPieceDrops();
    stepCounter_ = stepBudget_;
    lookaheadPhase_ = 0;
    searchFieldSpaceKnown_ = 0;
    KeepSearchField();
}

void Base::BeginPiece() {
    // The phase's cells and piece are new.
    ForgetPath();
    SelectPiece(lookaheadPhase_);
    column_ = 1;
    rotation_ = 0;
}

bool Base::IsStepBudgetSpent() {
    if (stepCounter_ > 0) {
        --stepCounter_;
        return false;
    }
    stepCounter_ = stepBudget_;
    return true;
}

void Base::SelectPiece(uint32_t index) {
    pieceIndex_ = index;
    pieces_[2] = pieces_[index];
    const uint32_t parts = pieces_[2].word >> 8;
    rotationCount_ = 4;
    lastColumn_ = parts <= 2 ? columns_ - 2 : columns_ - 3;
    if (IsOneColourQuad(pieces_[2])) {
        rotationCount_ = static_cast<int32_t>(std::max<uint32_t>(colourCount_, 1));
    } else if (HasFlag(kNeverRotate)) {
        rotationCount_ = 1;
    }
}

bool Base::NextRotation() {
    ++rotation_;
    if (rotation_ > rotationCount_) return true;
    const Next::Piece& piece = pieces_[2];
    const uint32_t parts = piece.word >> 8;
    if (parts == 2) {
        if (rotation_ == 4 && column_ == 1) return true;
        if (rotation_ == 2 && column_ == lastColumn_) return true;
        if ((rotation_ == 3 || rotation_ == 4) && piece.colour[0] == piece.colour[1]) return true;
    } else if (parts == 3) {
        const bool firstTwoEqual = piece.colour[0] == piece.colour[1];
        if (!firstTwoEqual) return rotation_ == 4;
        if (piece.colour[2] == piece.colour[0]) {
            if (rotation_ == 2) rotation_ = 3;
            return rotation_ == 4;
        }
        if (rotation_ == 3) rotation_ = 4;
    }
    return false;
}

bool Base::IsPathClear(const Cell* cells, int32_t targetColumn) const {
    const int32_t step = targetColumn > spawnColumn_ ? 1 : (targetColumn < spawnColumn_ ? -1 : 0);
    const bool quad = (pieces_[2].word >> 8) == 4;
    for (int32_t c = spawnColumn_;; c += step) {
        if (Occupied(cells, c, spawnRow_ - 1)) return false;
        if (Occupied(cells, c, spawnRow_)) {
            if (quad || !Occupied(cells, c - step, spawnRow_ + 1)) return false;
        }
        if (c == targetColumn || step == 0) break;
    }
    return true;
}

bool Base::IsKnownPathClear(const Cell* cells, int32_t targetColumn) {
    PathSeen& seen = pathSeen_;
    if (!seen.known || seen.column != targetColumn) seen = {targetColumn, IsPathClear(cells, targetColumn), true};
    return seen.clear;
}

uint32_t Base::CurrentCode() const {
    if (IsOneColourQuad(pieces_[2])) return PartColour(0) + 1;
    return static_cast<uint32_t>(rotation_);
}

uint32_t Base::SteppedQuadColour() const {
    const Next::Piece& source = pieces_[pieceIndex_];
    // Each code steps the piece's colour once more through the palette.
    const ColorBuf::Base* buffer = player_ && player_->GetNext() ? player_->GetNext()->GetColorBuf() : nullptr;
    uint32_t colour = source.colour[0];
    for (int32_t i = 1; i < rotation_; ++i) {
        colour = buffer ? buffer->NextPaletteColor(static_cast<uint8_t>(colourCount_), colour)
                        : colour % std::max<uint32_t>(colourCount_, 1) + 1;
    }
    return colour;
}

bool Base::PlaceCandidate(bool boardAllowed) {
    boardPlaced_ = 0;
    boardChained_ = 0;
    const Cell* cells = SearchCells();
    if (!IsKnownPathClear(cells, column_)) return false;
    if (boardAllowed && !finisher_ && ((boardFields_ >> lookaheadPhase_) & 1) != 0) return PlaceOnBoard(cells);
    return PlaceInSimulator(cells);
}

uint8_t Base::ReadPartDrops(uint32_t rotation, std::array<PartDrop, 4>* drops) const {
    const uint32_t parts = pieces_[2].word >> 8;
    const int8_t* offsets = Operate::GumoOperateBase::GetPartOffsets(rotation);
    const uint8_t* order = Operate::GumoOperateBase::GetPartOrder(rotation);
    // The one-colour quad's parts share the colour its code steps to: stepped once.
    const bool stepped = IsOneColourQuad(pieces_[pieceIndex_]) && rotation_ > 1;
    const uint32_t steppedColour = stepped ? SteppedQuadColour() : 0;
    uint8_t count = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t part = order[i] - 1u;
        if (part >= parts) continue;
        const uint32_t colour = stepped ? steppedColour : PartColour(part);
        (*drops)[count++] = {offsets[part * 2], static_cast<uint8_t>(colour), static_cast<uint8_t>(part == 0)};
    }
    return count;
}

const Base::PieceDrops* Base::KeepPieceDrops(uint32_t rotation) {
    // A piece read since the search began may be the quad whose colours step by code.
    if (pieceIndex_ >= 2 || IsOneColourQuad(pieces_[2]) || IsOneColourQuad(pieces_[pieceIndex_])) return nullptr;
    PieceDrops& drops = pieceDrops_[pieceIndex_];
    drops.count = ReadPartDrops(rotation, &drops.byRotation[rotation]);
    drops.knownRotations = static_cast<uint8_t>(drops.knownRotations | (1u << rotation));
    return &drops;
}

template <typename Drop, typename Filled>
bool Base::DropParts(Drop drop, Filled filled) {
    const uint32_t parts = pieces_[2].word >> 8;
    std::array<PartDrop, 4> read;
    const PartDrop* drops = read.data();
    uint32_t count = 0;
    if (const PieceDrops* known = KnownPieceDrops()) {
        drops = known->byRotation[static_cast<uint32_t>(rotation_ - 1) & 3].data();
        count = known->count;
    } else {
        count = ReadPartDrops(IsOneColourQuad(pieces_[2]) ? 0 : static_cast<uint32_t>(rotation_ - 1) & 3, &read);
    }
    const bool hiddenRowTurns = HasRule(kRuleHiddenRowTurns);
    for (uint32_t i = 0; i < count; ++i) {
        const PartDrop& part = drops[i];
        const int32_t column = column_ + part.columnOffset;
        if (column < 1 || column > columns_ - 2) return false;
        const int32_t row = drop(column, spawnRow_ - 1, part.colour);
        if (row < 0) return false;
        if (row < kTopRow) {
            if (parts == 4) return false;
            // A part resting in the hidden rows holds only on a shoulder towards the spawn.
            const int32_t side = column > spawnColumn_ ? column - 1 : column + 1;
            if (!filled(side, row + 1)) return false;
        }
        if (part.first) {
            if (hiddenRowTurns && row < 2) return false;
            placeX_ = column;
            placeY_ = row;
        }
    }
    return true;
}

bool Base::PlaceInSimulator(const Cell* cells) {
    simulator_->LoadCells(cells);
    pending_.active = 0;
    const Cell* live = simulator_->HeldCells();
    return DropParts([this](int32_t column, int32_t row, uint8_t kind) { return simulator_->DropKind(column, row, kind); },
                     [this, live](int32_t column, int32_t row) { return Occupied(live, column, row); });
}

bool Base::PlaceOnBoard(const Cell* cells) {
    triggerBoard_.BeginPlacement(lookaheadPhase_);
    // The cells' path would load the field into the simulator here and drop the parts there.
    pending_.field = cells;
    pending_.active = 1;
    pending_.searched = 0;
    pending_.chained = 0;
    pending_.owed = 0;
    pending_.dropCount = 0;
    bool beyondBoard = false;
    auto drop = [this, &beyondBoard](int32_t column, int32_t startRow, uint8_t kind) {
        if (!IsColour(kind)) {
            beyondBoard = true;
            return -1;
        }
        // The parts' columns lie in the playing area, and the board fits the field.
        const int32_t row = triggerBoard_.DropColourInPlay(column, startRow, kind);
        if (row >= 0) {
            pending_.drops[pending_.dropCount++] = {static_cast<int8_t>(column), static_cast<int8_t>(startRow), kind};
        }
        return row;
    };
    const bool placed = DropParts(drop, [this](int32_t column, int32_t row) { return triggerBoard_.IsFilled(column, row); });
    if (beyondBoard) return PlaceInSimulator(cells);
    if (!placed) return false;
    if (triggerBoard_.PlacementErases() && !PlayChainOnBoard()) return PlaceInSimulator(cells);
    boardPlaced_ = 1;
    ++boardPlacementCount_;
    return true;
}

bool Base::PlayChainOnBoard() {
    // Only the cells' simulation tells whether a watched cell is erased.
    if (!boardChains_ || !plainSearchField_ || simulator_->IsWatchingCell()) return false;
    if (!triggerBoard_.PlayPlacementChain(&placedChain_)) return false;
    boardChained_ = 1;
    pending_.chained = 1;
    ++boardChainCount_;
    return true;
}

bool Base::HoldsOnlyLinks(const Cell* cells) const {
    constexpr uint8_t kLinkMask = ChainSimulate::GumoChainSimulateBase::kLinkMask;
    for (int32_t row = 0; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const Cell& cell = cells[Index(column, row)];
            const uint8_t allowed = IsColour(cell.kind) ? kLinkMask : 0;
            if ((cell.flags & ~allowed) != 0) return false;
        }
    }
    return true;
}

void Base::OweSimulatorCells() {
    if (!pending_.active || pending_.owed) return;
    pending_.owed = 1;
    simulator_->OweCells(this);
}

void Base::ForgetUnowedCells() {
    if (!pending_.owed || simulator_->OwesCellsOf(this)) return;
    pending_.owed = 0;
    pending_.active = 0;
}

void Base::SyncSimulator() {
    if (!pending_.active) return;
    pending_.active = 0;
    pending_.owed = 0;
    simulator_->LoadCells(pending_.field);
    if (pending_.chained) {
        // The board still holds what the chain left: the cells and the blobs its last gravity
        // listed, as the simulation leaves them.
        triggerBoard_.StoreChainCells(simulator_->GetCells());
        uint16_t landings[TriggerBoard::kBoardCells];
        const uint32_t count = pending_.searched ? 0 : triggerBoard_.ListLastLandings(landings);
        for (uint32_t i = 0; i < count; ++i) simulator_->SetCandidate(static_cast<int32_t>(i), landings[i]);
        simulator_->SetCandidateCount(static_cast<int32_t>(count));
        return;
    }
    for (uint32_t i = 0; i < pending_.dropCount; ++i) {
        const PendingDrop& drop = pending_.drops[i];
        (void)simulator_->DropKind(drop.column, drop.row, drop.kind);
    }
    if (pending_.searched) simulator_->SetCandidateCount(0);
}

// --- Evaluation -------------------------------------------------------------------------------------

void Base::EvaluatePlacement() {
    uint32_t attack = 0;
    int32_t waste = 0;
    // Off the board the losing row of the cells the simulation leaves is read once, for its
    // check and for the score: nothing writes the cells between them.
    uint32_t losingRowFilled = 0;
    if (boardChained_) {
        // The chain's shape penalty is never read.
        chainCount_ = simulator_->CountChain(placedChain_, &attack, nullptr);
    } else if (boardPlaced_) {
        // Nothing erases; the simulation's resets are owed to the simulator's score.
        quietSimulationOwed_ = 1;
        chainCount_ = 0;
    } else {
        chainCount_ = simulator_->Simulate(0, &attack, &waste);
        losingRowFilled = LosingRowFilled(simulator_->HeldCells());
    }
    if (chainCount_ > 0 && allClearPending_) attack += kAllClearBonusAttack;
    chainAttack_ = attack;
    if (finisher_) {
        ThinkCandidate& record = evalRecords_[0];
        record.flags |= ThinkCandidate::kValid;
        record.shapeScore = (chainCount_ + placeY_ * 20) * 500;
        chainCount_ = 0;
        StoreCandidate(false);
        return;
    }
    allClear_ = 0;
    itemChainSeen_ = 0;
    if (chainCount_ > 0) {
        (void)IsDeathColumnBlocked(losingRowFilled);
        if (HasFlag(kCheckAllClear)) allClear_ = simulator_->WasAllClear();
        if (itemChainTrait_) itemChainSeen_ = simulator_->WasItemErased();
        const uint32_t record = lookaheadPhase_ ? 2 : 1;
        SetChainAttack(record, attack);
        ScoreShape(record, losingRowFilled);
        StoreCandidate(false);
        return;
    }
    if (IsDeathColumnBlocked(losingRowFilled)) {
        StoreCandidate(false);
    } else if (lookahead_ && !lookaheadPhase_) {
        BeginLookahead();
    } else {
        ScoreShape(0, losingRowFilled);
        StoreCandidate(false);
    }
    PayQuietSimulation();
}

void Base::PayQuietSimulation() {
    if (!quietSimulationOwed_) return;
    quietSimulationOwed_ = 0;
    simulator_->SimulateNothingErased();
}

bool Base::IsDeathColumnBlocked(uint32_t losingRowFilled) {
    // A placement on the board is read there; off it a row of the cells is read at once.
    bool blocked = false;
    if (boardPlaced_) {
        blocked = triggerBoard_.IsAnyFilled(PlayingDeathColumns(), losingRow_);
    } else if (ReadsRowsOfCells(losingRow_)) {
        blocked = (losingRowFilled & PlayingDeathColumns()) != 0;
    } else {
        const Cell* cells = simulator_->HeldCells();
        for (uint32_t left = PlayingDeathColumns(); left != 0; left &= left - 1) {
            if (Occupied(cells, std::countr_zero(left), losingRow_)) {
                blocked = true;
                break;
            }
        }
    }
    if (blocked) discard_ = 1;
    return blocked;
}

uint32_t Base::LosingRowFilled(const Cell* cells) const {
    return ReadsRowsOfCells(losingRow_) ? FilledColumnsOfRow(cells, columns_, losingRow_) : 0;
}

void Base::SetChainAttack(uint32_t record, uint32_t attack) {
    evalRecords_[record].flags |= ThinkCandidate::kValid;
    evalRecords_[record].attack = attack;
}

void Base::ScoreShape(uint32_t record, uint32_t losingRowFilled) {
    ThinkCandidate& rec = evalRecords_[record];
    rec.flags |= ThinkCandidate::kValid;
    rec.potential = 0;
    if (boardPlaced_) {
        boardLoaded_ = 1;
    } else {
        // The trigger search works on the simulator's cells, so the placement's field is kept
        // unless the search leaves them as they are.
        scoredHeld_ = scoresHeldCells_ && !referenceEvaluation_ && scoredCells_.size() == simulator_->GetCellCount() ? 1 : 0;
        if (!scoredHeld_) std::memcpy(scoredCells_.data(), simulator_->HeldCells(), scoredCells_.size() * sizeof(Cell));
        boardLoaded_ = LoadBoard() ? 1 : 0;
    }
    // A record its slot will not take is never read: only its trigger search is made, for what
    // it leaves behind (the key group, the simulator's score). With the board loaded the other
    // terms leave nothing a later placement reads, but what the board remembers of boards scored.
    const bool unread = boardLoaded_ && SlotKeepsItsCandidate();
    int64_t score = 0;
    if (!unread) {
        const int32_t penalty = boardPlaced_ ? BoardShapePenalty() : CellsShapePenalty(ScoredCells(), losingRowFilled);
        score = static_cast<int64_t>(ScoreConnections()) + penalty;
    }
    score += ScoreChainPotential(&rec);
    if (unread) {
        ++unscoredShapes_;
        return;
    }
    if (keyGroup_.flag) {
        const uint32_t n = CountReachableGroup(keyGroup_.column, keyGroup_.row);
        score += n > 0 ? static_cast<int64_t>(5000) * n * n : -kLostKeyGroupPenalty;
    }
    rec.shapeScore = static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN + 1, INT32_MAX));
}

int32_t Base::BoardShapePenalty() {
    // The two top rows are read a row at a time, a bit a column, where both lie in the board's
    // playing area; the row below the losing one is often the second of them.
    static_assert(kSecondRow == kTopRow + 1);
    const bool readsRowPair = kSecondRow <= rows_ - 2 && columns_ < 32;
    uint32_t topRows[2] = {0, 0};
    if (readsRowPair) triggerBoard_.ReadRowPair(kTopRow, topRows);
    int32_t penalty = 0;
    if (readsRowPair && losingRow_ + 1 == kSecondRow) {
        penalty = -kDeathColumnPenalty * std::popcount(topRows[1] & PlayingDeathColumns());
    } else {
        for (uint32_t left = PlayingDeathColumns(); left != 0; left &= left - 1) {
            if (triggerBoard_.IsFilled(std::countr_zero(left), losingRow_ + 1)) penalty -= kDeathColumnPenalty;
        }
    }
    return penalty + (readsRowPair ? KnownTopRowPenalty(topRows[0], topRows[1]) : ScannedTopRowPenalty(nullptr));
}

int32_t Base::CellsShapePenalty(const Cell* cells, uint32_t losingRowFilled) {
    // A row of the cells is read at once, a bit a column, and each row once: the losing row
    // is often one of the two top rows, and the row below it the second.
    if (ReadsRowsOfCells(losingRow_ + 1) && ReadsRowsOfCells(kSecondRow)) {
        auto filledOf = [&](int32_t row) {
            return row == losingRow_ ? losingRowFilled : FilledColumnsOfRow(cells, columns_, row);
        };
        const uint32_t top = filledOf(kTopRow);
        const uint32_t second = filledOf(kSecondRow);
        const uint32_t belowLosing = losingRow_ + 1 == kSecondRow ? second : filledOf(losingRow_ + 1);
        const int32_t filled = std::popcount(belowLosing & PlayingDeathColumns());
        return -kDeathColumnPenalty * filled + KnownTopRowPenalty(top, second);
    }
    int32_t penalty = 0;
    for (uint32_t left = PlayingDeathColumns(); left != 0; left &= left - 1) {
        if (Occupied(cells, std::countr_zero(left), losingRow_ + 1)) penalty -= kDeathColumnPenalty;
    }
    return penalty + ScannedTopRowPenalty(cells);
}

int32_t Base::ScannedTopRowPenalty(const Cell* cells) const {
    auto occupied = [&](int32_t column, int32_t row) { return IsPlacedCellFilled(cells, column, row); };
    int32_t penalty = 0;
    // A blocked top row walls off the columns behind it unless a shoulder lets pieces over.
    int32_t stop = columns_ - 2;
    for (int32_t c = 1; c <= columns_ - 2; ++c) {
        stop = c;
        if (IsDeathColumn(c)) break;
        if (occupied(c, kTopRow)) {
            penalty -= kTopRowPenalty;
            if (!occupied(c + 1, kSecondRow)) {
                penalty -= kSealedEntryPenalty;
                break;
            }
        }
    }
    for (int32_t c = stop; c <= columns_ - 2; ++c) {
        if (IsDeathColumn(c)) continue;
        if (occupied(c, kTopRow)) {
            penalty -= kTopRowPenalty;
            if (!occupied(c - 1, kSecondRow)) {
                penalty -= kSealedEntryPenalty;
                break;
            }
        }
    }
    return penalty;
}

int32_t Base::TopRowPenalty(uint32_t top, uint32_t second) const {
    // The scan over the cells above, a bit a column: from the left up to the first losing
    // column or the first blocked top cell without a shoulder on its right, then from there to
    // the right, past the losing columns, up to a blocked top cell without one on its left.
    auto upTo = [](int32_t last) { return last < 0 ? 0u : (2u << last) - 1u; };
    // Few top cells are blocked: counted one by one.
    auto charged = [](uint32_t blocked) {
        int32_t charge = 0;
        for (; blocked != 0; blocked &= blocked - 1) charge += kTopRowPenalty;
        return charge;
    };
    const int32_t last = columns_ - 2;
    const uint32_t playing = upTo(last) & ~1u;
    const uint32_t death = deathColumns_ & playing;
    const int32_t firstDeath = death != 0 ? std::countr_zero(death) : -1;
    const uint32_t before = firstDeath >= 0 ? playing & upTo(firstDeath - 1) : playing;
    int32_t penalty = 0;
    int32_t stop = firstDeath >= 0 ? firstDeath : last;
    if (const uint32_t sealed = top & ~(second >> 1) & before; sealed != 0) {
        stop = std::countr_zero(sealed);
        penalty -= charged(top & before & upTo(stop)) + kSealedEntryPenalty;
    } else {
        penalty -= charged(top & before);
    }
    const uint32_t after = playing & ~upTo(stop - 1) & ~death;
    if (const uint32_t sealed = top & ~(second << 1) & after; sealed != 0) {
        penalty -= charged(top & after & upTo(std::countr_zero(sealed))) + kSealedEntryPenalty;
    } else {
        penalty -= charged(top & after);
    }
    return penalty;
}

int32_t Base::ScoreConnections() {
    const int32_t unit = lastPotential_ < 4 ? 512 : (lastPotential_ < 6 ? 256 : 128);
    const bool potentialTerms = HasFlag(kChainPotential);
    const bool diagonal = !presetMode_ && ((potentialTerms && lastPotential_ < 6) || (!potentialTerms && blobCount_ <= 17));
    if (boardLoaded_) {
        const int64_t onBoard = kConnectionBase + triggerBoard_.ConnectionScore(templateWeights_.data(), unit, diagonal);
        return static_cast<int32_t>(std::clamp<int64_t>(onBoard, INT32_MIN + 1, INT32_MAX));
    }
    int64_t result = kConnectionBase;
    const ConnectionTerms terms{templateWeights_.data(), unit, diagonal};
    if (ScoreConnectionsOnModel(terms, &result)) return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN + 1, INT32_MAX));
    const Cell* cells = ScoredCells();
    // Most fields' links pair up: one walk over their blobs scores them.
    LinkedGroupScore linked;
    if (linked.Score(cells, columns_, rows_, terms, &result)) {
        return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN + 1, INT32_MAX));
    }
    std::fill(visited_.begin(), visited_.end(), 0);
    for (int32_t row = 1; row <= rows_ - 2; ++row) {
        for (int32_t column = 1; column <= columns_ - 2; ++column) {
            const int32_t start = Index(column, row);
            const Cell& first = cells[start];
            if (!IsColour(first.kind)) continue;
            // Every blob a group holds is one of these cells: each counts its diagonals here.
            if (diagonal) result += ScoreDiagonals(cells, column, row, unit);
            if (visited_[static_cast<size_t>(start)]) continue;
            const uint32_t n = FloodGroup(cells, start);
            // A link the cells kept to a cell no blob holds any more (or to the top row) brings
            // it into the group: it counts its diagonals there.
            for (uint32_t i = 1; diagonal && i < n; ++i) {
                const int32_t g = groupBuffer_[i];
                if (!IsColour(cells[g].kind) || g < columns_) result += ScoreDiagonals(cells, g % columns_, g / columns_, unit);
            }
            const int32_t w = templateWeights_[static_cast<size_t>(start)];
            const int32_t k = (50 - w) * 256;
            result -= static_cast<int64_t>(k >> 2) * n * n + k;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN + 1, INT32_MAX));
}

int64_t Base::ScoreDiagonals(const Cell* cells, int32_t column, int32_t row, int32_t unit) const {
    const Cell& cell = cells[Index(column, row)];
    const int32_t gain = (cell.flags & ChainSimulate::GumoChainSimulateBase::kLinkMask) ? unit / 2 : unit;
    int64_t sum = 0;
    for (int32_t depth = 1; depth <= 3; ++depth) {
        // Deeper diagonals count only while they stay inside the playable rows.
        if (row >= rows_ - 1 - depth) break;
        const Cell* below = cells + Index(column, row + depth);
        if (column - 1 >= 1 && below[-1].kind == cell.kind) sum += gain;
        if (column + 1 <= columns_ - 2 && below[1].kind == cell.kind) sum += gain;
    }
    return sum;
}

int32_t Base::ScoreChainPotential(ThinkCandidate* record) {
    record->potential = 0;
    if (!HasFlag(kChainPotential) || presetMode_) return 0;
    ChainSimulate::TriggerRecord trigger{};
    // Only a field in danger weighs the trigger's attack.
    const bool attackWeighed = danger_ > 1;
    const int32_t c = FindBestTrigger(&trigger, attackWeighed);
    const int64_t a = trigger.attack;
    const int64_t p = trigger.penalty;
    const int64_t g = trigger.groupSize;
    int64_t v = 0;
    if (attackWeighed && ((attackTarget_ != 0 && a >= attackTarget_) || lastPotential_ < c)) {
        v = (p + ((g * g + 1000) * 100 + a) * 2) * 50;
        if (trigger.empty) v += 50000;
    } else {
        v = p + 50000 + static_cast<int64_t>(c) * c * 50000;
        if (c >= 6) v += g * g * 2000;
        if (trigger.empty) v += 50000;
        if (lastPotential_ > c) v -= static_cast<int64_t>(lastPotential_ - c) * (lastPotential_ - c) * 100000;
    }
    if (c >= 4 && !(keyGroup_.flag && keyGroup_.length >= c)) {
        keyGroup_ = {1, static_cast<uint8_t>(trigger.startIndex % columns_), static_cast<uint8_t>(trigger.startIndex / columns_),
                     static_cast<uint8_t>(c)};
    }
    record->potential = static_cast<uint8_t>(c);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

bool Base::PrepareBoard() {
    const bool sameShape = simulator_->GetColumnCount() == columns_ && simulator_->GetRowCount() == rows_;
    if (!boardSimulator_ || referenceEvaluation_ || !sameShape) return false;
    const int32_t topRow = simulator_->GetFloatCheckRow();
    const int32_t minGroup = simulator_->GetMinGroup();
    if (!triggerBoard_.Fits(columns_, rows_, topRow, minGroup) && triggerBoard_.SetUp(columns_, rows_, topRow, minGroup)) {
        (void)triggerBoard_.SetWeights(templateWeights_.data());
    }
    return true;
}

bool Base::LoadBoard() { return PrepareBoard() && triggerBoard_.Load(ScoredCells()); }

void Base::KeepSearchField() {
    boardFields_ = 0;
    if (simulator_ && boardPlacements_ && PrepareBoard() && triggerBoard_.KeepField(workCells_.data(), 0)) boardFields_ = 1;
    // The look-ahead's field is a placement on this one that erased nothing: it holds no other flags.
    plainSearchField_ = boardFields_ && HoldsOnlyLinks(workCells_.data()) ? 1 : 0;
}

uint8_t Base::FindBestTrigger(ChainSimulate::TriggerRecord* trigger, bool attackWanted) {
    // The simulator's cells are left as its own search would leave them.
    // Off the board the simulator holds the scored cells still: only a simulator of another
    // size needs them copied back.
    if (boardPlaced_) pending_.searched = 1;
    else if (scoredCells_.size() == simulator_->GetCellCount()) simulator_->SetCandidateCount(0);
    else simulator_->LoadCells(scoredCells_.data());
    TriggerBoard::Answer& answer = boardTrigger_;
    if (boardLoaded_ && triggerBoard_.FindBestTrigger(&answer)) {
        ++boardSearches_;
        // A count that starts its chain and resets the score's step before anything else
        // leaves nothing of the resets before it.
        if (answer.chain >= 1 && (answer.eraseCount > 0 || answer.endsWithReset)) quietSimulationOwed_ = 0;
        PayQuietSimulation();
        if (attackWanted) simulator_->AnswerTrigger(answer, trigger);
        else simulator_->AnswerTriggerUncounted(answer, trigger);
        // The score is left as the simulator's own search would leave it.
        if (const TriggerBoard::Answer* last = triggerBoard_.LastCounted()) simulator_->LeaveTriggerUncounted(*last);
        return trigger->chain;
    }
    PayQuietSimulation();
    SyncSimulator();
    ++simulatorSearches_;
    return simulator_->FindBestTriggerHere(trigger);
}

uint32_t Base::CountReachableGroup(int32_t column, int32_t row) {
    if (boardPlaced_) return triggerBoard_.ReachableGroupSize(column, row);
    const Cell* cells = ScoredCells();
    if (column < 1 || column > columns_ - 2 || row < 1 || row > rows_ - 2) return 0;
    const int32_t start = Index(column, row);
    if (!IsColour(cells[start].kind)) return 0;
    std::fill(visited_.begin(), visited_.end(), 0);
    const uint32_t n = FloodGroup(cells, start);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t c = groupBuffer_[i] % columns_;
        const int32_t r = groupBuffer_[i] / columns_;
        if (!Occupied(cells, c, r - 1)) return n;
        const bool left = Occupied(cells, c - 1, r);
        const bool right = Occupied(cells, c + 1, r);
        if (left && right) continue;
        if (r + 3 <= rows_ - 2) {
            const bool leftHolds = left || !Occupied(cells, c - 1, r + 3);
            const bool rightHolds = right || !Occupied(cells, c + 1, r + 3);
            if (leftHolds && rightHolds) continue;
        }
        return n;
    }
    return 0;
}

bool Base::IsChainTooBig() const {
    if (!presetMode_) return params_.bigChainLimit != 0 && evalRecords_[1].attack >= params_.bigChainLimit;
    return holdBack_ && chainCount_ >= holdBackLevel_ + params_.presetMinChain;
}

uint32_t Base::CandidateSlot(uint32_t* record) const {
    const uint32_t chains = static_cast<uint32_t>(chainCount_);
    if (chains == 0) {
        *record = 0;
        return 0;
    }
    const bool shortAllClear = chains < kShortChainLimit && allClear_;
    if (lookaheadPhase_) {
        *record = 2;
        return shortAllClear ? kAllClearSlot : kLookaheadChainSlot;
    }
    *record = 1;
    if (itemChainTrait_ && itemChainSeen_) return kAllClearSlot;
    return shortAllClear ? kAllClearSlot : std::min(chains + 3, kLastCandidate);
}

bool Base::SlotKeepsItsCandidate() const {
    if (discard_) return true;
    // The first slot's compare reads the shape's score; a chain's slot compares the attacks first.
    if (chainCount_ == 0) return false;
    uint32_t record = 0;
    const ThinkCandidate& stored = candidates_[CandidateSlot(&record)];
    return !stored.IsEmpty() && stored.IsValid() && evalRecords_[record].attack < stored.attack;
}

void Base::StoreCandidate(bool force) {
    if (discard_) {
        discard_ = 0;
        return;
    }
    uint32_t code = 0;
    uint16_t cell = 0;
    if (lookaheadPhase_) {
        code = static_cast<uint32_t>(savedCode_);
        cell = static_cast<uint16_t>(Index(savedPlaceX_, savedPlaceY_));
    } else {
        code = CurrentCode();
        cell = static_cast<uint16_t>(Index(placeX_, placeY_));
    }
    uint32_t kind = 0;
    uint32_t slot = CandidateSlot(&kind);
    if (chainCount_ == 0) {
        if (danger_ == 0 && HasFlag(kScoreNoise)) {
            evalRecords_[0].shapeScore -= static_cast<int32_t>(Random(params_.noiseRange) * 100);
        }
    } else if (!lookaheadPhase_) {
        if (HasFlag(kDiscardChains) || IsChainTooBig()) discard_ = 1;
    }
    if (force) {
        discard_ = 0;
        slot = kAllClearSlot;
    }
    ThinkCandidate& stored = candidates_[slot];
    const ThinkCandidate& work = evalRecords_[kind];
    bool replace = stored.IsEmpty() || !stored.IsValid();
    if (!replace) {
        if (slot == 0) {
            replace = work.shapeScore > stored.shapeScore || (work.shapeScore == stored.shapeScore && (Random(0) & 1));
        } else if (work.attack != stored.attack) {
            replace = work.attack > stored.attack;
        } else {
            replace = work.shapeScore < stored.shapeScore || (work.shapeScore == stored.shapeScore && (Random(0) & 1));
        }
    }
    if (replace) FillCandidate(&stored, work, code, cell);
}

void Base::FillCandidate(ThinkCandidate* slot, const ThinkCandidate& work, uint32_t code, uint16_t cell) {
    slot->shapeScore = work.shapeScore;
    slot->attack = work.attack;
    slot->flags = 0;
    slot->SetRotationCode(code);
    if (!discard_) slot->flags |= ThinkCandidate::kValid;
    if (allClear_) slot->flags |= ThinkCandidate::kAllClear;
    slot->cell = cell;
    slot->chains = static_cast<uint8_t>(chainCount_);
    slot->potential = work.potential;
}

// --- Template ---------------------------------------------------------------------------------------

bool Base::FindTemplatePlacement() {
    if (!HasFlag(kTemplateMarked) || lookaheadPhase_ || presetMode_ || danger_ >= 2) return false;
    const Cell* cells = workCells_.data();
    auto marked = [&](int32_t c, int32_t r) { return templateMarks_[static_cast<size_t>(Index(c, r))] != 0; };
    auto wanted = [&](int32_t c, int32_t r) { return marked(c, r) && !Occupied(cells, c, r); };
    bool topMarked = false;
    for (int32_t c = 1; c <= columns_ - 2; ++c) topMarked = topMarked || marked(c, kTopRow);
    if (!topMarked) {
        for (int32_t r = rows_ - 2; r >= kTopRow; --r) {
            for (int32_t c = 1; c <= columns_ - 2; ++c) {
                if (wanted(c, r)) {
                    column_ = c;
                    return true;
                }
            }
        }
        return false;
    }
    for (int32_t c = 1; c <= spawnColumn_; ++c) {
        if (!IsPathClear(cells, c)) continue;
        for (int32_t r = kTopRow; r <= rows_ - 2; ++r) {
            if (wanted(c, r)) {
                column_ = c;
                return true;
            }
        }
    }
    const bool bigPiece = (pieces_[2].word >> 8) >= 3;
    const bool rightwards = !marked(columns_ - 2, kTopRow);
    const int32_t first = rightwards ? spawnColumn_ + 1 : columns_ - 2;
    const int32_t last = rightwards ? columns_ - 2 : spawnColumn_ + 1;
    const int32_t step = rightwards ? 1 : -1;
    for (int32_t c = first; rightwards ? c <= last : c >= last; c += step) {
        if (IsDeathColumn(c)) continue;
        if (IsDeathColumn(c - 1) && Occupied(cells, c - 1, bigPiece ? kSecondRow : kTopRow)) continue;
        for (int32_t r = kTopRow; r <= rows_ - 2; ++r) {
            if (wanted(c, r)) {
                column_ = bigPiece ? c - 1 : c;
                return true;
            }
        }
    }
    return false;
}

bool Base::TryTemplatePlacement() {
    if (!FindTemplatePlacement()) return false;
    keyGroup_ = {};
    rotation_ = 1;
    if (!PlaceCandidate(false)) {
        rotation_ = 0;
        column_ = std::max(column_, 1);
        return false;
    }
    uint32_t attack = 0;
    int32_t waste = 0;
    chainCount_ = simulator_->Simulate(0, &attack, &waste);
    ThinkCandidate& slot = candidates_[0];
    slot.Clear();
    slot.shapeScore = static_cast<int32_t>(attack + (allClearPending_ && chainCount_ > 0 ? kAllClearBonusAttack : 0));
    slot.attack = 0;
    slot.flags = ThinkCandidate::kValid | ThinkCandidate::kUrgent;
    slot.SetRotationCode(CurrentCode());
    slot.cell = static_cast<uint16_t>(Index(placeX_, placeY_));
    slot.chains = static_cast<uint8_t>(chainCount_);
    slot.potential = 0;
    return true;
}

// --- Look-ahead -------------------------------------------------------------------------------------

void Base::BeginLookahead() {
    savedColumn_ = column_;
    savedPlaceX_ = placeX_;
    savedPlaceY_ = placeY_;
    savedRotation_ = rotation_;
    savedCode_ = static_cast<int32_t>(CurrentCode());
    if (!searchFieldSpaceKnown_) KeepSearchFieldSpace();
    lookaheadPhase_ = 1;
    SyncSimulator();
    std::memcpy(lookaheadCells_.data(), simulator_->HeldCells(), lookaheadCells_.size() * sizeof(Cell));
    // The second piece's placements start from the first's, which the board holds when placed there.
    boardFields_ &= 1;
    if (boardPlaced_) {
        triggerBoard_.KeepPlaced(1);
        boardFields_ |= 2;
    }
    BeginPiece();
}

void Base::EndLookahead() {
    lookaheadPhase_ = 0;
    // The search field's room again, as counted at the search's first look-ahead.
    if (searchFieldSpaceKnown_) {
        blobCount_ = searchFieldSpace_.blobs;
        emptyCells_ = searchFieldSpace_.empty;
        deathColumnRoom_ = searchFieldSpace_.deathColumnRoom;
    } else {
        CountColumnSpace();
    }
    SelectPiece(0);
    ForgetPath();
    column_ = savedColumn_;
    rotation_ = savedRotation_;
}

void Base::CountColumnSpace() {
    const Cell* cells = SearchCells();
    blobCount_ = 0;
    emptyCells_ = 0;
    deathColumnRoom_ = static_cast<uint16_t>(rows_);
    for (int32_t c = 1; c <= columns_ - 2; ++c) {
        uint16_t empty = 0;
        for (int32_t r = kTopRow; r <= rows_ - 2; ++r) {
            const uint8_t kind = cells[Index(c, r)].kind;
            if (IsColour(kind)) ++blobCount_;
            if (kind == kKindEmpty) ++empty;
        }
        emptyCells_ = static_cast<uint16_t>(emptyCells_ + empty);
        if (IsDeathColumn(c)) deathColumnRoom_ = std::min(deathColumnRoom_, empty);
    }
}

void Base::KeepSearchFieldSpace() {
    // Counted on the search field, the counts the search reads until its end left as they are.
    const uint16_t blobs = blobCount_;
    const uint16_t empty = emptyCells_;
    const uint16_t room = deathColumnRoom_;
    CountColumnSpace();
    searchFieldSpace_ = {blobCount_, emptyCells_, deathColumnRoom_};
    searchFieldSpaceKnown_ = 1;
    blobCount_ = blobs;
    emptyCells_ = empty;
    deathColumnRoom_ = room;
}

uint32_t Base::GetPlayableCellCount() const { return static_cast<uint32_t>((rows_ - 4) * (columns_ - 2)); }

}  // namespace Gumo::Think
