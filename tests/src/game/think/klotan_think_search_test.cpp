// The four-block brain's placement search against the search as it was before it learned to
// skip the playfield's unused rows: on ten thousand seeded playfields (empty, middle,
// crowded, with garbage) and every piece type, both must store the same best placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/playfield_interface.h"
#include "src/game/mode/think_params.h"
#include "src/game/think/klotan_think_classic.h"

namespace {

using Klotan::KlotanPiece;
using Klotan::KlotanPlayfield;
using Klotan::kCellEmpty;
using Klotan::Think::Classic;
using Klotan::Think::KlotanCandidate;

constexpr int32_t kFieldCount = 10000;
constexpr int32_t kPieceTypes = 7;

Gumo::Think::KlotanThinkParams Level(uint16_t flags) {
    Gumo::Think::KlotanThinkParams level = Gumo::Think::GetKlotanThinkRow(9);
    level.flags = flags;
    return level;
}

// The brain as it plays today.
class SearchBrain final : public Classic {
public:
    SearchBrain(uint16_t flags, uint8_t comType) : Classic(nullptr, Level(flags), 1) { level_.comType = comType; }
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }
};

// The search as it was: every copy and scan from the playfield's top row down, and every
// piece dropped from the top. Kept here as the reference the faster search must agree with.
class ReferenceBrain final : public Classic {
public:
    ReferenceBrain(uint16_t flags, uint8_t comType) : Classic(nullptr, Level(flags), 1) { level_.comType = comType; }
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }

    KlotanCandidate SearchAll(int32_t type) {
        KlotanCandidate record;
        for (int32_t c = 0; c < width_; ++c) {
            for (int32_t rotation = 0; rotation < RotationCount(type); ++rotation) PlaceAt(type, c, rotation, &record);
        }
        return record;
    }

    int32_t ReferenceEvaluate(int32_t lowest, bool spin) {
        constexpr int32_t kSearchBaseScore = 100000;
        constexpr int32_t kHoleCost = 120;
        constexpr int32_t kDeepHoleCost = 50;
        constexpr int32_t kMatchingWallCost = 30;
        constexpr int32_t kUnevenClearCost = 200;
        constexpr int32_t kMissedLinesCost = 50;
        constexpr int32_t kSearchPieceI = 6;
        constexpr uint8_t kSearchFourLinesOnly = 2;
        constexpr uint8_t kComTypeLineTarget = 0;
        if (lowest > top_) return -1;
        KlotanPlayfield& work = *work_;
        int64_t s = kSearchBaseScore;
        const int32_t fieldTop = work.GetTopRow();
        const int32_t exposure = (fieldTop <= top_ / 2 || level_.comType == kSearchFourLinesOnly) ? 5 : 10;
        for (int32_t c = 0; c < width_; ++c) {
            const int32_t columnTop = work.GetTopRowInColumns(c, 1);
            for (int32_t r = columnTop; r >= 0; --r) {
                if (work.GetCell(c, r) == kCellEmpty) continue;
                if (c > 0 && work.GetCell(c - 1, r) == kCellEmpty) s -= 2 * exposure;
                if (c + 1 < width_ && work.GetCell(c + 1, r) == kCellEmpty) s -= 2 * exposure;
            }
        }
        const int32_t lines = ReferenceRemoveRows(&work);
        if ((evalType_ == kSearchPieceI && evalRotation_ == 1 && lines == 4) || (spin && lines >= 1)) {
            lastLines_ = lines;
            return kQuadScore;
        }
        int64_t holes = 0;
        int64_t deepHoles = 0;
        int32_t holeColumn = -1;
        int32_t holeRow = -1;
        for (int32_t c = 0; c < width_; ++c) {
            const int32_t columnTop = work.GetTopRowInColumns(c, 1);
            for (int32_t r = columnTop; r >= 0; --r) {
                if (work.GetCell(c, r) != kCellEmpty) {
                    if (r >= top_ - 4) s -= 10 * danger_;
                    s -= r;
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

    static int32_t ReferenceRemoveRows(KlotanPlayfield* playfield) {
        const int32_t width = playfield->GetWidth();
        const int32_t height = playfield->GetHeight();
        int32_t removed = 0;
        bool items = false;
        for (int32_t r = 0; r < height;) {
            if (!playfield->IsRowFull(r)) {
                ++r;
                continue;
            }
            for (int32_t c = 0; c < width; ++c) {
                const int32_t value = playfield->GetCell(c, r);
                if (value >= 11 && value <= 50) items = true;
            }
            for (int32_t rr = r; rr + 1 < height; ++rr) {
                for (int32_t c = 0; c < width; ++c) playfield->SetCell(c, rr, playfield->GetCell(c, rr + 1));
            }
            for (int32_t c = 0; c < width; ++c) playfield->SetCell(c, height - 1, kCellEmpty);
            ++removed;
        }
        if (items) {
            for (int32_t c = 0; c < width; ++c) {
                for (int32_t r = 0; r < height; ++r) {
                    const int32_t value = playfield->GetCell(c, r);
                    if (value >= 11 && value <= 50) playfield->SetCell(c, r, kCellEmpty);
                }
            }
        }
        return removed;
    }

private:
    void Copy(const KlotanPlayfield& from, KlotanPlayfield* to) const {
        const int32_t width = std::min(from.GetWidth(), to->GetWidth());
        const int32_t height = std::min(from.GetHeight(), to->GetHeight());
        for (int32_t c = 0; c < width; ++c) {
            for (int32_t r = 0; r < height; ++r) to->SetCell(c, r, from.GetCell(c, r));
        }
    }

    void PlaceAt(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record) {
        if (!CanReach(*work_, type, column, rotation)) return;
        Copy(*work_, saved_.get());
        KlotanPiece piece(type, column, top_, rotation, work_.get());
        piece.Lock();
        const int32_t landing = piece.GetRow();
        evalType_ = type;
        evalRotation_ = rotation;
        evalColumn_ = column;
        const int32_t score = ReferenceEvaluate(piece.GetLowestBlockRow(), false);
        if (score > record->score) {
            record->Clear();
            record->score = score;
            record->type = static_cast<uint8_t>(type);
            record->SetRotation(rotation);
            record->column = static_cast<uint16_t>(column);
            record->lines = static_cast<uint8_t>(lastLines_);
        }
        Copy(*saved_, work_.get());
        if (level_.flags & kSlides) Slide(type, column, rotation, landing, record);
    }

    void Slide(int32_t type, int32_t column, int32_t rotation, int32_t row, KlotanCandidate* record) {
        for (int32_t direction : {-1, 1}) {
            for (int32_t c2 = column; c2 >= 0 && c2 < width_; c2 += direction) {
                KlotanPiece probe(type, c2, row, rotation, work_.get());
                if (probe.CollidesAt(c2, row, rotation) || !probe.CollidesAt(c2, row - 1, rotation)) break;
                KlotanPiece straight(type, c2, top_, rotation, work_.get());
                int32_t r = top_ - 1;
                while (!straight.CollidesAt(c2, r, rotation)) --r;
                if (r + 1 == row) continue;
                Copy(*work_, saved_.get());
                KlotanPiece placed(type, c2, row, rotation, work_.get());
                placed.WriteBlocks();
                evalType_ = type;
                evalRotation_ = rotation;
                evalColumn_ = c2;
                const int32_t shift = direction < 0 ? (c2 - column) : -(c2 - column);
                const int32_t base = ReferenceEvaluate(placed.GetLowestBlockRow(), false);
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
                Copy(*saved_, work_.get());
            }
        }
    }
};

enum class Filling { kEmpty, kMiddle, kCrowded, kGarbage };

// A seeded playfield: column heights of the filling with random holes, block values 0..6,
// now and then a cell being removed or an item, and for garbage, rows with one hole under a ragged top.
void FillPlayfield(Filling filling, uint32_t seed, KlotanPlayfield* a, KlotanPlayfield* b) {
    std::mt19937 random(seed);
    const int32_t width = a->GetWidth();
    const int32_t visible = a->GetVisibleHeight();
    auto set = [&](int32_t c, int32_t r, int32_t value) {
        a->SetCell(c, r, value);
        b->SetCell(c, r, value);
    };
    int32_t base = 0;
    if (filling == Filling::kGarbage) {
        base = static_cast<int32_t>(random() % 8) + 2;
        for (int32_t r = 0; r < base; ++r) {
            const int32_t hole = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
            for (int32_t c = 0; c < width; ++c) set(c, r, c == hole ? kCellEmpty : Klotan::kCellGarbage);
        }
    }
    int32_t lowHeight = 0;
    int32_t highHeight = 0;
    switch (filling) {
        case Filling::kEmpty: break;
        case Filling::kMiddle: lowHeight = 3, highHeight = visible / 2; break;
        case Filling::kCrowded: lowHeight = visible / 2, highHeight = visible - 1; break;
        case Filling::kGarbage: lowHeight = 0, highHeight = 5; break;
    }
    for (int32_t c = 0; c < width; ++c) {
        const int32_t span = highHeight - lowHeight + 1;
        const int32_t height = filling == Filling::kEmpty ? 0 : lowHeight + static_cast<int32_t>(random() % static_cast<uint32_t>(span));
        for (int32_t r = base; r < base + height && r < visible; ++r) {
            const uint32_t roll = random() % 100;
            int32_t value = static_cast<int32_t>(random() % 7);
            if (roll < 8) value = kCellEmpty;
            else if (roll < 10) value = Klotan::kCellRemoved;
            else if (roll < 11) value = 11 + static_cast<int32_t>(random() % 40);  // an item
            set(c, r, value);
        }
    }
}

struct SearchCase {
    const char* name;
    Filling filling;
    uint16_t flags;
    uint8_t comType;
};

class KlotanSearchAgreesTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(KlotanSearchAgreesTest, EveryFieldGetsTheReferencePlacement) {
    const SearchCase& c = GetParam();
    SearchBrain brain(c.flags, c.comType);
    ReferenceBrain reference(c.flags, c.comType);
    int32_t disagreements = 0;
    const int32_t fields = kFieldCount / 4;
    for (int32_t i = 0; i < fields && disagreements < 5; ++i) {
        brain.Field().Clear();
        reference.Field().Clear();
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(c.filling);
        FillPlayfield(c.filling, seed, &brain.Field(), &reference.Field());
        const int32_t type = i % kPieceTypes;
        const KlotanCandidate got = brain.EvaluateAll(type);
        const KlotanCandidate want = reference.SearchAll(type);
        const bool same = got.score == want.score && got.type == want.type && got.bits == want.bits &&
                          got.column == want.column && got.lines == want.lines && got.slide == want.slide &&
                          got.slideColumn == want.slideColumn && got.slideRow == want.slideRow;
        if (!same) {
            ++disagreements;
            ADD_FAILURE() << "seed " << seed << " type " << type << ": score " << got.score << " vs " << want.score
                          << ", column " << got.column << " vs " << want.column << ", rotation " << got.Rotation()
                          << " vs " << want.Rotation();
        }
        // Both leave their playfield as they found it.
        EXPECT_EQ(brain.Field().GetTopRow(), reference.Field().GetTopRow());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fillings, KlotanSearchAgreesTest,
    ::testing::Values(SearchCase{"Empty", Filling::kEmpty, 0, 1},
                      SearchCase{"Middle", Filling::kMiddle, Classic::kSlides, 1},
                      SearchCase{"Crowded", Filling::kCrowded, Classic::kSlides, 0},
                      SearchCase{"Garbage", Filling::kGarbage, Classic::kSlides, 2}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

}  // namespace
