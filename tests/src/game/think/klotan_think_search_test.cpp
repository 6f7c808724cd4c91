// The four-block brain's placement search against the search as it was before it learned to
// skip the playfield's unused rows and to work on bit masks: on ten thousand seeded
// playfields (empty, middle, crowded, with garbage; removed cells and items among the
// blocks) and every piece type, both must store the same best placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/playfield_interface.h"
#include "src/game/mode/think_params.h"
#include "src/game/think/klotan_think_classic.h"
#include "tests/src/game/think/klotan_reference_scoring.h"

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

    // The spin slot search as it was: every pattern cell read from the playfield model, and
    // a playfield made for each match the spin is tried on.
    bool ReferenceFindSpinSlot(int32_t type, const KlotanPlayfield& playfield, int32_t target[2],
                               Klotan::Think::KlotanSpinPattern* pattern) const {
        size_t count = 0;
        const Klotan::Think::KlotanSpinPattern* patterns = Klotan::Think::GetSpinPatterns(type, &count);
        auto filled = [&](int32_t c, int32_t r) {
            if (c < 0 || c >= width_ || r < 0 || r >= height_) return true;
            return playfield.GetCell(c, r) != kCellEmpty;
        };
        for (size_t i = 0; i < count; ++i) {
            if (patterns[i].disabled) continue;
            for (int32_t side = 0; side < (patterns[i].mirrorable ? 2 : 1); ++side) {
                const Klotan::Think::KlotanSpinPattern p = side == 0 ? patterns[i] : patterns[i].Mirror();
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
};

// The search as it was: every copy and scan from the playfield's top row down, every piece
// dropped from the top and locked into the playfield model, and the scoring cell by cell.
// Kept here as the reference the faster search must agree with.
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
        KlotanReference::ScoringRules rules;
        rules.top = top_;
        rules.danger = danger_;
        rules.comType = level_.comType;
        rules.minLines = level_.minLines;
        rules.skillPreset = skillPresetFlag_ != 0;
        const KlotanReference::Placement placement{evalType_, evalRotation_, lowest, spin};
        return KlotanReference::Score(*work_, rules, placement, &KlotanReference::RemoveFullRows, &lastLines_);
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

// Drawn playfields whose best placements hide under an overhang: a piece reaches them only by
// sliding from where its straight drop locks. The overhang sits at the lowest row a dropped
// piece can take, one row higher, or high above a covered hole, so a search that leaves out
// slides below the highest overhang, or measures from the wrong row, misses them.
struct OverhangCase {
    const char* name;
    std::vector<const char*> rows;  // top row first, down to row 0: '#' filled, '.' empty
};

class KlotanOverhangSlideTest : public ::testing::TestWithParam<OverhangCase> {};

TEST_P(KlotanOverhangSlideTest, EveryPieceTakesTheReferencePlacement) {
    const OverhangCase& c = GetParam();
    constexpr int32_t kBlock = 2;
    int32_t slides = 0;
    for (int32_t type = 0; type < kPieceTypes; ++type) {
        SearchBrain brain(Classic::kSlides, 1);
        ReferenceBrain reference(Classic::kSlides, 1);
        const auto height = static_cast<int32_t>(c.rows.size());
        for (int32_t r = 0; r < height; ++r) {
            const char* row = c.rows[static_cast<size_t>(height - 1 - r)];
            for (int32_t col = 0; row[col] != '\0'; ++col) {
                if (row[col] != '#') continue;
                brain.Field().SetCell(col, r, kBlock);
                reference.Field().SetCell(col, r, kBlock);
            }
        }
        const KlotanCandidate got = brain.EvaluateAll(type);
        const KlotanCandidate want = reference.SearchAll(type);
        slides += want.slide;
        EXPECT_EQ(got.score, want.score) << "type " << type;
        EXPECT_EQ(got.slide, want.slide) << "type " << type;
        EXPECT_EQ(got.column, want.column) << "type " << type;
        EXPECT_EQ(got.Rotation(), want.Rotation()) << "type " << type;
        EXPECT_EQ(got.slideColumn, want.slideColumn) << "type " << type;
        EXPECT_EQ(got.slideRow, want.slideRow) << "type " << type;
    }
    // The drawing is worth its place only where some piece's best placement is a slide.
    EXPECT_GT(slides, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drawn, KlotanOverhangSlideTest,
    ::testing::Values(OverhangCase{"LedgeOverTheFloor", {"####......", "###......."}},
                      OverhangCase{"LedgeOneRowUp", {"######....", "#####.....", "#########."}},
                      OverhangCase{"LedgeAboveACoveredHole",
                                   {"#######...", "######....", "#########.", "#########.", "####.#####"}}),
    [](const ::testing::TestParamInfo<OverhangCase>& info) { return info.param.name; });

// Every resting placement of every piece type and rotation (straight drops and the spots
// only a slide reaches) on seeded playfields, scored from the search base's sums and on the
// trial field: the score and the rows cleared must be the same, under each level's tuning,
// com type, danger and clear rules.
class ScoringBrain final : public Classic {
public:
    ScoringBrain(uint32_t level, uint8_t comType, uint8_t danger, bool skillPreset)
        : Classic(nullptr, Gumo::Think::GetKlotanThinkRow(level), 1) {
        level_.comType = comType;
        danger_ = danger;
        skillPresetFlag_ = skillPreset ? 1 : 0;
    }
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }
    void SetClearRules(const Klotan::Think::KlotanSearchField::ClearRules& rules) {
        base_.SetClearRules(rules);
        trial_.SetClearRules(rules);
        base_.Resize(width_, height_);
        baseLoaded_ = false;
    }

    struct Scored {
        int32_t score = 0;
        int32_t lines = 0;
        bool operator==(const Scored&) const = default;
    };

    // Scores every resting placement both ways; answers the placements compared.
    int32_t CompareAll(uint32_t seed, int32_t* disagreements) {
        SyncSearchBase();
        int32_t compared = 0;
        for (int32_t type = 0; type < Klotan::Think::KlotanShapeTable::kTypes; ++type) {
            for (int32_t rotation = 0; rotation < Klotan::Think::KlotanShapeTable::kRotations; ++rotation) {
                const Klotan::Think::KlotanShapeOffsets& shape = *shapes_.Get(type, rotation);
                if (shape.count == 0) continue;
                for (int32_t column = -3; column < width_ + 3; ++column) {
                    for (int32_t row = -3; row < height_; ++row) {
                        if (base_.Collides(shape, column, row) || !base_.Collides(shape, column, row - 1)) continue;
                        ++compared;
                        evalType_ = type;
                        evalRotation_ = rotation;
                        evalColumn_ = column;
                        const Scored fast = Score(shape, column, row, type, false);
                        const Scored reference = Score(shape, column, row, type, true);
                        if (fast == reference || ++*disagreements > 5) continue;
                        ADD_FAILURE() << "seed " << seed << " type " << type << " rotation " << rotation << " at "
                                      << column << "," << row << ": score " << fast.score << " vs " << reference.score
                                      << ", lines " << fast.lines << " vs " << reference.lines;
                    }
                }
            }
        }
        return compared;
    }

private:
    Scored Score(const Klotan::Think::KlotanShapeOffsets& shape, int32_t column, int32_t row, int32_t type,
                 bool reference) {
        SetReferenceEvaluation(reference);
        lastLines_ = -7;  // a score that keeps the last count must keep it both ways
        Scored scored;
        scored.score = ScorePlacement(shape, column, row, type);
        scored.lines = lastLines_;
        return scored;
    }
};

TEST(KlotanPlacementScoringTest, SumsScoreEveryPlacementAsTheTrialField) {
    constexpr int32_t kFields = 1500;
    const Filling fillings[] = {Filling::kEmpty, Filling::kMiddle, Filling::kCrowded, Filling::kGarbage};
    Klotan::Think::KlotanSearchField::ClearRules rules[5];
    rules[1].removedFills = true;
    rules[2].stuckValue = Klotan::kCellGarbage;
    rules[3].itemsGoWithRow = false;
    rules[4].stuckValue = 2;  // a piece type's value: that piece's cells fill no row
    int32_t compared = 0;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements <= 5; ++i) {
        const auto level = static_cast<uint32_t>(i % 10);
        const auto comType = static_cast<uint8_t>((i / 10) % 4);
        ScoringBrain brain(level, comType, static_cast<uint8_t>(i % 6), i % 7 == 0);
        brain.SetClearRules(rules[(i / 40) % std::size(rules)]);
        KlotanPlayfield other(brain.Field().GetWidth(), brain.Field().GetHeight(), brain.Field().GetVisibleHeight());
        const uint32_t seed = static_cast<uint32_t>(i) * 15485863u + 3u;
        FillPlayfield(fillings[i % 4], seed, &brain.Field(), &other);
        // Now and then rows that are full already, or one cell short of it.
        if (i % 9 == 0) {
            const int32_t row = static_cast<int32_t>(seed % 6);
            const int32_t gap = i % 18 == 0 ? -1 : static_cast<int32_t>(seed % 10);
            for (int32_t c = 0; c < brain.Field().GetWidth(); ++c) {
                brain.Field().SetCell(c, row, c == gap ? kCellEmpty : static_cast<int32_t>(c % 7));
            }
        }
        compared += brain.CompareAll(seed, &disagreements);
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(compared, kFields * 100);
}

// Sums that hold no base must decline every placement, so that a brain which never loads them
// (one scoring on its trial field) scores each placement on its trial field; a base with a
// full row declines too, and a load after either makes them sum again.
TEST(KlotanPlacementScoringTest, SumsHoldingNoBaseDeclineEveryPlacement) {
    constexpr int32_t kWidth = 10;
    constexpr int32_t kHeight = 24;
    constexpr int32_t kVisible = 20;
    constexpr int32_t kValue = 3;
    enum class Step { kResize, kLoadPlain, kLoadFullRow };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool sums;
    };
    const Case cases[] = {
        {"never loaded", {}, false},
        {"resized only", {Step::kResize}, false},
        {"loaded", {Step::kResize, Step::kLoadPlain}, true},
        {"loaded with a full row", {Step::kResize, Step::kLoadFullRow}, false},
        {"resized after a load", {Step::kResize, Step::kLoadPlain, Step::kResize}, false},
        {"loaded again after a full row", {Step::kResize, Step::kLoadFullRow, Step::kLoadPlain}, true},
    };
    KlotanPlayfield plain(kWidth, kHeight, kVisible);
    KlotanPlayfield fullRow(kWidth, kHeight, kVisible);
    for (int32_t c = 0; c < kWidth; ++c) {
        fullRow.SetCell(c, 0, kValue);
        if (c % 3 != 0) plain.SetCell(c, 0, kValue);
    }
    const Klotan::Think::KlotanShapeTable shapes;
    for (const Case& c : cases) {
        Klotan::Think::KlotanSearchField field;
        field.Resize(kWidth, kHeight);
        field.Load(plain);
        Klotan::Think::KlotanBaseSums sums;
        for (Step step : c.steps) {
            if (step == Step::kResize) {
                sums.Resize(kWidth, kHeight);
                continue;
            }
            field.Load(step == Step::kLoadPlain ? plain : fullRow);
            sums.Load(field, kVisible - 4);
        }
        int32_t summed = 0;
        int32_t tried = 0;
        for (int32_t type = 0; type < kPieceTypes; ++type) {
            const Klotan::Think::KlotanShapeOffsets& shape = *shapes.Get(type, 0);
            for (int32_t column = 0; column < kWidth; ++column) {
                if (field.Collides(shape, column, kVisible)) continue;
                const int32_t row = field.LandingRow(shape, column, kVisible);
                if (row + shape.lowest <= 0) continue;  // a piece on the floor row may fill it
                Klotan::Think::KlotanPlacementSums placed;
                ++tried;
                summed += sums.Sum(field, shape, column, row, kValue, &placed) ? 1 : 0;
            }
        }
        EXPECT_GT(tried, 0) << c.name;
        EXPECT_EQ(summed, c.sums ? tried : 0) << c.name;
    }
}

// The search base as the brain keeps it while its work playfield goes back and forth between
// a few playfields (as a plan made again and the next plan begun again take it), now and then
// with a cell changed and changed back: after every sync it must hold what a fresh load of
// the work playfield holds, cells, masks, tops, landing rows, the sums of every placement and
// the spin slots.
class BaseBrain final : public Classic {
public:
    BaseBrain() : Classic(nullptr, Level(Classic::kSlides), 1) {}
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }
    void Take(const KlotanPlayfield& from) { CopyPlayfield(from, work_.get()); }
    void SetClearRules(const Klotan::Think::KlotanSearchField::ClearRules& rules) {
        base_.SetClearRules(rules);
        baseLoaded_ = false;
    }

    // Answers the first difference from a fresh load, empty for none.
    std::string CompareWithFreshLoad() {
        SyncSearchBase();
        Klotan::Think::KlotanSearchField fresh;
        fresh.Resize(width_, height_);
        fresh.SetClearRules(base_.GetClearRules());
        fresh.Load(*work_);
        Klotan::Think::KlotanBaseSums sums;
        sums.Resize(width_, height_);
        sums.Load(fresh, top_ - 4);
        int32_t tops[Klotan::Think::KlotanSearchField::kMaxWidth] = {};
        fresh.BlockedColumnTops(tops);
        const int32_t used = fresh.HighestUsedRow();
        if (used != baseUsedRow_ || used != base_.HighestUsedRow()) return "used row";
        for (int32_t r = 0; r < height_; ++r) {
            if (fresh.BlockedRow(r) != base_.BlockedRow(r) || fresh.FilledRow(r) != base_.FilledRow(r)) return "masks";
            for (int32_t c = 0; c < width_; ++c) {
                if (fresh.Cell(c, r) != base_.Cell(c, r)) return "cells";
                if (fresh.IsRowFullWith(r, 1u << c, 2) != base_.IsRowFullWith(r, 1u << c, 2)) return "full rows";
            }
        }
        for (int32_t c = 0; c < width_; ++c) {
            if (tops[c] != baseColumnTops_[c]) return "column tops";
        }
        for (int32_t type = 0; type < kPieceTypes; ++type) {
            for (int32_t rotation = 0; rotation < RotationCount(type); ++rotation) {
                const Klotan::Think::KlotanShapeOffsets& shape = *shapes_.Get(type, rotation);
                for (int32_t column = 0; column < width_; ++column) {
                    if (fresh.Collides(shape, column, top_)) continue;
                    const int32_t landing = DropLandingRowOn(fresh, tops, used, shape, column);
                    if (landing != fresh.LandingRow(shape, column, top_)) return "landing rows from the top";
                    // Every column's rows of a shape are asked on some bases only: on the others
                    // single entries change under them.
                    if ((baseStamp_ + static_cast<uint32_t>(type)) % 2 == 0 && landing != BaseLandingRows(shape)[column]) {
                        return "landing rows of the shape";
                    }
                    if (landing != DropLandingRow(shape, column)) return "landing rows";
                    Klotan::Think::KlotanPlacementSums want;
                    Klotan::Think::KlotanPlacementSums got;
                    const bool summed = sums.Sum(fresh, shape, column, landing, type, &want);
                    if (summed != baseSums_.Sum(base_, shape, column, landing, type, &got)) return "sums kept";
                    if (summed && (want.exposedSides != got.exposedSides || want.weighedCells != got.weighedCells ||
                                   want.dangerCells != got.dangerCells || want.fieldTop != got.fieldTop ||
                                   want.matchingWalls != got.matchingWalls)) {
                        return "sums";
                    }
                }
            }
        }
        return {};
    }

    // The spin slot of the types, as the plan's piece asks for it on the base (twice: the
    // second answer is the kept one), against the slot search on a fresh copy. Answers the
    // first difference, empty for none; *found counts the slots.
    std::string CompareSpinSlots(std::initializer_list<int32_t> types, int32_t* found) {
        SyncSearchBase();
        for (int32_t type : types) {
            int32_t want[2] = {-99, -99};
            Klotan::Think::KlotanSpinPattern wantPattern;
            const bool wantFound = FindSpinSlot(type, *work_, want, &wantPattern);
            *found += wantFound ? 1 : 0;
            for (int32_t asking = 0; asking < 2; ++asking) {
                // A slot not found leaves the target as it was.
                spinTarget_[0] = spinTarget_[1] = -77;
                spinPattern_.grid = nullptr;
                const bool got = FindSpinSlotOnBase(type);
                if (got != wantFound) return "slot found";
                if (!got && (spinTarget_[0] != -77 || spinTarget_[1] != -77 || spinPattern_.grid != nullptr)) {
                    return "target written";
                }
                if (got && (spinTarget_[0] != want[0] || spinTarget_[1] != want[1] ||
                            spinPattern_.grid != wantPattern.grid || spinPattern_.mirrored != wantPattern.mirrored)) {
                    return "slot";
                }
            }
        }
        return {};
    }
};

TEST(KlotanSearchBaseTest, ABaseTakenBackHoldsWhatAFreshLoadHolds) {
    constexpr int32_t kSequences = 60;
    constexpr int32_t kSteps = 40;
    constexpr int32_t kPlayfields = 3;
    int32_t disagreements = 0;
    int32_t slots = 0;
    for (int32_t i = 0; i < kSequences && disagreements < 5; ++i) {
        BaseBrain brain;
        const int32_t width = brain.Field().GetWidth();
        const int32_t height = brain.Field().GetHeight();
        const int32_t visible = brain.Field().GetVisibleHeight();
        std::vector<std::unique_ptr<KlotanPlayfield>> playfields;
        for (int32_t p = 0; p < kPlayfields; ++p) {
            playfields.push_back(std::make_unique<KlotanPlayfield>(width, height, visible));
            KlotanPlayfield other(width, height, visible);
            FillPlayfield(static_cast<Filling>((i + p) % 4), static_cast<uint32_t>(i * 7 + p) * 2246822519u + 5u,
                          playfields.back().get(), &other);
            if (p == 0 && i % 2 == 0) (void)playfields.back()->StampSpinDoubleSetup();
            if (p == 1 && i % 3 == 0) (void)playfields.back()->StampSpinSingleSetup();
        }
        std::mt19937 random(static_cast<uint32_t>(i) * 3266489917u + 1u);
        for (int32_t step = 0; step < kSteps && disagreements < 5; ++step) {
            // Mostly the two playfields taken in turn, now and then the third.
            const int32_t which = random() % 5 == 0 ? 2 : step % 2;
            brain.Take(*playfields[static_cast<size_t>(which)]);
            const uint32_t roll = random() % 6;
            const auto column = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
            const auto row = static_cast<int32_t>(random() % 8);
            const int32_t was = brain.Field().GetCell(column, row);
            if (roll == 0) {
                // A cell changed and changed back: the change count moves on, the cells do not.
                brain.Field().SetCell(column, row, 3);
                brain.Field().SetCell(column, row, was);
            } else if (roll == 1) {
                brain.Field().SetCell(column, row, was == kCellEmpty ? 4 : kCellEmpty);
            } else if (roll == 2 && step == kSteps / 2) {
                Klotan::Think::KlotanSearchField::ClearRules rules;
                rules.removedFills = true;
                brain.SetClearRules(rules);
            }
            std::string difference = brain.CompareWithFreshLoad();
            // One type asked at every step (its answers for the playfields taken back are kept
            // between the steps), and now and then others that take the kept answers' places.
            constexpr int32_t kSpinTypes[] = {4, 0, 1, 2, 3, 6};
            const int32_t type = kSpinTypes[i % 6];
            if (difference.empty()) {
                difference = step % 3 == 2 ? brain.CompareSpinSlots({type, kSpinTypes[(i + 1) % 6], 4}, &slots)
                                           : brain.CompareSpinSlots({type}, &slots);
            }
            if (difference.empty()) continue;
            ++disagreements;
            ADD_FAILURE() << "sequence " << i << " step " << step << ": " << difference;
        }
    }
    EXPECT_EQ(disagreements, 0);
    // The playfields must hold spin slots for the comparison to mean something.
    EXPECT_GT(slots, kSequences);
}

// Whether a standing straight piece clears four rows somewhere, and the row count the search
// is left with, found by the quad test and by scoring every column's placements.
class QuadBrain final : public Classic {
public:
    explicit QuadBrain(uint16_t flags) : Classic(nullptr, Level(flags), 1) {}
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }

    struct Found {
        bool quad = false;
        int32_t lines = 0;
        bool operator==(const Found&) const = default;
    };
    Found ByQuadTest() {
        lastLines_ = -7;
        reachLoaded_ = false;
        const bool quad = FindQuad(*work_);
        return {quad, lastLines_};
    }
    // The quad test as a new search asks it, twice in a row on one playfield.
    Found ByKeptQuadTest() {
        quadKnown_ = false;
        lastLines_ = -7;
        reachLoaded_ = false;
        bool quad = FindQuadOnce(*work_);
        lastLines_ = -5;
        reachLoaded_ = false;
        quad = FindQuadOnce(*work_) && quad;
        return {quad, lastLines_ == -5 ? -7 : lastLines_};
    }
    // A kept answer for the playfield before a change must not answer after it, and one for
    // cells changed and changed back must be the answer for them.
    Found ByKeptQuadTestAfterAChange(int32_t column, int32_t row, int32_t value, bool changeBack) {
        quadKnown_ = false;
        (void)FindQuadOnce(*work_);
        const int32_t was = work_->GetCell(column, row);
        work_->SetCell(column, row, value);
        if (changeBack) work_->SetCell(column, row, was);
        lastLines_ = -7;
        reachLoaded_ = false;
        const bool quad = FindQuadOnce(*work_);
        return {quad, lastLines_};
    }
    Found ByScoring() {
        lastLines_ = -7;
        reachLoaded_ = false;
        bool quad = false;
        for (int32_t c = 0; c < width_ && !quad; ++c) {
            KlotanCandidate scratch;
            EvaluatePlacementAt(6, c, 1, &scratch);
            quad = scratch.score == kQuadScore && scratch.lines == 4;
        }
        return {quad, lastLines_};
    }
};

// The landing row of a drop that starts just above the used rows, against a fall from the
// top tested row by row, for every shape of the table (every piece type and rotation) and
// every column it fits in, on seeded playfields of each filling. A drop that locks below the
// top rests there and on no row above it below the top (the slides start from it without
// testing it, and stop at a column whose drop locks lower).
class LandingBrain final : public Classic {
public:
    LandingBrain() : Classic(nullptr, Level(0), 1) {}
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }

    // Answers the places compared; counts the disagreements.
    int32_t CompareAll(uint32_t seed, int32_t* disagreements) {
        Klotan::Think::KlotanSearchField field;
        field.Resize(width_, height_);
        field.Load(*work_);
        int32_t tops[Klotan::Think::KlotanSearchField::kMaxWidth] = {};
        field.BlockedColumnTops(tops);
        const int32_t used = field.HighestUsedRow();
        int32_t compared = 0;
        for (int32_t type = 0; type < Klotan::Think::KlotanShapeTable::kTypes; ++type) {
            for (int32_t rotation = 0; rotation < Klotan::Think::KlotanShapeTable::kRotations; ++rotation) {
                const Klotan::Think::KlotanShapeOffsets& shape = *shapes_.Get(type, rotation);
                if (shape.count == 0) continue;
                for (int32_t column = -shape.left; column + shape.right < width_; ++column) {
                    const int32_t locks = DropLandingRowOn(field, tops, used, shape, column);
                    if (locks < top_ && !field.RestsAt(shape, column, locks) && ++*disagreements <= 5) {
                        ADD_FAILURE() << "seed " << seed << " type " << type << " rotation " << rotation << " column "
                                      << column << ": does not rest at " << locks;
                    }
                    for (int32_t row = locks + 1; row < top_; ++row) {
                        if (!field.RestsAt(shape, column, row) || ++*disagreements > 5) continue;
                        ADD_FAILURE() << "seed " << seed << " type " << type << " rotation " << rotation << " column "
                                      << column << ": locks at " << locks << " but rests at " << row;
                    }
                    if (field.Collides(shape, column, top_)) continue;
                    ++compared;
                    const int32_t got = DropLandingRowOn(field, tops, used, shape, column);
                    const int32_t want = field.LandingRow(shape, column, top_);
                    if (got == want || ++*disagreements > 5) continue;
                    ADD_FAILURE() << "seed " << seed << " type " << type << " rotation " << rotation << " column "
                                  << column << ": lands at " << got << ", not " << want;
                }
            }
        }
        return compared;
    }
};

TEST(KlotanLandingRowTest, EveryShapeLandsAsAFallFromTheTop) {
    constexpr int32_t kFields = 400;
    int32_t compared = 0;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements <= 5; ++i) {
        LandingBrain brain;
        KlotanPlayfield other(brain.Field().GetWidth(), brain.Field().GetHeight(), brain.Field().GetVisibleHeight());
        const uint32_t seed = static_cast<uint32_t>(i) * 2654435761u + 11u;
        FillPlayfield(static_cast<Filling>(i % 4), seed, &brain.Field(), &other);
        compared += brain.CompareAll(seed, &disagreements);
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(compared, kFields * 50);
}

TEST(KlotanQuadTest, TheQuadTestAgreesWithScoringEveryColumn) {
    constexpr int32_t kFields = 4000;
    int32_t quads = 0;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements < 5; ++i) {
        QuadBrain brain(i % 2 == 0 ? Classic::kSlides : 0);
        KlotanPlayfield other(brain.Field().GetWidth(), brain.Field().GetHeight(), brain.Field().GetVisibleHeight());
        const uint32_t seed = static_cast<uint32_t>(i) * 2654435761u + 11u;
        FillPlayfield(static_cast<Filling>(i % 4), seed, &brain.Field(), &other);
        // Wells one column wide, four or more rows deep, under the stack or open to the top.
        if (i % 3 != 0) {
            const int32_t well = static_cast<int32_t>(seed % 10);
            const int32_t bottom = static_cast<int32_t>((seed >> 4) % 3);
            for (int32_t r = bottom; r < bottom + 4 + static_cast<int32_t>((seed >> 8) % 2); ++r) {
                for (int32_t c = 0; c < brain.Field().GetWidth(); ++c) {
                    brain.Field().SetCell(c, r, c == well ? kCellEmpty : static_cast<int32_t>((c + r) % 7));
                }
            }
            if (i % 5 == 0) brain.Field().SetCell(well, bottom + 6, 3);  // a roof a slide may pass under
        }
        const QuadBrain::Found got = brain.ByQuadTest();
        const QuadBrain::Found kept = brain.ByKeptQuadTest();
        const QuadBrain::Found want = brain.ByScoring();
        quads += want.quad ? 1 : 0;
        EXPECT_EQ(kept, got) << "seed " << seed;
        if (got == want) continue;
        ++disagreements;
        ADD_FAILURE() << "seed " << seed << ": quad " << got.quad << " vs " << want.quad << ", lines " << got.lines
                      << " vs " << want.lines;
    }
    EXPECT_GT(quads, kFields / 10);
}

TEST(KlotanQuadTest, AKeptAnswerIsNotGivenForAChangedPlayfield) {
    constexpr int32_t kFields = 400;
    int32_t changed = 0;
    for (int32_t i = 0; i < kFields; ++i) {
        QuadBrain brain(i % 2 == 0 ? Classic::kSlides : 0);
        KlotanPlayfield other(brain.Field().GetWidth(), brain.Field().GetHeight(), brain.Field().GetVisibleHeight());
        const uint32_t seed = static_cast<uint32_t>(i) * 40503u + 7u;
        FillPlayfield(static_cast<Filling>(i % 4), seed, &brain.Field(), &other);
        // A four-row well that the change fills or opens.
        const int32_t well = static_cast<int32_t>(seed % 10);
        for (int32_t r = 0; r < 4; ++r) {
            for (int32_t c = 0; c < brain.Field().GetWidth(); ++c) {
                brain.Field().SetCell(c, r, c == well ? kCellEmpty : static_cast<int32_t>((c + r) % 7));
            }
        }
        const int32_t value = i % 3 == 0 ? kCellEmpty : 2;
        const int32_t column = i % 3 == 0 ? (well + 1) % brain.Field().GetWidth() : well;
        const bool changeBack = i % 5 == 0;
        const QuadBrain::Found got =
            brain.ByKeptQuadTestAfterAChange(column, static_cast<int32_t>(seed % 4), value, changeBack);
        const QuadBrain::Found want = brain.ByQuadTest();
        changed += got.quad || changeBack ? 0 : 1;
        EXPECT_EQ(got, want) << "seed " << seed;
    }
    EXPECT_GT(changed, 0);
}

bool SameCandidate(const KlotanCandidate& a, const KlotanCandidate& b) {
    return a.score == b.score && a.type == b.type && a.bits == b.bits && a.column == b.column && a.lines == b.lines &&
           a.slide == b.slide && a.slideColumn == b.slideColumn && a.slideRow == b.slideRow &&
           a.steps[0] == b.steps[0] && a.steps[1] == b.steps[1];
}

// A plan run step by step as the frames run it, then the same piece planned again at once as
// the piece operation does, on the same inputs or on inputs changed in one way (the danger, a
// cell, the live playfield the reach is tested on, the held piece or the queue). Taking the
// kept plan again must leave the brain as planning it again leaves it.
class ReplanBrain final : public Classic {
public:
    ReplanBrain(uint16_t flags, uint8_t comType, bool spins)
        : Classic(nullptr, Level(flags), 1), live_(width_, height_, top_) {
        level_.comType = comType;
        spinSearch_ = spins ? 1 : 0;
    }
    [[nodiscard]] KlotanPlayfield& Field() { return *work_; }
    [[nodiscard]] KlotanPlayfield& Live() { return live_; }
    [[nodiscard]] uint32_t Rotations(int32_t type, int32_t column) const { return ReachableRotations(type, column); }
    void Begin(int32_t type, int32_t next, int32_t held, int32_t danger) {
        std::fill(std::begin(queue_), std::end(queue_), -1);
        queue_[0] = type;
        queue_[1] = next;
        heldType_ = held;
        holdUsed_ = held >= 0 ? 1 : 0;
        queueIndex_ = 0;
        pieceType_ = type;
        danger_ = danger;
        holdPending_ = holdCompared_ = 0;
        best_.Clear();
        decisionReady_ = 0;
        stepBudget_ = 1;
        state_ = kBeginSearch;
    }
    void RunByFrames() {
        for (int32_t guard = 0; guard < 1000 && state_ != kIdle; ++guard) Run();
    }
    // Answers whether the kept plan was taken.
    bool Replan(bool mayReuse) {
        if (mayReuse && ReuseKeptPlan()) return true;
        passReuse_ = mayReuse;
        RunToDecision();
        passReuse_ = false;
        return false;
    }
    struct State {
        KlotanCandidate best;
        KlotanCandidate savedBest;
        std::array<int32_t, 16> values{};
    };
    [[nodiscard]] State Snapshot() const {
        return {best_, savedBest_,
                {lastLines_, evalType_, evalRotation_, evalColumn_, pieceType_, holdPending_, spinHeld_, spinTarget_[0],
                 spinTarget_[1], spinPattern_.anchorX, klotanColumn_, klotanRotationCount_, holdCompared_,
                 decisionReady_, static_cast<int32_t>(state_), stepCounter_}};
    }

protected:
    [[nodiscard]] const KlotanPlayfield* LivePlayfield() const override { return &live_; }

private:
    KlotanPlayfield live_;
};

TEST(KlotanReplanTest, TakingTheKeptPlanLeavesTheBrainAsPlanningAgainDoes) {
    constexpr int32_t kFields = 1200;
    int32_t reused = 0;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements < 5; ++i) {
        const uint16_t flags = static_cast<uint16_t>((i % 2 ? Classic::kSlides : 0) | (i % 3 ? Classic::kConsiderHold : 0));
        const auto comType = static_cast<uint8_t>(i % 3);
        const bool spins = i % 4 < 2;
        ReplanBrain fast(flags, comType, spins);
        ReplanBrain again(flags, comType, spins);
        std::mt19937 random(static_cast<uint32_t>(i) * 69621u + 9u);
        FillPlayfield(static_cast<Filling>(i % 4), random(), &fast.Field(), &again.Field());
        if (spins && i % 8 < 4) {
            (void)fast.Field().StampSpinDoubleSetup();
            (void)again.Field().StampSpinDoubleSetup();
        }
        const auto copyLive = [](ReplanBrain* brain) {
            for (int32_t c = 0; c < brain->Field().GetWidth(); ++c) {
                for (int32_t r = 0; r < brain->Field().GetHeight(); ++r) brain->Live().SetCell(c, r, brain->Field().GetCell(c, r));
            }
        };
        copyLive(&fast);
        copyLive(&again);
        const int32_t type = spins ? 4 : static_cast<int32_t>(random() % kPieceTypes);
        const auto next = static_cast<int32_t>(random() % kPieceTypes);
        const int32_t held = random() % 2 == 0 ? static_cast<int32_t>(random() % kPieceTypes) : -1;
        const auto danger = static_cast<int32_t>(random() % 6);
        for (ReplanBrain* brain : {&fast, &again}) {
            brain->Begin(type, next, held, danger);
            brain->RunByFrames();
        }
        // The inputs of the plan made again: as before, or changed in one way.
        const uint32_t change = random() % 8;
        const auto column = static_cast<int32_t>(random() % 10);
        const auto row = static_cast<int32_t>(random() % 6);
        for (ReplanBrain* brain : {&fast, &again}) {
            int32_t replanType = type;
            int32_t replanNext = next;
            int32_t replanHeld = held;
            int32_t replanDanger = danger;
            switch (change) {
                case 3: replanDanger = (danger + 1) % 6; break;
                case 4: brain->Field().SetCell(column, row, brain->Field().GetCell(column, row) == kCellEmpty ? 2 : kCellEmpty); break;
                case 5: brain->Live().SetCell(column, brain->GetLevel().flags & Classic::kSlides ? 19 : 18, 3); break;
                case 6: replanHeld = held >= 0 ? -1 : (type + 1) % kPieceTypes; break;
                case 7: replanNext = (next + 1) % kPieceTypes, replanType = i % 5 == 0 ? (type + 2) % kPieceTypes : type; break;
                default: break;
            }
            brain->Begin(replanType, replanNext, replanHeld, replanDanger);
        }
        reused += fast.Replan(true) ? 1 : 0;
        (void)again.Replan(false);
        const ReplanBrain::State got = fast.Snapshot();
        const ReplanBrain::State want = again.Snapshot();
        if (SameCandidate(got.best, want.best) && SameCandidate(got.savedBest, want.savedBest) && got.values == want.values) {
            continue;
        }
        ++disagreements;
        ADD_FAILURE() << "field " << i << " change " << change << ": score " << got.best.score << " vs " << want.best.score
                      << ", lines left " << got.values[0] << " vs " << want.values[0];
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(reused, kFields / 4);
}

// The rotations that reach each column, kept by type and column, as the live playfield the
// reach is tested on changes (a cell in the rows the piece is steered through, or one far
// below them, set, cleared, or changed and changed back): the same as a brain asked for the
// first time.
TEST(KlotanReachTest, KeptRotationsAnswerAsAFirstAsking) {
    constexpr int32_t kSequences = 40;
    constexpr int32_t kSteps = 30;
    int32_t disagreements = 0;
    int32_t unreachable = 0;
    for (int32_t i = 0; i < kSequences && disagreements < 5; ++i) {
        ReplanBrain brain(Classic::kSlides, 1, false);
        KlotanPlayfield other(brain.Live().GetWidth(), brain.Live().GetHeight(), brain.Live().GetVisibleHeight());
        FillPlayfield(static_cast<Filling>(i % 4), static_cast<uint32_t>(i) * 2654435761u + 9u, &brain.Live(), &other);
        std::mt19937 random(static_cast<uint32_t>(i) * 40503u + 11u);
        const int32_t width = brain.Live().GetWidth();
        const int32_t top = brain.Live().GetVisibleHeight();
        for (int32_t step = 0; step < kSteps && disagreements < 5; ++step) {
            const auto column = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
            const int32_t row = random() % 2 == 0 ? top + 1 - static_cast<int32_t>(random() % 5)
                                                  : static_cast<int32_t>(random() % static_cast<uint32_t>(top - 5));
            const int32_t was = brain.Live().GetCell(column, row);
            switch (random() % 4) {
                case 0: brain.Live().SetCell(column, row, 2); break;
                case 1: brain.Live().SetCell(column, row, kCellEmpty); break;
                case 2:
                    brain.Live().SetCell(column, row, was == kCellEmpty ? 5 : kCellEmpty);
                    brain.Live().SetCell(column, row, was);
                    break;
                default: break;
            }
            ReplanBrain first(Classic::kSlides, 1, false);
            for (int32_t c = 0; c < first.Live().GetWidth(); ++c) {
                for (int32_t r = 0; r < first.Live().GetHeight(); ++r) first.Live().SetCell(c, r, brain.Live().GetCell(c, r));
            }
            for (int32_t type = 0; type < kPieceTypes; ++type) {
                for (int32_t c = 0; c < width; ++c) {
                    const uint32_t want = first.Rotations(type, c);
                    unreachable += want == 0 ? 1 : 0;
                    if (brain.Rotations(type, c) == want) continue;
                    ++disagreements;
                    ADD_FAILURE() << "sequence " << i << " step " << step << " type " << type << " column " << c;
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
    // The steering rows must be blocked now and then for the test to mean something.
    EXPECT_GT(unreachable, 0);
}

// The decision flow as the rules and the piece operation drive it: a plan for the piece,
// its decision, the plan begun after it for the next piece, and then that plan run, replaced
// by a new search or reset, or finished and taken as the piece lands where it expected, the
// piece operation then planning that piece again at once. The brain as it plays (kept plans
// taken again, kept reach and quad answers) must end as the reference brain, which scores
// everything on its trial field and keeps no plan: same decisions, work and planned
// playfields, the same piece and row count left.
class FlowBrain final : public Classic {
public:
    FlowBrain(uint16_t flags, uint32_t seed, bool reference)
        : Classic(nullptr, Level(flags), 1), live_(width_, height_, top_), seed_(seed) {
        level_.comType = 1;
        SetReferenceEvaluation(reference);
    }
    [[nodiscard]] KlotanPlayfield& Live() { return live_; }
    void Plan(uint32_t mode) {
        BeginThink(mode);
        RunToDecision();
    }
    void RunToEnd() { RunToDecision(); }
    [[nodiscard]] bool Choose() { return Decide(); }
    void BeginNext() { BeginThink(1); }
    void Replace() {
        Base::Reset();
        BeginThink(0);
    }
    void ResetAsTheRulesDo() { Reset(); }
    void ReplanAsTheOperationDoes() { reused_ = PlanAtOnce(); }
    [[nodiscard]] bool Reused() const { return reused_; }
    // The piece landed where the plan expected it: the live playfield is the work playfield.
    void Land() { CopyPlayfield(Work(), &live_); }
    void SetQueueStart(uint32_t start) { queueStart_ = start; }
    // Whether the playfield the plan made ahead expects holds the work playfield's cells.
    [[nodiscard]] bool PlannedHoldsWork() { return CellsAlike(*planned_, Work()); }
    [[nodiscard]] static bool CellsAlike(KlotanPlayfield& a, KlotanPlayfield& b) {
        for (int32_t c = 0; c < a.GetWidth(); ++c) {
            for (int32_t r = 0; r < a.GetHeight(); ++r) {
                if (a.GetCell(c, r) != b.GetCell(c, r)) return false;
            }
        }
        return true;
    }
    [[nodiscard]] bool Same(FlowBrain& other) {
        return SameCandidate(decision_, other.decision_) && CellsAlike(Work(), other.Work()) &&
               CellsAlike(*planned_, *other.planned_) && plannedType_ == other.plannedType_ &&
               pieceType_ == other.pieceType_ && lastLines_ == other.lastLines_ && state_ == other.state_ &&
               decisionReady_ == other.decisionReady_;
    }

protected:
    [[nodiscard]] const KlotanPlayfield* LivePlayfield() const override { return &live_; }
    // A seeded piece sequence read from the queue's start.
    void ReadPieceQueue() override {
        for (int32_t j = 0; j < kQueueLength; ++j) {
            queue_[j] = static_cast<int32_t>(((queueStart_ + static_cast<uint32_t>(j)) * 2654435761u ^ seed_) % kPieceTypes);
        }
        heldType_ = -1;
        holdUsed_ = 0;
    }

private:
    KlotanPlayfield live_;
    uint32_t seed_;
    uint32_t queueStart_ = 0;
    bool reused_ = false;
};

TEST(KlotanDecisionFlowTest, TheBrainEndsEveryFlowAsTheReferenceBrainDoes) {
    constexpr int32_t kFields = 600;
    int32_t disagreements = 0;
    int32_t reuses = 0;
    for (int32_t i = 0; i < kFields && disagreements < 5; ++i) {
        const uint16_t flags = static_cast<uint16_t>((i % 2 ? Classic::kSlides : 0) | (i % 3 ? Classic::kConsiderHold : 0));
        const auto seed = static_cast<uint32_t>(i) * 22695477u + 1u;
        FlowBrain fast(flags, seed, false);
        FlowBrain eager(flags, seed, true);
        FillPlayfield(static_cast<Filling>(i % 4), seed, &fast.Live(), &eager.Live());
        const uint32_t ending = seed % 5;
        for (FlowBrain* brain : {&fast, &eager}) {
            brain->Plan(0);
            (void)brain->Choose();
            brain->BeginNext();
            switch (ending) {
                case 0: brain->RunToEnd(); break;
                case 1:
                    brain->Replace();
                    brain->RunToEnd();
                    break;
                case 2:
                    brain->ResetAsTheRulesDo();
                    brain->Plan(0);
                    break;
                case 3:
                    // The plan for the next piece finishes and is taken as the piece lands
                    // as decided; the piece operation plans that next piece again at once.
                    brain->RunToEnd();
                    brain->Land();
                    brain->SetQueueStart(1);
                    (void)brain->Choose();
                    brain->BeginNext();
                    brain->ReplanAsTheOperationDoes();
                    break;
                default: break;  // the plan begun after the decision, unrun, is what is read
            }
            (void)brain->Choose();
        }
        reuses += fast.Reused() ? 1 : 0;
        if (fast.Same(eager)) continue;
        ++disagreements;
        ADD_FAILURE() << "field " << i << " ending " << ending << ": decision column " << fast.GetDecision().column
                      << " vs " << eager.GetDecision().column << ", score " << fast.GetDecision().score << " vs "
                      << eager.GetDecision().score;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(reuses, kFields / 20);
}

// The rules begin the next plan right after taking a decision, and its first step may wait
// for the frame on which the piece operation plans its piece at once. Whatever comes after
// that frame's step (the next steps, the plan at once on the same or on changed cells, the
// rules' reset) or in its place (the plan at once before any step), the brain must end as
// one that took the step when it was due.
TEST(KlotanDecisionFlowTest, TheStepOfThePlanTheRulesBeganEndsAsTheStepTakenWhenDue) {
    constexpr int32_t kFields = 500;
    constexpr int32_t kEndings = 5;
    constexpr int32_t kNoStepEnding = 4;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements < 5; ++i) {
        const uint16_t flags = static_cast<uint16_t>((i % 2 ? Classic::kSlides : 0) | (i % 3 ? Classic::kConsiderHold : 0));
        const auto seed = static_cast<uint32_t>(i) * 2654435761u + 7u;
        FlowBrain rules(flags, seed, false);
        FlowBrain due(flags, seed, false);
        FillPlayfield(static_cast<Filling>(i % 4), seed, &rules.Live(), &due.Live());
        const int32_t ending = i % kEndings;
        for (FlowBrain* brain : {&rules, &due}) {
            brain->Plan(0);
            (void)brain->Choose();
            if (brain == &rules) brain->Update(1);
            else brain->BeginNext();
            if (ending != kNoStepEnding) brain->Run();
            switch (ending) {
                case 0:
                    brain->Run();
                    brain->RunToEnd();
                    break;
                case 1:
                case kNoStepEnding: brain->ReplanAsTheOperationDoes(); break;
                case 2:
                    // Garbage came in before the plan at once.
                    brain->Live().AddGarbageRows(1, i % brain->Live().GetWidth());
                    brain->ReplanAsTheOperationDoes();
                    break;
                default:
                    brain->ResetAsTheRulesDo();
                    brain->Plan(0);
                    break;
            }
            (void)brain->Choose();
        }
        if (rules.Same(due)) continue;
        ++disagreements;
        ADD_FAILURE() << "field " << i << " ending " << ending << ": decision column " << rules.GetDecision().column
                      << " vs " << due.GetDecision().column << ", score " << rules.GetDecision().score << " vs "
                      << due.GetDecision().score;
    }
    EXPECT_EQ(disagreements, 0);
}

// Every plan begun leaves the playfield the plan made ahead expects as its work playfield,
// whether the work playfield changed since the last plan (a decided placement, garbage, a
// landed piece) or came back to the same cells.
TEST(KlotanDecisionFlowTest, ThePlannedPlayfieldHoldsTheWorkPlayfieldAfterEveryBegin) {
    constexpr int32_t kFields = 200;
    enum Step { kPlanAgain, kDecideAndBeginNext, kLand, kGarbage };
    struct Flow {
        const char* name;
        std::vector<Step> steps;
    };
    const Flow flows[] = {
        {"planned again on the same cells", {kPlanAgain, kPlanAgain}},
        {"the next plan after a decision, then back to the live cells", {kDecideAndBeginNext, kPlanAgain}},
        {"the decided piece landed, then planned again", {kDecideAndBeginNext, kLand, kPlanAgain, kPlanAgain}},
        {"garbage under the plan made ahead", {kDecideAndBeginNext, kGarbage, kPlanAgain}},
        {"two decisions in a row", {kDecideAndBeginNext, kLand, kDecideAndBeginNext, kPlanAgain}},
    };
    for (const Flow& flow : flows) {
        for (int32_t i = 0; i < kFields; ++i) {
            const auto seed = static_cast<uint32_t>(i) * 40503u + 11u;
            FlowBrain brain(static_cast<uint16_t>(i % 2 ? Classic::kSlides : 0), seed, false);
            KlotanPlayfield unused(brain.Live().GetWidth(), brain.Live().GetHeight(), brain.Live().GetVisibleHeight());
            FillPlayfield(static_cast<Filling>(i % 4), seed, &brain.Live(), &unused);
            brain.Plan(0);
            ASSERT_TRUE(brain.PlannedHoldsWork()) << flow.name << ", field " << i << ", first plan";
            for (size_t k = 0; k < flow.steps.size(); ++k) {
                switch (flow.steps[k]) {
                    case kPlanAgain: brain.Replace(); break;
                    case kDecideAndBeginNext:
                        brain.RunToEnd();
                        (void)brain.Choose();
                        brain.BeginNext();
                        break;
                    case kLand:
                        brain.Land();
                        brain.SetQueueStart(static_cast<uint32_t>(k));
                        break;
                    case kGarbage:
                        brain.Live().AddGarbageRows(1, i % brain.Live().GetWidth());
                        brain.Replace();
                        break;
                }
                ASSERT_TRUE(brain.PlannedHoldsWork()) << flow.name << ", field " << i << ", step " << k;
            }
        }
    }
}

// The live playfield as a field may hold it: destroyed and made again in the same place,
// where the new one's cells were written as often as the old one's. Within a frame the brain
// takes the live playfield for the object it read; on the next frame it must read the cells.
class RebuiltLiveBrain final : public Classic {
public:
    static constexpr uint64_t kWrites = 5000;

    explicit RebuiltLiveBrain(uint16_t flags) : Classic(nullptr, Level(flags), 1) { level_.comType = 1; }
    // A new live playfield in the old one's place, seeded, its change count brought to kWrites.
    KlotanPlayfield& Rebuild(Filling filling, uint32_t seed) {
        live_.reset();
        live_.emplace(width_, height_, top_);
        KlotanPlayfield unused(width_, height_, top_);
        FillPlayfield(filling, seed, &*live_, &unused);
        while (live_->GetCellChangeCount() < kWrites) live_->SetCell(0, 0, live_->GetCell(0, 0));
        return *live_;
    }
    void Plan() {
        Base::Reset();
        BeginThink(0);
        RunToDecision();
        (void)Decide();
    }
    [[nodiscard]] const KlotanPlayfield* Live() const { return live_ ? &*live_ : nullptr; }

protected:
    [[nodiscard]] const KlotanPlayfield* LivePlayfield() const override { return Live(); }
    void ReadPieceQueue() override {
        for (int32_t j = 0; j < kQueueLength; ++j) queue_[j] = (3 + j) % kPieceTypes;
        heldType_ = -1;
        holdUsed_ = 0;
    }

private:
    std::optional<KlotanPlayfield> live_;
};

TEST(KlotanDecisionFlowTest, ALivePlayfieldMadeAgainInPlaceIsReadOnTheNextFrame) {
    constexpr int32_t kFields = 40;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields; ++i) {
        const auto flags = static_cast<uint16_t>(i % 2 ? Classic::kSlides : 0);
        const auto seed = static_cast<uint32_t>(i) * 2246822519u + 3u;
        RebuiltLiveBrain brain(flags);
        const KlotanPlayfield* first = &brain.Rebuild(Filling::kMiddle, seed);
        brain.Plan();
        ASSERT_EQ(&brain.Rebuild(static_cast<Filling>(i % 2 ? Filling::kCrowded : Filling::kGarbage), seed + 1), first)
            << "the new playfield must stand where the old one stood";
        brain.StepFrame();
        brain.Plan();
        RebuiltLiveBrain fresh(flags);
        (void)fresh.Rebuild(static_cast<Filling>(i % 2 ? Filling::kCrowded : Filling::kGarbage), seed + 1);
        fresh.Plan();
        if (SameCandidate(brain.GetDecision(), fresh.GetDecision()) &&
            FlowBrain::CellsAlike(brain.Work(), fresh.Work())) {
            continue;
        }
        ++disagreements;
        ADD_FAILURE() << "field " << i << ": decision column " << brain.GetDecision().column << " vs "
                      << fresh.GetDecision().column << ", score " << brain.GetDecision().score << " vs "
                      << fresh.GetDecision().score;
    }
    EXPECT_EQ(disagreements, 0);
}

// Seeded playfields, some with a spin setup stamped on a ragged top: for every piece type
// with spin patterns the slot search must find the slot (pattern, side and target) the
// cell-by-cell search found.
TEST(KlotanSpinSlotTest, SeededPlayfieldsGetTheReferenceSlot) {
    constexpr int32_t kFields = 3000;
    SearchBrain brain(0, 1);
    KlotanPlayfield& field = brain.Field();
    KlotanPlayfield other(field.GetWidth(), field.GetHeight(), field.GetVisibleHeight());
    int32_t found = 0;
    int32_t disagreements = 0;
    for (int32_t i = 0; i < kFields && disagreements < 5; ++i) {
        field.Clear();
        other.Clear();
        const auto filling = static_cast<Filling>(i % 4);
        FillPlayfield(filling, static_cast<uint32_t>(i) * 104729u + 17u, &field, &other);
        switch (i % 5) {
            case 1: (void)field.StampSpinSingleSetup(); break;
            case 2: (void)field.StampSpinDoubleSetup(); break;
            case 3: (void)field.StampSpinTripleSetup(); break;
            default: break;
        }
        for (int32_t type : {0, 1, 2, 3, 4, 6}) {
            int32_t got[2] = {-99, -99};
            int32_t want[2] = {-99, -99};
            Klotan::Think::KlotanSpinPattern gotPattern;
            Klotan::Think::KlotanSpinPattern wantPattern;
            const bool gotSlot = brain.FindSpinSlot(type, field, got, &gotPattern);
            const bool wantSlot = brain.ReferenceFindSpinSlot(type, field, want, &wantPattern);
            found += wantSlot ? 1 : 0;
            const bool same = gotSlot == wantSlot && got[0] == want[0] && got[1] == want[1] &&
                              gotPattern.grid == wantPattern.grid && gotPattern.mirrored == wantPattern.mirrored;
            if (same) continue;
            ++disagreements;
            ADD_FAILURE() << "field " << i << " type " << type << ": slot " << gotSlot << " vs " << wantSlot
                          << " at " << got[0] << "," << got[1] << " vs " << want[0] << "," << want[1];
        }
    }
    // The fields must hold slots for the comparison to mean something.
    EXPECT_GT(found, kFields / 10);
}

}  // namespace
