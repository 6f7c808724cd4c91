// The four-block brain's placement search: drops, slides under overhangs, spin slots, and
// the one evaluation that scores the playfield a placement leaves.
#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/think/klotan_think_classic.h"

namespace Klotan::Think {
namespace {

constexpr int32_t kSearchBaseScore = 100000;
constexpr int32_t kHoleCost = KlotanBaseSums::kHoleCost;
constexpr int32_t kDeepHoleCost = KlotanBaseSums::kDeepHoleCost;
constexpr int32_t kMatchingWallCost = 30;
constexpr int32_t kUnevenClearCost = 200;
constexpr int32_t kMissedLinesCost = 50;
constexpr int32_t kSearchPieceI = 6;
constexpr int32_t kPieceT = 4;
constexpr uint8_t kSearchFourLinesOnly = 2;
constexpr uint8_t kComTypeLineTarget = 0;
constexpr int32_t kDangerRows = 4;

// Turns a piece resting on a spin slot through the pattern's steps.
void TurnThroughPattern(KlotanPiece* piece, const KlotanSpinPattern& pattern) {
    for (uint8_t step : pattern.steps) {
        if (step == 1) (void)piece->Rotate(1);
        if (step == 2) (void)piece->Rotate(-1);
    }
}

// Whether the turned piece ends where the pattern says for the slot's target.
bool EndsAsPatternSays(const KlotanPiece& piece, const int32_t target[2], const KlotanSpinPattern& pattern) {
    return piece.GetColumn() == target[0] + pattern.endX - pattern.anchorX &&
           piece.GetRow() == target[1] + pattern.anchorY - pattern.endY;
}

}  // namespace

void Classic::LoadReachField(const KlotanPlayfield& playfield) const {
    reachSource_ = &playfield;
    reachChanges_ = playfield.GetCellChangeCount();
    reachLoaded_ = true;
    // A playfield with the cells the copy was made from (another object, or cells changed
    // and changed back) needs no new copy: the answers found on it still hold.
    if (reachHeld_ && HoldsReachCells(playfield)) return;
    reachHeld_ = true;
    // The playfield most often holds the search base's cells by now (the piece locked where
    // the plan put it into the work playfield): the copy takes the base's masks.
    if (BaseHoldsCells(playfield)) reachField_.CopyFrom(base_);
    else reachField_.Load(playfield);
    KeepReachCells(playfield);
    reachField_.BlockedColumnTops(reachColumnTops_);
    reachUsedRow_ = reachField_.HighestUsedRow();
    ++reachStamp_;
    // The reach answers read only the rows that a piece steered along the row under the top
    // covers: they hold while those rows are as they were (most cells change far below them).
    const int32_t first = top_ - 1 + reachRowLow_;
    const int32_t last = top_ - 1 + reachRowHigh_;
    bool sameRows = reachRowsHeld_ && last - first < kReachRows;
    for (int32_t k = 0; k < kReachRows; ++k) {
        const int32_t r = first + k;
        const uint32_t blocked = r >= 0 && r <= last && r < reachField_.Height() ? reachField_.BlockedRow(r) : 0u;
        sameRows = sameRows && reachRows_[k] == blocked;
        reachRows_[k] = blocked;
    }
    reachRowsHeld_ = true;
    if (!sameRows) ++reachAnswerStamp_;
}

void Classic::KeepReachCells(const KlotanPlayfield& playfield) const {
    reachCellsHeld_ = playfield.GetWidth() == reachField_.Width() && playfield.GetHeight() == reachField_.Height();
    if (!reachCellsHeld_) return;
    const auto height = static_cast<size_t>(playfield.GetHeight());
    int32_t* const* cells = playfield.GetCells();
    for (int32_t c = 0; c < playfield.GetWidth(); ++c) {
        std::copy(cells[c], cells[c] + height, reachCells_.begin() + static_cast<std::ptrdiff_t>(c * height));
    }
}

bool Classic::HoldsReachCells(const KlotanPlayfield& playfield) const {
    // SameCells(playfield, reachField_), on the copy's cells as the playfield keeps them.
    if (!reachCellsHeld_) return SameCells(playfield, reachField_);
    if (playfield.GetWidth() != reachField_.Width() || playfield.GetHeight() != reachField_.Height()) return false;
    const int32_t rows = std::max(playfield.GetHighestUsedRow(), reachUsedRow_) + 1;
    const auto height = static_cast<size_t>(playfield.GetHeight());
    int32_t* const* cells = playfield.GetCells();
    for (int32_t c = 0; c < playfield.GetWidth(); ++c) {
        if (!std::equal(cells[c], cells[c] + rows, reachCells_.begin() + static_cast<std::ptrdiff_t>(c * height))) return false;
    }
    return true;
}

bool Classic::BaseHoldsCells(const KlotanPlayfield& playfield) const {
    if (!baseLoaded_ || work_->GetCellChangeCount() != baseChanges_) return false;
    if (!(base_.GetClearRules() == reachField_.GetClearRules()) || base_.Width() != reachField_.Width() ||
        base_.Height() != reachField_.Height()) {
        return false;
    }
    const KlotanPlayfield& work = *work_;
    if (playfield.GetWidth() != work.GetWidth() || playfield.GetHeight() != work.GetHeight()) return false;
    int32_t* const* cells = playfield.GetCells();
    int32_t* const* workCells = work.GetCells();
    if (!cells || !workCells) return false;
    const int32_t rows = std::max(playfield.GetHighestUsedRow(), work.GetHighestUsedRow()) + 1;
    for (int32_t c = 0; c < playfield.GetWidth(); ++c) {
        if (!std::equal(cells[c], cells[c] + rows, workCells[c])) return false;
    }
    return true;
}

bool Classic::CanReach(const KlotanPlayfield& playfield, int32_t type, int32_t column, int32_t rotation) const {
    const KlotanShapeOffsets* shape = shapes_.Get(type, rotation);
    if (shape == nullptr || shape->count == 0) return true;
    SyncReachField(playfield);
    if (column < 0 || column >= KlotanSearchField::kMaxWidth) return ReachesColumn(*shape, column);
    // Asked for every placement the search tries: kept by shape and column while the copy holds.
    const auto entry = static_cast<size_t>(shapes_.IndexOf(*shape) * KlotanSearchField::kMaxWidth + column);
    if (reachStamps_[entry] != reachAnswerStamp_) {
        reachable_[entry] = ReachesColumn(*shape, column);
        reachStamps_[entry] = reachAnswerStamp_;
    }
    return reachable_[entry];
}

bool Classic::ReachesColumn(const KlotanShapeOffsets& shape, int32_t column) const {
    const int32_t row = top_ - 1;
    if (reachField_.Collides(shape, column, row)) return false;
    // The row the piece is steered along must be free from the middle column to the piece.
    const int32_t middle = width_ / 2;
    const int32_t from = column > middle ? middle : std::max(column + shape.left, 0);
    const int32_t to = column > middle ? column + shape.right : middle;
    if (to < from) return true;
    const uint64_t span = ((uint64_t{2} << to) - 1) & ~((uint64_t{1} << from) - 1);
    return (reachField_.BlockedRow(row) & span) == 0;
}

bool Classic::FindQuadOnce(const KlotanPlayfield& live) {
    // The test reads only the reach test's copy of the playfield, whose stamp moves on with
    // every new copy.
    SyncReachField(live);
    const uint16_t slides = level_.flags & kSlides;
    if (quadKnown_ && quadStamp_ == reachStamp_ && quadSlides_ == slides) {
        if (quadLinesSet_) lastLines_ = quadLines_;
        return quadAnswer_;
    }
    constexpr int32_t kUnset = -0x7FFFFFFF;
    const int32_t lines = lastLines_;
    lastLines_ = kUnset;
    const bool quad = FindQuad(live);
    quadLinesSet_ = lastLines_ != kUnset;
    if (!quadLinesSet_) lastLines_ = lines;
    quadLines_ = lastLines_;
    quadStamp_ = reachStamp_;
    quadSlides_ = slides;
    quadAnswer_ = quad;
    quadKnown_ = true;
    return quad;
}

bool Classic::FindQuad(const KlotanPlayfield& live) {
    constexpr int32_t kStanding = 1;
    constexpr int32_t kQuadLines = 4;
    const KlotanShapeOffsets* shape = shapes_.Get(kSearchPieceI, kStanding);
    if (shape == nullptr || shape->count == 0) return false;
    // A row the piece lies in held an empty cell: the playfield's full rows stay full, and
    // only the piece's rows can join them.
    SyncReachField(live);
    int32_t fullRows = 0;
    for (int32_t r = reachUsedRow_; r >= 0; --r) fullRows += reachField_.IsRowFullWith(r, 0, kCellEmpty) ? 1 : 0;
    // The placement is tried as scored: one above the top scores nothing and keeps the count.
    bool quad = false;
    const auto tryAt = [&](int32_t column, int32_t row) {
        const int32_t lowest = row + shape->lowest;
        if (lowest > top_) return;
        lastLines_ = fullRows;
        for (int32_t k = 0; k <= shape->highest - shape->lowest; ++k) {
            const uint32_t added = shape->rowMasks[k] << (column + shape->left);
            lastLines_ += reachField_.IsRowFullWith(lowest + k, added, kSearchPieceI) ? 1 : 0;
        }
        quad = quad || lastLines_ == kQuadLines;
    };
    // The reach test's copy holds the live playfield, which the work playfield copies; each
    // column's landing row is found once.
    constexpr int32_t kUnknown = -0x7FFFFFFF;
    int32_t landings[KlotanSearchField::kMaxWidth];
    std::fill(landings, landings + width_, kUnknown);
    const auto reachLanding = [&](int32_t column) {
        int32_t& landing = landings[column];
        if (landing == kUnknown) landing = DropLandingRowOn(reachField_, reachColumnTops_, reachUsedRow_, *shape, column);
        return landing;
    };
    for (int32_t c = 0; c < width_ && !quad; ++c) {
        if (!CanReach(live, kSearchPieceI, c, kStanding)) continue;
        const int32_t landing = reachLanding(c);
        tryAt(c, landing);
        if (!(level_.flags & kSlides)) continue;
        const auto blocksSlide = [&](int32_t c2) { return !reachField_.RestsAt(*shape, c2, landing); };
        // Both ways start at the drop column, where the piece's own drop is no slide. A drop
        // that locks below the top rests where it locks.
        const bool belowTop = landing < top_;
        if (!belowTop && blocksSlide(c)) continue;
        for (int32_t direction : {-1, 1}) {
            for (int32_t c2 = c + direction; c2 >= 0 && c2 < width_; c2 += direction) {
                // A straight drop that locks at the row below the top rests there; one that
                // locks lower falls through the row and the one under it.
                const int32_t dropped = reachLanding(c2);
                if (belowTop && dropped <= landing) {
                    if (dropped < landing) break;
                    continue;
                }
                if (blocksSlide(c2)) break;
                if (dropped == landing) continue;
                tryAt(c2, landing);
            }
        }
    }
    return quad;
}

void Classic::EvaluateColumn(int32_t column, KlotanCandidate* record) {
    const uint32_t reachable = owedReachTaken_ ? owedStep_.reach : ReachableRotations(pieceType_, column);
    owedReachTaken_ = false;
    if (planRecord_.valid && planRecord_.pass < 2 && column >= 0 && column < KlotanSearchField::kMaxWidth) {
        planRecord_.reach[planRecord_.pass][column] = reachable;
    }
    for (uint32_t m = reachable; m != 0; m &= m - 1) {
        EvaluateReachedPlacement(pieceType_, column, std::countr_zero(m), record);
    }
}

uint32_t Classic::ReachableRotations(int32_t type, int32_t column) const {
    const KlotanPlayfield* live = LivePlayfield();
    const KlotanPlayfield& playfield = live ? *live : *work_;
    const bool kept = IsKeptReach(type, column);
    // Asked for every column of every pass and again by the kept plans' checks: kept by
    // type and column while the reach test's copy holds.
    if (kept) SyncReachField(playfield);
    return RotationsReaching(playfield, type, column, kept);
}

bool Classic::SameReach(int32_t type, const uint32_t* reach) const {
    // The reach test's copy is brought up to date once for all the columns.
    const KlotanPlayfield* live = LivePlayfield();
    const KlotanPlayfield& playfield = live ? *live : *work_;
    if (width_ > 0 && IsKeptReach(type, 0)) SyncReachField(playfield);
    for (int32_t c = 0; c < width_; ++c) {
        if (RotationsReaching(playfield, type, c, IsKeptReach(type, c)) != reach[c]) return false;
    }
    return true;
}

uint32_t Classic::TryRotationsReaching(const KlotanPlayfield& playfield, int32_t type, int32_t column,
                                       bool kept) const {
    uint32_t reachable = 0;
    const int32_t count = RotationCount(type);
    for (int32_t rotation = 0; rotation < count; ++rotation) {
        if (CanReach(playfield, type, column, rotation)) reachable |= 1u << rotation;
    }
    if (kept) {
        reachableRotations_[KeptRotationsEntry(type, column)] = reachable;
        rotationStamps_[KeptRotationsEntry(type, column)] = reachAnswerStamp_;
    }
    return reachable;
}

int32_t Classic::LinesForRecord() {
    NoteLinesRead();
    return lastLines_;
}

void Classic::LoadSearchBase() {
    // The cells go back and forth as plans begin again: the present base, or else the spare
    // one, most often holds them already.
    if (!baseLoaded_ || !SameCells(*work_, base_)) {
        bool spareHeld = baseLoaded_ && spare_.held;
        if (baseLoaded_) {
            // The spare's masks hold only under the clear rules they were made by.
            const KlotanSearchField::ClearRules rules = base_.GetClearRules();
            SwapSpareBase();
            spare_.held = true;
            if (!(base_.GetClearRules() == rules)) {
                base_.SetClearRules(rules);
                spareHeld = false;
            }
        }
        if (!spareHeld || !SameCells(*work_, base_)) {
            base_.Load(*work_);
            base_.BlockedColumnTops(baseColumnTops_);
            baseUsedRow_ = base_.HighestUsedRow();
            baseStamp_ = ++lastBaseStamp_;
            if (!ScoresOnTrialField()) baseSums_.Load(base_, top_ - kDangerRows);
        }
    }
    baseChanges_ = work_->GetCellChangeCount();
    baseLoaded_ = true;
}

bool Classic::FindSpinSlotOnBase(int32_t type) {
    // A plan begun again on a base it searched asks for the same slot: the answer is kept by
    // the base's stamp and the piece type.
    for (const SpinAnswer& answer : spinAnswers_) {
        if (answer.stamp != baseStamp_ || answer.type != type) continue;
        if (answer.found) {
            spinTarget_[0] = answer.target[0];
            spinTarget_[1] = answer.target[1];
            spinPattern_ = answer.pattern;
        }
        return answer.found;
    }
    SpinAnswer& answer = spinAnswers_[nextSpinAnswer_];
    nextSpinAnswer_ = static_cast<uint8_t>((nextSpinAnswer_ + 1) % std::size(spinAnswers_));
    answer.stamp = baseStamp_;
    answer.type = type;
    answer.found = FindSpinSlotOn(base_, type, *work_, answer.target, &answer.pattern);
    if (answer.found) {
        spinTarget_[0] = answer.target[0];
        spinTarget_[1] = answer.target[1];
        spinPattern_ = answer.pattern;
    }
    return answer.found;
}

void Classic::SwapSpareBase() {
    std::swap(base_, spare_.field);
    std::swap(baseSums_, spare_.sums);
    std::swap(baseColumnTops_, spare_.columnTops);
    std::swap(baseUsedRow_, spare_.usedRow);
    std::swap(baseStamp_, spare_.stamp);
}

void Classic::EvaluatePlacementAt(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record) {
    const KlotanPlayfield* live = LivePlayfield();
    if (!CanReach(live ? *live : *work_, type, column, rotation)) return;
    EvaluateReachedPlacement(type, column, rotation, record);
}

void Classic::EvaluateReachedPlacement(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record) {
    const KlotanShapeOffsets* shape = shapes_.Get(type, rotation);
    if (shape == nullptr || shape->count == 0) return;
    SyncSearchBase();
    const int32_t landing = DropLandingRow(*shape, column);
    evalType_ = type;
    evalRotation_ = rotation;
    evalColumn_ = column;
    const int32_t score = ScorePlacement(*shape, column, landing, type);
    if (score > record->score) {
        record->Clear();
        record->score = score;
        record->type = static_cast<uint8_t>(type);
        record->SetRotation(rotation);
        record->column = static_cast<uint16_t>(column);
        record->lines = static_cast<uint8_t>(LinesForRecord());
    }
    if (level_.flags & kSlides) TrySlides(type, column, rotation, landing, record);
}

int32_t Classic::DropStartRow(const KlotanSearchField& field, int32_t usedRow, const KlotanShapeOffsets& shape,
                              int32_t column) const {
    // From here down to the start every block stays above the used rows and inside the
    // playfield, so nothing is met before this row: the landing row is the same.
    const int32_t start = usedRow + 1 - shape.lowest;
    if (start >= top_ || top_ - 1 + shape.highest >= height_) return top_;
    // There every row the shape covers lies above the used rows and inside the playfield's
    // height: it collides only when it sticks out at a side.
    const bool outside = column + shape.left < 0 || column + shape.right >= field.Width();
    return shape.count != 0 && outside ? top_ : start;
}

int32_t Classic::DropLandingRowOn(const KlotanSearchField& field, const int32_t* blockedTops, int32_t usedRow,
                                  const KlotanShapeOffsets& shape, int32_t column) const {
    const int32_t start = DropStartRow(field, usedRow, shape, column);
    if (start == top_) return field.LandingRow(shape, column, start);
    // From above every used row the piece falls until one of its blocks rests on its
    // column's highest blocking cell or on the floor: in each column, its lowest block.
    constexpr int32_t kNoLanding = -0x7FFFFFFF;
    if (shape.count == 0) return kNoLanding;
    int32_t landing = kNoLanding;
    const int32_t* tops = blockedTops + column + shape.left;
    for (int32_t k = 0; k <= shape.right - shape.left; ++k) landing = std::max(landing, tops[k] + 1 - shape.columnBottoms[k]);
    return landing;
}

int32_t Classic::DropLandingRow(const KlotanShapeOffsets& shape, int32_t column) const {
    if (column < 0 || column >= KlotanSearchField::kMaxWidth) {
        return DropLandingRowOn(base_, baseColumnTops_, baseUsedRow_, shape, column);
    }
    const int32_t index = shapes_.IndexOf(shape);
    const auto entry = static_cast<size_t>(index * KlotanSearchField::kMaxWidth + column);
    if (landingStamps_[entry] != baseStamp_) {
        landingRows_[entry] = DropLandingRowOn(base_, baseColumnTops_, baseUsedRow_, shape, column);
        landingStamps_[entry] = baseStamp_;
        // The entry held another base's row: the shape's entries are no longer all one base's.
        landingShapeStamps_[index] = 0;
    }
    return landingRows_[entry];
}

const int32_t* Classic::BaseLandingRows(const KlotanShapeOffsets& shape) const {
    const int32_t index = shapes_.IndexOf(shape);
    const auto first = static_cast<size_t>(index * KlotanSearchField::kMaxWidth);
    if (landingShapeStamps_[index] != baseStamp_) {
        for (int32_t c = 0; c < width_; ++c) (void)DropLandingRow(shape, c);
        landingShapeStamps_[index] = baseStamp_;
    }
    return &landingRows_[first];
}

bool Classic::SlideMayScore(const KlotanShapeOffsets& shape, int32_t row) const {
    // Below the top a slide is scored only where the straight drop stops higher: on a
    // blocking cell over an empty one of the piece's columns, at or above the piece's lowest
    // row. The base's sums know its highest such cell, when they are kept (a brain scoring on
    // its trial field keeps none).
    if (!baseSums_.HoldsBase() || row >= top_ || top_ - 1 + shape.highest >= base_.Height()) return true;
    return baseSums_.HighestOverhang() >= row + shape.lowest;
}

void Classic::TrySlides(int32_t type, int32_t column, int32_t rotation, int32_t row, KlotanCandidate* record) {
    const KlotanShapeOffsets& shape = *shapes_.Get(type, rotation);
    if (!SlideMayScore(shape, row)) return;
    const auto blocksSlide = [&](int32_t c2) { return !base_.RestsAt(shape, c2, row); };
    // Both ways start at the drop column: they stop there together, and the piece's own
    // drop there is no slide. A drop that locks below the top rests where it locks.
    if (column < 0 || column >= width_ || (row >= top_ && blocksSlide(column))) return;
    const int32_t* landings = BaseLandingRows(shape);
    const bool dropsHere = landings[column] == row;
    for (int32_t direction : {-1, 1}) {
        for (int32_t c2 = dropsHere ? column + direction : column; c2 >= 0 && c2 < width_; c2 += direction) {
            // Only a spot that a straight drop would miss is worth the slide. A drop that
            // lands below the top rests there: the slide goes on past it.
            const int32_t landing = landings[c2];
            const bool dropLands = landing == row;
            if (dropLands && row < top_) continue;
            // A straight drop falls through every row from the top down to where it lands:
            // one that lands lower finds the row and the one under it free, nothing to slide on.
            if (landing < row && row < top_) break;
            if (blocksSlide(c2)) break;
            if (dropLands) continue;
            evalType_ = type;
            evalRotation_ = rotation;
            evalColumn_ = c2;
            const int32_t shift = direction < 0 ? (c2 - column) : -(c2 - column);
            const int32_t base = ScorePlacement(shape, c2, row, type);
            const int32_t score = base < 0 ? base : base + shift;
            if (score >= record->score) {
                record->Clear();
                record->score = score;
                record->type = static_cast<uint8_t>(type);
                record->SetRotation(rotation);
                record->column = static_cast<uint16_t>(column);
                record->lines = static_cast<uint8_t>(LinesForRecord());
                record->slide = 1;
                record->slideColumn = static_cast<uint8_t>(c2);
                record->slideRow = static_cast<uint8_t>(row);
            }
        }
    }
}

int32_t Classic::ScorePlacement(const KlotanShapeOffsets& shape, int32_t column, int32_t row, int32_t type) {
    const int32_t lowest = row + shape.lowest;
    KlotanPlacementSums sums;
    // A brain scoring on its trial field never loads the sums: they decline every placement.
    if (referenceEvaluation_ || lowest > top_ || !baseSums_.Sum(base_, shape, column, row, type, &sums)) {
        trial_.CopyFrom(base_);
        trial_.WriteShape(shape, column, row, type);
        return EvaluatePlayfield(lowest, false);
    }
    // Nothing clears: the playfield left behind is the base with the piece.
    const int32_t exposure = (sums.fieldTop <= top_ / 2 || level_.comType == kSearchFourLinesOnly) ? 5 : 10;
    if (sums.dangerCells != 0) NoteDangerRead();
    const int64_t s = kSearchBaseScore - 2 * exposure * sums.exposedSides - 10 * danger_ * sums.dangerCells -
                      sums.weighedCells - kMatchingWallCost * sums.matchingWalls - 10 * static_cast<int64_t>(lowest);
    lastLines_ = 0;
    ++linesWrites_;
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, kQuadScore - 1));
}

int32_t Classic::ScoreWorkPlayfield(int32_t lowest, bool spin) { return ScorePlayfield(*work_, lowest, spin); }

int32_t Classic::ScorePlayfield(const KlotanPlayfield& playfield, int32_t lowest, bool spin) {
    SettleOwedStep();
    trial_.Load(playfield);
    return EvaluatePlayfield(lowest, spin);
}

int32_t Classic::EvaluatePlayfield(int32_t lowest, bool spin) {
    if (lowest > top_) return -1;
    KlotanSearchField& trial = trial_;
    const uint32_t full = trial.FullMask();
    int64_t s = kSearchBaseScore;
    const int32_t fieldTop = trial.HighestFilledRow();
    const int32_t exposure = (fieldTop <= top_ / 2 || level_.comType == kSearchFourLinesOnly) ? 5 : 10;
    // A column counts from its highest filled cell down: the columns with a filled cell at
    // or above a row are the running union of the filled masks from the top.
    int64_t exposedSides = 0;
    uint32_t counted = 0;
    for (int32_t r = fieldTop; r >= 0; --r) {
        counted |= trial.FilledRow(r);
        const uint32_t blocked = trial.BlockedRow(r);
        const uint32_t cells = blocked & counted;
        const uint32_t empty = ~blocked & full;
        exposedSides += CountBits(cells & (empty << 1)) + CountBits(cells & (empty >> 1));
    }
    s -= 2 * exposure * exposedSides;
    const int32_t lines = trial.RemoveFullRows();
    if ((evalType_ == kSearchPieceI && evalRotation_ == 1 && lines == 4) || (spin && lines >= 1)) {
        lastLines_ = lines;
        ++linesWrites_;
        return kQuadScore;
    }
    int64_t holes = 0;
    int64_t deepHoles = 0;
    int32_t holeColumn = -1;
    int32_t holeRow = -1;
    counted = 0;
    for (int32_t r = trial.HighestFilledRow(); r >= 0; --r) {
        counted |= trial.FilledRow(r);
        const uint32_t blocked = trial.BlockedRow(r);
        const int64_t cells = CountBits(blocked & counted);
        if (r >= top_ - 4 && cells != 0) {
            s -= 10 * danger_ * cells;
            NoteDangerRead();
        }
        s -= static_cast<int64_t>(r) * cells;  // a cell weighs its row
        // An empty cell under a column's top with a blocking cell on it is a hole (the top
        // row has nothing above it).
        if (r + 1 >= height_) continue;
        const uint32_t covered = counted & ~blocked & trial.BlockedRow(r + 1);
        if (covered == 0) continue;
        holes += CountBits(covered);
        if (r > 0) deepHoles += CountBits(covered & ~trial.BlockedRow(r - 1));
        if (holeColumn < 0) {
            // The highest hole, the rightmost of its row.
            holeRow = r;
            holeColumn = 31 - std::countl_zero(covered);
        }
    }
    if (holeColumn >= 0) {
        for (int32_t r = holeRow + 4; r < height_; ++r) {
            const int32_t value = trial.Cell(holeColumn, r);
            if (value == kCellEmpty) continue;
            const bool left = holeColumn > 0 && trial.Cell(holeColumn - 1, r) == value;
            const bool right = holeColumn + 1 < width_ && trial.Cell(holeColumn + 1, r) == value;
            if (left || right) s -= kMatchingWallCost;
        }
    }
    if (!skillPresetFlag_) {
        if (level_.comType == kSearchFourLinesOnly && lines != 0 && lines != 4) s -= kUnevenClearCost;
        if (level_.comType == kComTypeLineTarget && lines >= 1 && lines < level_.minLines) {
            s += static_cast<int64_t>(lines - level_.minLines) * kMissedLinesCost;
        }
    }
    lastLines_ = lines;
    ++linesWrites_;
    const int64_t result = s + lines - 10 * static_cast<int64_t>(lowest) - kDeepHoleCost * deepHoles - kHoleCost * holes;
    return static_cast<int32_t>(std::clamp<int64_t>(result, 0, kQuadScore - 1));
}

KlotanCandidate Classic::EvaluateAll(int32_t type) {
    SettleOwedStep();
    KlotanCandidate record;
    if (const KlotanPlayfield* live = LivePlayfield()) CopyPlayfield(*live, work_.get());
    for (int32_t c = 0; c < width_; ++c) {
        for (int32_t rotation = 0; rotation < RotationCount(type); ++rotation) EvaluatePlacementAt(type, c, rotation, &record);
    }
    return record;
}

// --- Spin slots -------------------------------------------------------------------------------------

KlotanSpinMasks::KlotanSpinMasks(const KlotanSpinPattern& p) {
    for (int32_t y = 0; y < std::min(p.height, kMaxRows); ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            const uint64_t bit = uint64_t{1} << x;
            switch (p.Code(x, y)) {
                case '0': empty[y] |= bit; break;
                case '1': filled[y] |= bit; break;
                case '3':
                    optional[y] |= bit;
                    hasOptional = true;
                    break;
                default: break;
            }
        }
    }
}

void Classic::PrepareSpinPatterns() {
    spinSides_.clear();
    for (int32_t type = 0; type < KlotanShapeTable::kTypes; ++type) {
        size_t count = 0;
        const KlotanSpinPattern* patterns = GetSpinPatterns(type, &count);
        for (size_t i = 0; i < count; ++i) {
            if (patterns[i].disabled) continue;
            for (int32_t side = 0; side < (patterns[i].mirrorable ? 2 : 1); ++side) {
                const KlotanSpinPattern p = side == 0 ? patterns[i] : patterns[i].Mirror();
                spinSides_.push_back(KlotanSpinSide{p, KlotanSpinMasks(p)});
            }
        }
    }
}

uint64_t Classic::SpinRowBits(const KlotanSearchField& field, int32_t row) const {
    // Bit c + 1 for column c; the columns and rows outside the playfield count as filled.
    if (row < 0 || row >= height_ || row >= field.Height()) return ~uint64_t{0};
    return (uint64_t{field.BlockedRow(row)} << 1) | 1u | (~uint64_t{0} << (field.Width() + 1));
}

bool Classic::FindSpinSlot(int32_t type, const KlotanPlayfield& playfield, int32_t target[2],
                           KlotanSpinPattern* pattern) const {
    if (!HasSpinPatterns(type)) return false;
    spinField_.Load(playfield);
    return FindSpinSlotOn(spinField_, type, playfield, target, pattern);
}

bool Classic::HasSpinPatterns(int32_t type) const {
    return std::any_of(spinSides_.begin(), spinSides_.end(),
                       [type](const KlotanSpinSide& side) { return side.pattern.type == type; });
}

bool Classic::FindSpinSlotOn(const KlotanSearchField& field, int32_t type, const KlotanPlayfield& playfield,
                             int32_t target[2], KlotanSpinPattern* pattern) const {
    const int32_t topRow = playfield.GetTopRow();
    // The row bits of every row a pattern can cover, from kMaxRows below the floor up.
    const int32_t firstRow = -KlotanSpinMasks::kMaxRows;
    const int32_t rowCount = std::min(topRow + 3 - firstRow, static_cast<int32_t>(spinRows_.size()));
    for (int32_t i = 0; i < rowCount; ++i) spinRows_[static_cast<size_t>(i)] = SpinRowBits(field, firstRow + i);
    for (const KlotanSpinSide& side : spinSides_) {
        if (side.pattern.type != type) continue;
        const KlotanSpinPattern& p = side.pattern;
        const KlotanSpinMasks& masks = side.masks;
        const int32_t rows = std::min(p.height, KlotanSpinMasks::kMaxRows);
        const int32_t lastX = width_ - p.width;
        if (lastX < -1) continue;
        const uint64_t columns = (uint64_t{2} << (lastX + 1)) - 1;  // bit x + 1 for every x tried
        for (int32_t y = topRow + 2; y > -2 && y - p.height > -3; --y) {
            const uint64_t* under = &spinRows_[static_cast<size_t>(y - firstRow)];
            // The places whose top row matches, all at once: bit x + 1 for x.
            uint64_t places = columns;
            for (uint64_t m = masks.empty[0]; m != 0; m &= m - 1) places &= ~(*under >> std::countr_zero(m));
            for (uint64_t m = masks.filled[0]; m != 0; m &= m - 1) places &= *under >> std::countr_zero(m);
            for (; places != 0; places &= places - 1) {
                const int32_t x = std::countr_zero(places) - 1;
                bool match = true;
                uint64_t optionalFilled = 0;
                for (int32_t gi = 0; gi < rows && match; ++gi) {
                    const uint64_t cells = *(under - gi) >> (x + 1);
                    match = (cells & masks.empty[gi]) == 0 && (cells & masks.filled[gi]) == masks.filled[gi];
                    optionalFilled |= cells & masks.optional[gi];
                }
                if (!match || (masks.hasOptional && optionalFilled == 0)) continue;
                const int32_t found[2] = {x + p.anchorX, y - p.anchorY};
                if (!SpinEndsOnTarget(field, playfield, type, found, p)) continue;
                target[0] = found[0];
                target[1] = found[1];
                *pattern = p;
                return true;
            }
        }
    }
    return false;
}

bool Classic::SpinEndsOnTarget(const KlotanSearchField& field, const KlotanPlayfield& playfield, int32_t type,
                               const int32_t target[2], const KlotanSpinPattern& pattern) const {
    // The search field holds the playfield: the fall is tested on its masks, and the turns
    // (which only read cells) on the playfield itself, without locking the piece.
    const KlotanShapeOffsets* shape = shapes_.Get(type, pattern.rotation);
    if (shape == nullptr) return false;
    for (int32_t r = top_; r >= target[1]; --r) {
        if (field.Collides(*shape, target[0], r)) return false;
    }
    KlotanPiece piece(type, target[0] + pattern.startShift, target[1], pattern.rotation,
                      const_cast<KlotanPlayfield*>(&playfield));
    TurnThroughPattern(&piece, pattern);
    while (piece.StepDown()) {
    }
    return EndsAsPatternSays(piece, target, pattern);
}

bool Classic::CanSpinInto(const KlotanPlayfield& playfield, int32_t type, const int32_t target[2],
                          const KlotanSpinPattern& pattern, KlotanPlayfield* lockInto, int32_t* lowest) const {
    auto* field = const_cast<KlotanPlayfield*>(&playfield);
    const KlotanPiece faller(type, target[0], top_, pattern.rotation, field);
    for (int32_t r = top_; r >= target[1]; --r) {
        if (faller.CollidesAt(target[0], r, pattern.rotation)) return false;
    }
    KlotanPiece piece(type, target[0] + pattern.startShift, target[1], pattern.rotation, lockInto);
    TurnThroughPattern(&piece, pattern);
    piece.Lock();
    *lowest = piece.GetLowestBlockRow();
    return EndsAsPatternSays(piece, target, pattern);
}

void Classic::EvaluateSpinTarget() {
    if (!spinHeld_ || pieceType_ != spinPattern_.type) {
        spinHeld_ = 0;
        return;
    }
    // The spin is locked into a copy of the work playfield, which the search goes on with.
    CopyPlayfield(*work_, saved_.get());
    int32_t lowest = 0;
    if (CanSpinInto(*work_, pieceType_, spinTarget_, spinPattern_, saved_.get(), &lowest)) {
        evalType_ = pieceType_;
        evalRotation_ = spinPattern_.rotation;
        evalColumn_ = spinTarget_[0];
        const int32_t score = ScorePlayfield(*saved_, lowest, pieceType_ == kPieceT);
        if (score >= best_.score) {
            best_.Clear();
            best_.score = score;
            best_.type = static_cast<uint8_t>(pieceType_);
            best_.SetRotation(spinPattern_.rotation);
            best_.column = static_cast<uint16_t>(spinTarget_[0]);
            best_.lines = static_cast<uint8_t>(LinesForRecord());
            best_.slide = 1;
            best_.slideColumn = static_cast<uint8_t>(spinTarget_[0] + spinPattern_.startShift);
            best_.slideRow = static_cast<uint8_t>(spinTarget_[1]);
            best_.steps[0] = spinPattern_.steps[0];
            best_.steps[1] = spinPattern_.steps[1];
        }
    }
    spinHeld_ = 0;
}

}  // namespace Klotan::Think
