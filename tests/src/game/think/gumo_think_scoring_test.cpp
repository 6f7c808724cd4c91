// The blob brain's connection score, which counts each blob's diagonals where the scan meets
// it, against the score that counted them group by group as its flood reached each blob: on
// ten thousand seeded fields, linked as the simulator links them, some with links left to
// cells no blob holds any more, the two must agree for every weight of the diagonals, and so
// must the score on the brain's bit-mask board wherever the board holds the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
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

}  // namespace

namespace {

using Gumo::ChainSimulate::CompactCell;

bool IsColourKind(uint8_t kind) { return kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindColorLast; }

// Links every colour of the play rows to its like neighbours there, as the simulator's
// relinking leaves a field, and nothing else.
void LinkLikeNeighbours(std::vector<CompactCell>* field, int32_t columns, int32_t rows) {
    constexpr int32_t kFirstPlayRow = 3;
    auto& cells = *field;
    for (CompactCell& cell : cells) cell.flags &= static_cast<uint8_t>(~0x0Fu);
    for (int32_t row = kFirstPlayRow; row <= rows - 2; ++row) {
        for (int32_t column = 1; column <= columns - 2; ++column) {
            CompactCell& cell = cells[static_cast<size_t>(row * columns + column)];
            if (!IsColourKind(cell.kind)) continue;
            CompactCell& right = cells[static_cast<size_t>(row * columns + column + 1)];
            if (column + 1 <= columns - 2 && right.kind == cell.kind) {
                cell.flags |= Gumo::kLinkRight;
                right.flags |= Gumo::kLinkLeft;
            }
            CompactCell& below = cells[static_cast<size_t>((row + 1) * columns + column)];
            if (row + 1 <= rows - 2 && below.kind == cell.kind) {
                cell.flags |= Gumo::kLinkDown;
                below.flags |= Gumo::kLinkUp;
            }
        }
    }
}

// What a placement leaves: a pair dropped into a column (onto whatever lies below), now and
// then a few blobs erased as a chain would, or a link left behind to a cell emptied since.
std::vector<CompactCell> PlacedField(const std::vector<CompactCell>& base, int32_t columns, int32_t rows, std::mt19937& random) {
    std::vector<CompactCell> cells = base;
    auto at = [&](int32_t column, int32_t row) -> CompactCell& { return cells[static_cast<size_t>(row * columns + column)]; };
    const int32_t column = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(columns - 2));
    for (int32_t part = 0; part < 2; ++part) {
        int32_t row = 1;
        while (row + 1 <= rows - 2 && at(column, row + 1).kind == Gumo::kKindEmpty) ++row;
        if (at(column, row).kind != Gumo::kKindEmpty) break;
        at(column, row).kind = static_cast<uint8_t>(1 + random() % 4);
    }
    if (random() % 4 == 0) {
        // Blobs of one colour taken from anywhere on the field.
        const auto kind = static_cast<uint8_t>(1 + random() % 4);
        for (CompactCell& cell : cells) {
            if (cell.kind == kind && random() % 3 == 0) cell.kind = Gumo::kKindEmpty;
        }
    }
    LinkLikeNeighbours(&cells, columns, rows);
    if (random() % 8 == 0) {
        // A blob taken away after the links were made: its neighbours keep their links to it.
        for (CompactCell& cell : cells) {
            if (IsColourKind(cell.kind) && (cell.flags & 0x0F) && random() % 4 == 0) {
                cell.kind = Gumo::kKindEmpty;
                cell.flags = 0;
                break;
            }
        }
    }
    return cells;
}

struct ScoreShape {
    const char* name;
    int32_t columns;
    int32_t rows;
    uint8_t fixedKind;
};

class LinkedGroupScoreChangesTest : public ::testing::TestWithParam<ScoreShape> {};

// The score that counts again only what changed since the field it scored last, against the
// walk over every blob: on runs of fields as a brain's placements leave them (a pair dropped in
// a column, blobs erased, links left behind that both must decline), with the weights, the
// diagonals' gain and whether they count changing now and then, every answer and score alike.
TEST_P(LinkedGroupScoreChangesTest, CountingOnlyWhatChangedScoresAsTheFullWalk) {
    const ScoreShape& shape = GetParam();
    constexpr int32_t kFieldsARun = 10;
    constexpr int32_t kUnits[] = {512, 256, 128};
    auto changes = std::make_unique<Gumo::Think::LinkedGroupScore>();
    auto reference = std::make_unique<Gumo::Think::LinkedGroupScore>();
    reference->SetReferenceWalk(true);
    std::vector<uint8_t> weights(static_cast<size_t>(shape.columns * shape.rows));
    int32_t failures = 0;
    int32_t scored = 0;
    int32_t declined = 0;
    for (uint32_t run = 0; run < kScoredFieldCount / kFieldsARun && failures < 5; ++run) {
        std::mt19937 random(run * 7717u + 3u);
        // The weights stay for a few runs, as a brain's template stays for its decisions.
        if (run % 4 == 0) {
            for (uint8_t& weight : weights) weight = static_cast<uint8_t>(random() % 60);
        }
        std::vector<CompactCell> base = GumoTest::MakeSeededCells(static_cast<GumoTest::Filling>(run % 4), run, shape.columns,
                                                                 shape.rows, shape.fixedKind);
        for (CompactCell& cell : base) {
            if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
        }
        LinkLikeNeighbours(&base, shape.columns, shape.rows);
        int32_t unit = kUnits[run % 3];
        bool diagonal = run % 5 != 0;
        for (int32_t i = 0; i < kFieldsARun && failures < 5; ++i) {
            if (random() % 6 == 0) unit = kUnits[random() % 3];
            if (random() % 9 == 0) diagonal = !diagonal;
            // Most fields come from the run's field; now and then the run goes on from the last.
            const std::vector<CompactCell> field = i == 0 ? base : PlacedField(base, shape.columns, shape.rows, random);
            if (random() % 3 == 0) base = field;
            const Gumo::Think::LinkedGroupScore::Terms terms{weights.data(), unit, diagonal};
            int64_t expected = 7;
            int64_t actual = 7;
            const bool expectedOk = reference->Score(field.data(), shape.columns, shape.rows, terms, &expected);
            const bool actualOk = changes->Score(field.data(), shape.columns, shape.rows, terms, &actual);
            if (expectedOk) ++scored;
            else ++declined;
            if (actualOk == expectedOk && actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "run " << run << " field " << i << ": " << actualOk << " " << actual << " instead of " << expectedOk
                          << " " << expected;
        }
    }
    EXPECT_GT(scored, kScoredFieldCount / 2);
    EXPECT_GT(declined, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LinkedGroupScoreChangesTest,
                         ::testing::Values(ScoreShape{"Blob", 8, 16, 0}, ScoreShape{"Mixed", 12, 27, KloGumo::kKindBlockCell}),
                         [](const ::testing::TestParamInfo<ScoreShape>& info) { return info.param.name; });

}  // namespace
