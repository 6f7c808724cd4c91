// The four-block brain's scoring and search on its own playfield, without a player, and its
// reading of a player's falling piece.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/game/klotan/shape_table.h"

#include <cstdint>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/playfield_interface.h"
#include "src/game/mode/think_params.h"
#include "src/game/think/klotan_think_classic.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::Think::Classic;
using Klotan::Think::KlotanCandidate;


class ProbeClassic final : public Classic {
public:
    explicit ProbeClassic(uint16_t flags = 0) : Classic(nullptr, Level(flags), 1) { level_.comType = 1; }

    static Gumo::Think::KlotanThinkParams Level(uint16_t flags) {
        Gumo::Think::KlotanThinkParams level = Gumo::Think::GetKlotanThinkRow(9);
        level.flags = flags;
        return level;
    }
    void Fill(int32_t column, int32_t firstRow, int32_t lastRow) {
        for (int32_t r = firstRow; r <= lastRow; ++r) work_->SetCell(column, r, 2);
    }
    KlotanCandidate Best(int32_t type, int32_t rotation) {
        KlotanCandidate best;
        for (int32_t c = 0; c < width_; ++c) EvaluatePlacementAt(type, c, rotation, &best);
        return best;
    }
    int32_t ScoreAbove(int32_t lowest) { return ScoreWorkPlayfield(lowest, false); }
};

TEST(KlotanScoringTest, AVerticalLinePieceClearingFourRowsScoresTheQuadScoreWhateverTheStackHolds) {
    ProbeClassic brain;
    for (int32_t c = 0; c < 9; ++c) brain.Fill(c, 0, 3);
    // Holes and a ragged top elsewhere change nothing.
    brain.Fill(2, 5, 9);
    brain.Fill(6, 6, 6);
    const KlotanCandidate best = brain.Best(Klotan::kPieceI, 1);
    EXPECT_EQ(best.score, Classic::kQuadScore);
    EXPECT_EQ(best.lines, 4);
    EXPECT_EQ(best.type, Klotan::kPieceI);
    // Scoring works on a copy: the brain's playfield is left as it was.
    EXPECT_EQ(brain.Work().GetCell(9, 0), Klotan::kCellEmpty);
    EXPECT_EQ(brain.Work().GetCell(0, 0), 2);
}

TEST(KlotanScoringTest, FewerRowsOrALyingLinePieceScoreBelowTheQuadScore) {
    ProbeClassic brain;
    for (int32_t c = 0; c < 9; ++c) brain.Fill(c, 0, 2);
    const KlotanCandidate vertical = brain.Best(Klotan::kPieceI, 1);
    EXPECT_EQ(vertical.lines, 3);
    EXPECT_LT(vertical.score, Classic::kQuadScore);
    EXPECT_GE(vertical.score, 0);
}

TEST(KlotanScoringTest, APlacementAboveTheTopScoresMinusOneAndLosesToAnyRealOne) {
    ProbeClassic brain;
    EXPECT_EQ(brain.ScoreAbove(brain.Top() + 1), -1);
    const KlotanCandidate best = brain.Best(Klotan::kPieceO, 0);
    EXPECT_GT(best.score, -1);
}

TEST(KlotanScoringTest, HolesCostMoreThanAFlatStack) {
    ProbeClassic flat;
    ProbeClassic holed;
    for (int32_t c = 0; c < 4; ++c) flat.Fill(c, 0, 1);
    for (int32_t c = 0; c < 4; ++c) holed.Fill(c, 1, 1);  // covered empty cells in row 0
    EXPECT_GT(flat.ScoreAbove(0), holed.ScoreAbove(0));
}

TEST(KlotanRowsTest, FullRowsAreRemovedAndTheRowsAboveMoveDown) {
    Klotan::KlotanPlayfield field(4, 8, 6);
    for (int32_t c = 0; c < 4; ++c) {
        field.SetCell(c, 0, 1);
        field.SetCell(c, 2, 1);
    }
    field.SetCell(1, 1, 3);
    field.SetCell(2, 3, 4);
    EXPECT_EQ(Classic::RemoveFullRows(&field), 2);
    EXPECT_EQ(field.GetCell(1, 0), 3);
    EXPECT_EQ(field.GetCell(2, 1), 4);
    EXPECT_EQ(field.GetTopRow(), 1);
}

TEST(KlotanRowsTest, RotationCountsFollowThePieceTypes) {
    const int32_t expected[9] = {2, 2, 4, 4, 4, 1, 2, 1, 2};
    for (int32_t type = 0; type < 9; ++type) EXPECT_EQ(Classic::RotationCount(type), expected[type]) << type;
}

TEST(KlotanSlideTest, ASlideIsKeptOnlyWhereAStraightDropLandsElsewhere) {
    ProbeClassic brain(Classic::kSlides);
    // A roof over columns 0 and 1 with an empty cave below it.
    brain.Fill(0, 3, 3);
    brain.Fill(1, 3, 3);
    for (int32_t c = 2; c < 10; ++c) brain.Fill(c, 0, 1);
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6}) {
        for (int32_t rotation = 0; rotation < Classic::RotationCount(type); ++rotation) {
            const KlotanCandidate best = brain.Best(type, rotation);
            if (!best.slide) continue;
            Klotan::KlotanPiece straight(type, best.slideColumn, brain.Top(), rotation, &brain.Work());
            straight.Lock();
            EXPECT_NE(straight.GetRow(), best.slideRow) << "type " << type << " rotation " << rotation;
            straight.Unlock();
        }
    }
}

TEST(KlotanSpinTest, MirroredPatternsSwapSidesAndTurns) {
    size_t count = 0;
    const Klotan::Think::KlotanSpinPattern* patterns = Klotan::Think::GetSpinPatterns(4, &count);
    ASSERT_EQ(count, 6u);
    const Klotan::Think::KlotanSpinPattern& p = patterns[1];
    const Klotan::Think::KlotanSpinPattern m = p.Mirror();
    EXPECT_EQ(m.anchorX, p.width - 1 - p.anchorX);
    EXPECT_EQ(m.rotation, 3);  // 1 and 3 trade places
    EXPECT_EQ(m.steps[0], 1);  // left turns become right turns
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) EXPECT_EQ(m.Code(x, y), p.Code(p.width - 1 - x, y));
    }
    EXPECT_TRUE(patterns[3].disabled);
    static_cast<void>(Klotan::Think::GetSpinPatterns(5, &count));
    EXPECT_EQ(count, 0u);
}


// --- The falling piece at rest ------------------------------------------------------------------

struct RestCase {
    const char* change;
    std::vector<std::string> rowsBottomUp;
    int32_t column;
    std::function<void(Klotan::Field::KlotanFieldClassic&)> apply;
};

class KlotanRestTest : public ::testing::TestWithParam<RestCase> {};

bool RestsByCollision(const Klotan::Field::KlotanFieldClassic& field) {
    const Klotan::KlotanPiece* piece = field.GetCurrentPiece();
    return piece && piece->CollidesAt(piece->GetColumn(), piece->GetRow() - 1, piece->GetRotation());
}

// The brain asks first (its field keeps the answer), then the piece or the cells change: it
// must see the piece rest exactly when the piece's collision test one row lower says so.
TEST_P(KlotanRestTest, TheBrainSeesThePieceRestAsItsCollisionTestSaysAfterEveryChange) {
    const RestCase& c = GetParam();
    SCOPED_TRACE(c.change);
    KlotanTest::Match match;
    Klotan::Field::KlotanFieldClassic& field = *match[0].field;
    match.LoadRows(0, c.rowsBottomUp);
    field.SpawnPiece(Klotan::Field::PieceRecord{Klotan::kPieceT, -1}, true);
    field.GetCurrentPiece()->SetPosition(c.column, 2);
    Classic brain(match[0].player, ProbeClassic::Level(0), 1);
    EXPECT_EQ(brain.IsResultFinal(), RestsByCollision(field));
    c.apply(field);
    EXPECT_EQ(brain.IsResultFinal(), RestsByCollision(field));
}

const std::vector<std::string> kOpenRows = {"XXXXXXXXX.", "X........."};
const std::vector<std::string> kUnderRows = {"XXXXXXXXX.", "X...X....."};
const int32_t kRestPushedRow[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, -1};

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanRestTest,
    ::testing::Values(
        RestCase{"nothing changes over room below", kOpenRows, 4, [](Klotan::Field::KlotanFieldClassic&) {}},
        RestCase{"nothing changes over the stack", kUnderRows, 4, [](Klotan::Field::KlotanFieldClassic&) {}},
        RestCase{"a cell written under the piece", kOpenRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.GetPlayfield()->SetCell(4, 1, Klotan::kCellGarbage); }},
        RestCase{"a cell under the piece emptied", kUnderRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.GetPlayfield()->SetCell(4, 1, Klotan::kCellEmpty); }},
        RestCase{"the piece steps down", kOpenRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { EXPECT_TRUE(f.StepPieceDown()); }},
        RestCase{"the piece moves over the stack", {"XXXXXXXXX.", "XXX......."}, 5,
                 [](Klotan::Field::KlotanFieldClassic& f) { EXPECT_TRUE(f.MovePieceToColumn(3)); }},
        RestCase{"the piece turns", kOpenRows, 4, [](Klotan::Field::KlotanFieldClassic& f) { f.SetPieceRotation(1); }},
        RestCase{"garbage rises", kOpenRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.GetPlayfield()->AddGarbageRows(1, 9); }},
        RestCase{"a row pushed in", kOpenRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.GetPlayfield()->PushRow(kRestPushedRow); }},
        RestCase{"the cells cleared", kUnderRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.GetPlayfield()->Clear(); }},
        RestCase{"the piece deleted", kUnderRows, 4,
                 [](Klotan::Field::KlotanFieldClassic& f) { f.DeleteCurrentPiece(); }}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
