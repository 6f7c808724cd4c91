// The blob brain's connection score, which counts each blob's diagonals where the scan meets
// it, against the score that counted them group by group as its flood reached each blob: on
// ten thousand seeded fields, linked as the simulator links them, some with links left to
// cells no blob holds any more, the two must agree for every weight of the diagonals, and so
// must the score on the brain's bit-mask board wherever the board holds the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/linked_group_score.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/think/probe_match.h"

namespace {

constexpr int32_t kScoredFieldCount = 10000;

class ScoringProbe final : public Gumo::Think::Base {
public:
    using Base::Base;

    void SetScored(const std::vector<Cell>& cells, uint8_t lastPotential, uint16_t blobCount) {
        std::copy(cells.begin(), cells.end(), scoredCells_.begin());
        lastPotential_ = lastPotential;
        blobCount_ = blobCount;
    }
    [[nodiscard]] size_t CellCount() const { return scoredCells_.size(); }
    [[nodiscard]] int32_t Score() {
        boardLoaded_ = 0;
        return ScoreConnections();
    }
    // The score on the brain's board, when the board holds the cells.
    [[nodiscard]] bool ScoreOnBoard(int32_t* score) {
        boardLoaded_ = LoadBoard() ? 1 : 0;
        *score = ScoreConnections();
        const bool loaded = boardLoaded_ != 0;
        boardLoaded_ = 0;
        return loaded;
    }

    // The score of the one walk over the blobs, when the field's links pair up.
    [[nodiscard]] bool ScoreLinked(int32_t* score) {
        const int32_t unit = lastPotential_ < 4 ? 512 : (lastPotential_ < 6 ? 256 : 128);
        const bool diagonal = !presetMode_ && ((HasFlag(kChainPotential) && lastPotential_ < 6) ||
                                               (!HasFlag(kChainPotential) && blobCount_ <= 17));
        int64_t sum = 10000000;
        Gumo::Think::LinkedGroupScore linked;
        if (!linked.Score(scoredCells_.data(), columns_, rows_, {templateWeights_.data(), unit, diagonal}, &sum)) return false;
        *score = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN + 1, INT32_MAX));
        return true;
    }

    // The score as it was counted before: each group's blobs counted their diagonals as the
    // flood reached them.
    [[nodiscard]] int32_t ScoreGroupByGroup() {
        const Cell* cells = scoredCells_.data();
        const int32_t unit = lastPotential_ < 4 ? 512 : (lastPotential_ < 6 ? 256 : 128);
        const bool potentialTerms = HasFlag(kChainPotential);
        const bool diagonal =
            !presetMode_ && ((potentialTerms && lastPotential_ < 6) || (!potentialTerms && blobCount_ <= 17));
        int64_t result = 10000000;
        std::fill(visited_.begin(), visited_.end(), 0);
        for (int32_t row = 1; row <= rows_ - 2; ++row) {
            for (int32_t column = 1; column <= columns_ - 2; ++column) {
                const int32_t start = Index(column, row);
                if (!IsColour(cells[start].kind) || visited_[static_cast<size_t>(start)]) continue;
                const uint32_t n = FloodGroup(cells, start);
                for (uint32_t i = 0; diagonal && i < n; ++i) {
                    const int32_t g = groupBuffer_[i];
                    const int32_t gc = g % columns_;
                    const int32_t gr = g / columns_;
                    const uint8_t kind = cells[g].kind;
                    const int32_t gain = (cells[g].flags & Gumo::ChainSimulate::GumoChainSimulateBase::kLinkMask) ? unit / 2 : unit;
                    for (int32_t depth = 1; depth <= 3; ++depth) {
                        if (gr >= rows_ - 1 - depth) break;
                        for (int32_t dx : {1, -1}) {
                            const int32_t c = gc + dx;
                            if (c < 1 || c > columns_ - 2) continue;
                            if (cells[Index(c, gr + depth)].kind == kind) result += gain;
                        }
                    }
                }
                const int32_t k = (50 - templateWeights_[static_cast<size_t>(start)]) * 256;
                result -= static_cast<int64_t>(k >> 2) * n * n + k;
            }
        }
        return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN + 1, INT32_MAX));
    }
};

// Links a seeded field as the simulator links it, then, now and then, leaves a link behind
// to a cell emptied since, or to a blob put in the top row.
std::vector<Gumo::ChainSimulate::CompactCell> LinkedField(Gumo::ChainSimulate::GumoChainSimulateBase* simulator,
                                                          uint32_t seed, uint8_t fixedKind = 0) {
    using Gumo::ChainSimulate::CompactCell;
    const auto filling = static_cast<GumoTest::Filling>(seed % 4);
    simulator->LoadCells(GumoTest::MakeSeededCells(filling, seed, simulator->GetColumnCount(), simulator->GetRowCount(),
                                                    fixedKind)
                             .data());
    simulator->RelinkAll(simulator->GetCells());
    const int32_t columns = simulator->GetColumnCount();
    std::vector<CompactCell> cells(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    std::mt19937 random(seed);
    if (random() % 3 == 0) {
        // A linked blob taken away: its neighbours keep their links to it.
        for (CompactCell& cell : cells) {
            if (cell.kind >= Gumo::kKindColorFirst && cell.kind <= Gumo::kKindColorLast && (cell.flags & 0x0F) &&
                random() % 4 == 0) {
                cell.kind = Gumo::kKindEmpty;
                cell.flags = 0;
                break;
            }
        }
    }
    if (random() % 3 == 0) {
        // A blob in the top row linked to a blob of its colour below it.
        const int32_t column = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(columns - 2));
        CompactCell& below = cells[static_cast<size_t>(column + columns)];
        if (below.kind >= Gumo::kKindColorFirst && below.kind <= Gumo::kKindColorLast) {
            CompactCell& top = cells[static_cast<size_t>(column)];
            top.kind = below.kind;
            top.flags = Gumo::kLinkDown;
            below.flags |= Gumo::kLinkUp;
        }
    }
    return cells;
}

TEST(ConnectionScoreTest, CountingDiagonalsWhereTheScanMeetsThemScoresAsCountingThemByGroup) {
    ThinkTest::ProbeMatch<ScoringProbe> match;
    ScoringProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    Gumo::Player::GumoPlayerBase* player = match.FirstPlayer();
    ASSERT_NE(player, nullptr);
    // A work of the player: freed with it.
    auto* simulator = new Gumo::ChainSimulate::GumoChainSimulateBase(player);
    ASSERT_EQ(simulator->GetCellCount(), brain->CellCount());
    // The weights of the diagonals the brain's last potential chooses, and counts of blobs
    // that leave the diagonals out.
    constexpr uint8_t kPotentials[] = {0, 4, 5, 7};
    constexpr uint16_t kBlobCounts[] = {3, 40};
    int32_t failures = 0;
    int32_t boardFields = 0;
    for (uint32_t seed = 1; seed <= kScoredFieldCount && failures < 5; ++seed) {
        const std::vector<Gumo::ChainSimulate::CompactCell> cells = LinkedField(simulator, seed);
        const uint8_t potential = kPotentials[seed % 4];
        const uint16_t blobs = kBlobCounts[(seed / 4) % 2];
        brain->SetScored(cells, potential, blobs);
        const int32_t expected = brain->ScoreGroupByGroup();
        const int32_t actual = brain->Score();
        if (actual != expected) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << actual << " instead of " << expected;
        }
        int32_t onBoard = 0;
        if (brain->ScoreOnBoard(&onBoard)) {
            ++boardFields;
            if (onBoard != expected) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << ": " << onBoard << " on the board instead of " << expected;
            }
        }
    }
    // The fields with floating blobs, hard garbage or links left to emptied cells or the top
    // row stay off the board.
    EXPECT_GT(boardFields, kScoredFieldCount / 10);
    EXPECT_LT(boardFields, kScoredFieldCount);
}

// The walk over the blobs of a field whose links pair up against the flood, on fields with
// four-block cells among the blobs (which no link joins) as the mixed brain scores them, and
// without: it must decline every field with a link left behind and score the others alike.
TEST(ConnectionScoreTest, TheWalkOverPairedLinksScoresAsTheFloodOrDeclines) {
    ThinkTest::ProbeMatch<ScoringProbe> match;
    ScoringProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    // A work of the player: freed with it.
    auto* simulator = new Gumo::ChainSimulate::GumoChainSimulateBase(match.FirstPlayer());
    constexpr uint8_t kFixedKinds[] = {0, KloGumo::kKindBlockCell};
    constexpr uint8_t kPotentials[] = {0, 4, 5, 7};
    constexpr uint16_t kBlobCounts[] = {3, 40};
    int32_t failures = 0;
    int32_t walked = 0;
    for (uint32_t seed = 1; seed <= kScoredFieldCount && failures < 5; ++seed) {
        const std::vector<Gumo::ChainSimulate::CompactCell> cells = LinkedField(simulator, seed, kFixedKinds[seed % 2]);
        brain->SetScored(cells, kPotentials[(seed / 2) % 4], kBlobCounts[(seed / 8) % 2]);
        const int32_t expected = brain->ScoreGroupByGroup();
        int32_t actual = 0;
        if (!brain->ScoreLinked(&actual)) continue;
        ++walked;
        if (actual != expected) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << actual << " instead of " << expected;
        }
    }
    // The fields with links left to emptied cells or the top row go to the flood.
    EXPECT_GT(walked, kScoredFieldCount / 2);
    EXPECT_LT(walked, kScoredFieldCount);
}

// The brain with its evaluation of a placement's losing columns and top rows off the board.
class PenaltyProbe final : public Gumo::Think::Base {
public:
    using Base::Base;

    [[nodiscard]] int32_t Columns() const { return columns_; }
    [[nodiscard]] int32_t Rows() const { return rows_; }
    [[nodiscard]] int32_t LosingRow() const { return losingRow_; }
    void SetLosingRow(int32_t row) { losingRow_ = row; }
    // The penalties of the cells' losing columns and top rows, the cells read a cell at a time
    // when `reference`; the losing row is read as the placement's evaluation reads it first.
    [[nodiscard]] int32_t Penalty(const std::vector<Cell>& cells, uint32_t deathColumns, bool reference) {
        Evaluate(deathColumns, reference);
        return CellsShapePenalty(cells.data(), LosingRowFilled(cells.data()));
    }
    // Whether the placement leaving the simulator's cells as `cells` is thrown away.
    [[nodiscard]] bool Blocked(const std::vector<Cell>& cells, uint32_t deathColumns, bool reference) {
        simulator_->LoadCells(cells.data());
        Evaluate(deathColumns, reference);
        discard_ = 0;
        const bool blocked = IsDeathColumnBlocked(LosingRowFilled(simulator_->GetCells()));
        discard_ = 0;
        return blocked;
    }

private:
    void Evaluate(uint32_t deathColumns, bool reference) {
        deathColumns_ = deathColumns;
        referenceEvaluation_ = reference ? 1 : 0;
        boardPlaced_ = 0;
    }
};

// Off the board a placement's losing columns and two top rows are read a row at a time, the
// losing row read once for its check and the score; on seeded fields whose top rows hold
// blobs, garbage, walls and gaps in every pattern, under every kind of losing columns, the
// penalties and the thrown-away placements must be those of the reading a cell at a time,
// whether the losing row is the top row (the blob rules'), the second (the mixed rules') or
// below both.
class ShapePenaltyTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(ShapePenaltyTest, RowsReadAtOnceChargeAsCellsReadOneByOne) {
    ThinkTest::ProbeMatch<PenaltyProbe> match;
    PenaltyProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    brain->SetLosingRow(GetParam());
    const int32_t columns = brain->Columns();
    const int32_t rows = brain->Rows();
    ASSERT_GE(rows, brain->LosingRow() + 3);
    // A kind past 127 must not read as empty however the kinds are packed.
    constexpr uint8_t kTopKinds[] = {Gumo::kKindEmpty, Gumo::kKindEmpty, 1, 2, 3, Gumo::kKindOjama, Gumo::kKindWall, 200};
    const uint32_t playing = ((1u << (columns - 1)) - 1u) & ~1u;
    int32_t failures = 0;
    int32_t blockedFields = 0;
    for (uint32_t seed = 1; seed <= kScoredFieldCount && failures < 5; ++seed) {
        std::mt19937 random(seed);
        std::vector<Gumo::ChainSimulate::CompactCell> cells =
            GumoTest::MakeSeededCells(static_cast<GumoTest::Filling>(seed % 4), seed, columns, rows, 0);
        for (int32_t r = 2; r <= brain->LosingRow() + 2; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                // The walls too now and then: the top rows' scan reads them beside the outer columns.
                if ((c == 0 || c == columns - 1) && random() % 8 != 0) continue;
                cells[static_cast<size_t>(c + r * columns)].kind = kTopKinds[random() % std::size(kTopKinds)];
            }
        }
        const uint32_t deathColumns = seed % 5 == 0 ? 0u : static_cast<uint32_t>(random()) & playing;
        const int32_t expected = brain->Penalty(cells, deathColumns, true);
        const int32_t actual = brain->Penalty(cells, deathColumns, false);
        const bool blocked = brain->Blocked(cells, deathColumns, true);
        blockedFields += blocked ? 1 : 0;
        const bool blockedByRows = brain->Blocked(cells, deathColumns, false);
        if (actual != expected || blockedByRows != blocked) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": penalty " << actual << " instead of " << expected << ", blocked "
                          << blockedByRows << " instead of " << blocked;
        }
    }
    EXPECT_GT(blockedFields, kScoredFieldCount / 10);
    EXPECT_LT(blockedFields, kScoredFieldCount);
}

INSTANTIATE_TEST_SUITE_P(LosingRows, ShapePenaltyTest, ::testing::Values(3, 4, 5));

}  // namespace
