// The four-block brain's placement search: drops, slides under overhangs, spin slots, and
// the one evaluation that scores the playfield a placement leaves.
#include <algorithm>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/think/klotan_think_classic.h"

namespace Klotan::Think {
namespace {

constexpr int32_t kSearchBaseScore = 100000;
constexpr int32_t kHoleCost = 120;
constexpr int32_t kDeepHoleCost = 50;
constexpr int32_t kMatchingWallCost = 30;
constexpr int32_t kUnevenClearCost = 200;
constexpr int32_t kMissedLinesCost = 50;
constexpr int32_t kSearchPieceI = 6;
constexpr int32_t kPieceT = 4;
constexpr uint8_t kSearchFourLinesOnly = 2;
constexpr uint8_t kComTypeLineTarget = 0;

}  // namespace

bool Classic::CanReach(const KlotanPlayfield& playfield, int32_t type, int32_t column, int32_t rotation) const {
    const KlotanPiece piece(type, column, top_ - 1, rotation, const_cast<KlotanPlayfield*>(&playfield));
    if (piece.CollidesAt(column, top_ - 1, rotation)) return false;
    int32_t left = width_;
    int32_t right = -1;
    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
        left = std::min(left, piece.GetBlockColumn(i));
        right = std::max(right, piece.GetBlockColumn(i));
    }
    const int32_t middle = width_ / 2;
    const int32_t row = top_ - 1;
    if (column > middle) {
        for (int32_t c = middle; c <= right; ++c) {
            if (playfield.GetCell(c, row) != kCellEmpty) return false;
        }
    } else {
        for (int32_t c = middle; c >= left && c >= 0; --c) {
            if (playfield.GetCell(c, row) != kCellEmpty) return false;
        }
    }
    return true;
}

void Classic::EvaluateColumn(int32_t column, KlotanCandidate* record) {
    const int32_t count = RotationCount(pieceType_);
    for (int32_t rotation = 0; rotation < count; ++rotation) EvaluatePlacementAt(pieceType_, column, rotation, record);
}

void Classic::EvaluatePlacementAt(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record) {
    const KlotanPlayfield* live = LivePlayfield();
    if (!CanReach(live ? *live : *work_, type, column, rotation)) return;
    CopyPlayfield(*work_, saved_.get());
    KlotanPiece piece(type, column, DropStartRow(type, column, rotation), rotation, work_.get());
    piece.Lock();
    const int32_t landing = piece.GetRow();
    evalType_ = type;
    evalRotation_ = rotation;
    evalColumn_ = column;
    const int32_t score = EvaluatePlayfield(piece.GetLowestBlockRow(), false);
    if (score > record->score) {
        record->Clear();
        record->score = score;
        record->type = static_cast<uint8_t>(type);
        record->SetRotation(rotation);
        record->column = static_cast<uint16_t>(column);
        record->lines = static_cast<uint8_t>(lastLines_);
    }
    CopyPlayfield(*saved_, work_.get());
    if (level_.flags & kSlides) TrySlides(type, column, rotation, landing, record);
}

int32_t Classic::DropStartRow(int32_t type, int32_t column, int32_t rotation) const {
    const KlotanPiece probe(type, column, 0, rotation, work_.get());
    if (probe.GetBlockCount() == 0) return top_;
    int32_t lowest = probe.GetBlockRowAt(0, column, 0, rotation);
    int32_t highest = lowest;
    for (int32_t i = 1; i < probe.GetBlockCount(); ++i) {
        lowest = std::min(lowest, probe.GetBlockRowAt(i, column, 0, rotation));
        highest = std::max(highest, probe.GetBlockRowAt(i, column, 0, rotation));
    }
    // From here down to the start every block stays above the used rows and inside the
    // playfield, so nothing is met before this row: the landing row is the same.
    const int32_t start = HighestUsedRow(*work_) + 1 - lowest;
    if (start >= top_ || top_ - 1 + highest >= height_) return top_;
    return probe.CollidesAt(column, start, rotation) ? top_ : start;
}

void Classic::TrySlides(int32_t type, int32_t column, int32_t rotation, int32_t row, KlotanCandidate* record) {
    for (int32_t direction : {-1, 1}) {
        for (int32_t c2 = column; c2 >= 0 && c2 < width_; c2 += direction) {
            KlotanPiece probe(type, c2, row, rotation, work_.get());
            if (probe.CollidesAt(c2, row, rotation) || !probe.CollidesAt(c2, row - 1, rotation)) break;
            // Only a spot that a straight drop would miss is worth the slide.
            KlotanPiece straight(type, c2, top_, rotation, work_.get());
            int32_t r = DropStartRow(type, c2, rotation) - 1;
            while (!straight.CollidesAt(c2, r, rotation)) --r;
            if (r + 1 == row) continue;
            CopyPlayfield(*work_, saved_.get());
            KlotanPiece placed(type, c2, row, rotation, work_.get());
            placed.WriteBlocks();
            evalType_ = type;
            evalRotation_ = rotation;
            evalColumn_ = c2;
            const int32_t shift = direction < 0 ? (c2 - column) : -(c2 - column);
            const int32_t base = EvaluatePlayfield(placed.GetLowestBlockRow(), false);
            const int32_t score = base < 0 ? base : base + shift;
            if (score >= record->score) {
                record->Clear();
                record->score = score;
                record->type = static_cast<uint8_t>(type);
                record->SetRotation(rotation);
                record->column = static_cast<uint16_t>(column);
                record->lines = static_cast<uint8_t>(lastLines_);
                record->slide = 1;
                record->slideColumn = static_cast<uint8_t>(c2);
                record->slideRow = static_cast<uint8_t>(row);
            }
            CopyPlayfield(*saved_, work_.get());
        }
    }
}

int32_t Classic::EvaluatePlayfield(int32_t lowest, bool spin) {
    if (lowest > top_) return -1;
    KlotanPlayfield& work = *work_;
    int64_t s = kSearchBaseScore;
    const int32_t usedBeforeClear = HighestUsedRow(work);
    int32_t fieldTop = -1;
    for (int32_t c = 0; c < width_; ++c) {
        columnTops_[static_cast<size_t>(c)] = ColumnTop(work, c, usedBeforeClear);
        fieldTop = std::max(fieldTop, columnTops_[static_cast<size_t>(c)]);
    }
    const int32_t exposure = (fieldTop <= top_ / 2 || level_.comType == kSearchFourLinesOnly) ? 5 : 10;
    for (int32_t c = 0; c < width_; ++c) {
        const int32_t columnTop = columnTops_[static_cast<size_t>(c)];
        for (int32_t r = columnTop; r >= 0; --r) {
            if (work.GetCell(c, r) == kCellEmpty) continue;
            if (c > 0 && work.GetCell(c - 1, r) == kCellEmpty) s -= 2 * exposure;
            if (c + 1 < width_ && work.GetCell(c + 1, r) == kCellEmpty) s -= 2 * exposure;
        }
    }
    const int32_t lines = RemoveClearedRows(&work);
    if ((evalType_ == kSearchPieceI && evalRotation_ == 1 && lines == 4) || (spin && lines >= 1)) {
        lastLines_ = lines;
        return kQuadScore;
    }
    int64_t holes = 0;
    int64_t deepHoles = 0;
    int32_t holeColumn = -1;
    int32_t holeRow = -1;
    const int32_t usedAfterClear = HighestUsedRow(work);
    for (int32_t c = 0; c < width_; ++c) {
        const int32_t columnTop = ColumnTop(work, c, usedAfterClear);
        for (int32_t r = columnTop; r >= 0; --r) {
            if (work.GetCell(c, r) != kCellEmpty) {
                if (r >= top_ - 4) s -= 10 * danger_;
                s -= GetCellWeight(c, r);
                continue;
            }
            const bool covered = r + 1 < height_ && work.GetCell(c, r + 1) != kCellEmpty;
            if (!covered && r != height_ - 1) continue;
            ++holes;
            if (r > 0 && work.GetCell(c, r - 1) == kCellEmpty) ++deepHoles;
            if (r >= holeRow) {
                holeRow = r;
                holeColumn = c;
            }
        }
    }
    if (holeColumn >= 0) {
        for (int32_t r = holeRow + 4; r < height_; ++r) {
            const int32_t value = work.GetCell(holeColumn, r);
            if (value == kCellEmpty) continue;
            const bool left = holeColumn > 0 && work.GetCell(holeColumn - 1, r) == value;
            const bool right = holeColumn + 1 < width_ && work.GetCell(holeColumn + 1, r) == value;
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
    const int64_t result = s + lines - 10 * static_cast<int64_t>(lowest) - kDeepHoleCost * deepHoles - kHoleCost * holes;
    return static_cast<int32_t>(std::clamp<int64_t>(result, 0, kQuadScore - 1));
}

KlotanCandidate Classic::EvaluateAll(int32_t type) {
    KlotanCandidate record;
    if (const KlotanPlayfield* live = LivePlayfield()) CopyPlayfield(*live, work_.get());
    for (int32_t c = 0; c < width_; ++c) {
        for (int32_t rotation = 0; rotation < RotationCount(type); ++rotation) EvaluatePlacementAt(type, c, rotation, &record);
    }
    return record;
}

// --- Spin slots -------------------------------------------------------------------------------------

bool Classic::FindSpinSlot(int32_t type, const KlotanPlayfield& playfield, int32_t target[2],
                           KlotanSpinPattern* pattern) const {
    size_t count = 0;
    const KlotanSpinPattern* patterns = GetSpinPatterns(type, &count);
    auto filled = [&](int32_t c, int32_t r) {
        if (c < 0 || c >= width_ || r < 0 || r >= height_) return true;
        return playfield.GetCell(c, r) != kCellEmpty;
    };
    for (size_t i = 0; i < count; ++i) {
        if (patterns[i].disabled) continue;
        for (int32_t side = 0; side < (patterns[i].mirrorable ? 2 : 1); ++side) {
            const KlotanSpinPattern p = side == 0 ? patterns[i] : patterns[i].Mirror();
            for (int32_t y = playfield.GetTopRow() + 2; y > -2 && y - p.height > -3; --y) {
                for (int32_t x = -1; x <= width_ - p.width; ++x) {
                    bool match = true;
                    bool hasOptional = false;
                    bool optionalFilled = false;
                    for (int32_t gi = 0; gi < p.height && match; ++gi) {
                        for (int32_t gj = 0; gj < p.width && match; ++gj) {
                            const bool cell = filled(x + gj, y - gi);
                            switch (p.Code(gj, gi)) {
                                case '0': match = !cell; break;
                                case '1': match = cell; break;
                                case '3':
                                    hasOptional = true;
                                    optionalFilled = optionalFilled || cell;
                                    break;
                                default: break;
                            }
                        }
                    }
                    if (!match || (hasOptional && !optionalFilled)) continue;
                    const int32_t found[2] = {x + p.anchorX, y - p.anchorY};
                    KlotanPlayfield scratch(width_, height_, top_);
                    CopyPlayfield(playfield, &scratch);
                    int32_t lowest = 0;
                    if (!CanSpinInto(playfield, type, found, p, &scratch, &lowest)) continue;
                    target[0] = found[0];
                    target[1] = found[1];
                    *pattern = p;
                    return true;
                }
            }
        }
    }
    return false;
}

bool Classic::CanSpinInto(const KlotanPlayfield& playfield, int32_t type, const int32_t target[2],
                          const KlotanSpinPattern& pattern, KlotanPlayfield* lockInto, int32_t* lowest) const {
    auto* field = const_cast<KlotanPlayfield*>(&playfield);
    const KlotanPiece faller(type, target[0], top_, pattern.rotation, field);
    for (int32_t r = top_; r >= target[1]; --r) {
        if (faller.CollidesAt(target[0], r, pattern.rotation)) return false;
    }
    KlotanPiece piece(type, target[0] + pattern.startShift, target[1], pattern.rotation, lockInto);
    for (uint8_t step : pattern.steps) {
        if (step == 1) (void)piece.Rotate(1);
        if (step == 2) (void)piece.Rotate(-1);
    }
    piece.Lock();
    *lowest = piece.GetLowestBlockRow();
    return piece.GetColumn() == target[0] + pattern.endX - pattern.anchorX &&
           piece.GetRow() == target[1] + pattern.anchorY - pattern.endY;
}

void Classic::EvaluateSpinTarget() {
    if (!spinHeld_ || pieceType_ != spinPattern_.type) {
        spinHeld_ = 0;
        return;
    }
    CopyPlayfield(*work_, saved_.get());
    int32_t lowest = 0;
    if (CanSpinInto(*saved_, pieceType_, spinTarget_, spinPattern_, work_.get(), &lowest)) {
        evalType_ = pieceType_;
        evalRotation_ = spinPattern_.rotation;
        evalColumn_ = spinTarget_[0];
        const int32_t score = EvaluatePlayfield(lowest, pieceType_ == kPieceT);
        if (score >= best_.score) {
            best_.Clear();
            best_.score = score;
            best_.type = static_cast<uint8_t>(pieceType_);
            best_.SetRotation(spinPattern_.rotation);
            best_.column = static_cast<uint16_t>(spinTarget_[0]);
            best_.lines = static_cast<uint8_t>(lastLines_);
            best_.slide = 1;
            best_.slideColumn = static_cast<uint8_t>(spinTarget_[0] + spinPattern_.startShift);
            best_.slideRow = static_cast<uint8_t>(spinTarget_[1]);
            best_.steps[0] = spinPattern_.steps[0];
            best_.steps[1] = spinPattern_.steps[1];
        }
    }
    CopyPlayfield(*saved_, work_.get());
    spinHeld_ = 0;
}

}  // namespace Klotan::Think
