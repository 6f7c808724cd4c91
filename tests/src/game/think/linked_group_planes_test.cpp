// The connection score on bit planes of the field against the walk over its blobs: on many
// thousands of seeded fields of every shape the planes hold (the blob and the mixed field's
// among them), empty, middle, crowded, with garbage and four-block cells, linked to their like
// neighbours or across colours, with big groups of few colours, and with links that do not
// pair up, both must decline the same fields and add the same sum to the others.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/think/linked_group_planes.h"
#include "src/game/think/linked_group_score.h"
#include "tests/src/game/gumo/support/seeded_cells.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::Think::ConnectionTerms;
using Gumo::Think::LinkedGroupPlanes;
using Gumo::Think::LinkedGroupScore;

constexpr int32_t kFieldsPerShape = 4000;
constexpr int32_t kUnits[] = {512, 256, 128};

struct Shape {
    int32_t columns;  // walls included
    int32_t rows;     // the top row and the floor included
};

bool IsColour(uint8_t kind) { return kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindColorLast; }

// A seeded field of the shape: the filling's columns of up to `colours` colours, garbage and,
// for every other seed, four-block cells, each blob linked to its like neighbours (the top row
// too, the floor and walls not); then, now and then, a fault or a twist of its links.
class SeededField {
public:
    SeededField(const Shape& shape, uint32_t seed) : shape_(shape), random_(seed) {
        const auto filling = static_cast<GumoTest::Filling>(seed % 4);
        const uint8_t fixedKind = (seed / 4) % 2 ? static_cast<uint8_t>(KloGumo::kKindBlockCell) : 0;
        cells_ = GumoTest::MakeSeededCells(filling, seed, shape.columns, shape.rows, fixedKind);
        // Few colours make big groups.
        const uint32_t colours = 2 + (seed / 8) % 4;
        for (CompactCell& cell : cells_) {
            if (IsColour(cell.kind)) cell.kind = static_cast<uint8_t>(1 + (cell.kind - 1 + seed) % colours);
        }
        if (random_() % 4 == 0) FillTopRow();
        LinkLikeNeighbours();
        if (random_() % 3 == 0) TwistLinks();
        if (random_() % 2 == 0) BreakALink();
    }

    [[nodiscard]] const std::vector<CompactCell>& Cells() const { return cells_; }

private:
    CompactCell& At(int32_t c, int32_t r) { return cells_[static_cast<size_t>(c + r * shape_.columns)]; }
    [[nodiscard]] int32_t RandomColumn() { return 1 + static_cast<int32_t>(random_() % static_cast<uint32_t>(shape_.columns - 2)); }
    [[nodiscard]] int32_t RandomRow() { return static_cast<int32_t>(random_() % static_cast<uint32_t>(shape_.rows - 1)); }
    [[nodiscard]] bool Inside(int32_t c, int32_t r) const {
        return c >= 1 && c <= shape_.columns - 2 && r >= 0 && r <= shape_.rows - 2;
    }

    void FillTopRow() {
        for (int32_t c = 1; c <= shape_.columns - 2; ++c) {
            if (random_() % 2) At(c, 0).kind = static_cast<uint8_t>(1 + random_() % 5);
        }
    }

    void LinkLikeNeighbours() {
        struct Step {
            int32_t dc, dr;
            uint8_t link;
        };
        constexpr Step kSteps[] = {{0, 1, Gumo::kLinkDown}, {0, -1, Gumo::kLinkUp}, {1, 0, Gumo::kLinkRight}, {-1, 0, Gumo::kLinkLeft}};
        for (int32_t r = 0; r <= shape_.rows - 2; ++r) {
            for (int32_t c = 1; c <= shape_.columns - 2; ++c) {
                CompactCell& cell = At(c, r);
                if (!IsColour(cell.kind)) continue;
                for (const Step& step : kSteps) {
                    if (Inside(c + step.dc, r + step.dr) && At(c + step.dc, r + step.dr).kind == cell.kind) cell.flags |= step.link;
                }
            }
        }
    }

    // Links that still pair up but join other than like neighbours: a link pair cut, or two
    // blobs of different colours linked.
    void TwistLinks() {
        for (int32_t n = 1 + static_cast<int32_t>(random_() % 6); n > 0; --n) {
            const int32_t c = RandomColumn();
            const int32_t r = 1 + RandomRow() % (shape_.rows - 2);
            const bool down = random_() % 2;
            const int32_t oc = down ? c : c + 1;
            const int32_t orow = down ? r + 1 : r;
            if (!Inside(oc, orow) || orow > shape_.rows - 2) continue;
            CompactCell& a = At(c, r);
            CompactCell& b = At(oc, orow);
            if (!IsColour(a.kind) || !IsColour(b.kind)) continue;
            const uint8_t there = down ? Gumo::kLinkDown : Gumo::kLinkRight;
            const uint8_t back = down ? Gumo::kLinkUp : Gumo::kLinkLeft;
            if (a.flags & there) {
                a.flags &= static_cast<uint8_t>(~there);
                b.flags &= static_cast<uint8_t>(~back);
            } else {
                a.flags |= there;
                b.flags |= back;
            }
        }
    }

    // A link that no longer pairs up, of the kinds the fields come with, or a flag the score
    // must not read.
    void BreakALink() {
        const int32_t c = RandomColumn();
        const int32_t r = RandomRow();
        CompactCell& cell = At(c, r);
        switch (random_() % 6) {
            case 0:  // a linked blob taken away, its neighbours keep their links to it
                for (CompactCell& other : cells_) {
                    if (IsColour(other.kind) && (other.flags & 0x0F) && random_() % 4 == 0) {
                        other = CompactCell{Gumo::kKindEmpty, 0, other.index};
                        break;
                    }
                }
                break;
            case 1:  // a link one way only
                if (IsColour(cell.kind)) cell.flags ^= static_cast<uint8_t>(1u << (random_() % 4));
                break;
            case 2:  // a blob linked to garbage that links back
                if (IsColour(cell.kind) && Inside(c, r + 1) && At(c, r + 1).kind == Gumo::kKindOjama) {
                    cell.flags |= Gumo::kLinkDown;
                    At(c, r + 1).flags |= Gumo::kLinkUp;
                }
                break;
            case 3:  // a link across a wall
                if (IsColour(At(shape_.columns - 2, r).kind)) At(shape_.columns - 2, r).flags |= Gumo::kLinkRight;
                break;
            case 4:  // links on cells that are not blobs, which the score leaves alone
                for (CompactCell& other : cells_) {
                    if (!IsColour(other.kind) && random_() % 8 == 0) other.flags |= static_cast<uint8_t>(random_() % 16);
                }
                break;
            default:  // the flag of a blob that was hard
                if (IsColour(cell.kind)) cell.flags |= Gumo::ChainSimulate::GumoChainSimulateBase::kWasHard;
                break;
        }
    }

    Shape shape_;
    std::mt19937 random_;
    std::vector<CompactCell> cells_;
};

// Every cell's weight, often above the neutral 50 so that charges turn into gains.
std::vector<uint8_t> SeededWeights(size_t count, uint32_t seed) {
    std::mt19937 random(seed * 7919u + 1u);
    std::vector<uint8_t> weights(count);
    for (uint8_t& w : weights) w = static_cast<uint8_t>(random() % 4 == 0 ? random() % 256 : random() % 60);
    return weights;
}

// The terms of a seed's score: its unit and whether diagonals count.
ConnectionTerms SeededTerms(const std::vector<uint8_t>& weights, uint32_t seed) {
    return {weights.data(), kUnits[seed % 3], (seed / 3) % 2 == 0};
}

class PlanesAgainstWalkTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PlanesAgainstWalkTest, ScoresAndDeclinesAsTheWalk) {
    const Shape shape = GetParam();
    ASSERT_TRUE(LinkedGroupPlanes::Holds(shape.columns, shape.rows));
    int32_t failures = 0;
    int32_t scored = 0;
    int32_t declined = 0;
    for (uint32_t seed = 1; seed <= kFieldsPerShape && failures < 5; ++seed) {
        const SeededField field(shape, seed);
        const std::vector<uint8_t> weights = SeededWeights(field.Cells().size(), seed);
        const ConnectionTerms terms = SeededTerms(weights, seed);
        const int64_t start = static_cast<int64_t>(seed) * 1000003;
        int64_t walked = start;
        int64_t onPlanes = start;
        LinkedGroupScore walk;
        LinkedGroupPlanes planes;
        const bool walkScores = walk.ScoreByWalk(field.Cells().data(), shape.columns, shape.rows, terms, &walked);
        const bool planesScore = planes.Score(field.Cells().data(), shape.columns, shape.rows, terms, &onPlanes);
        (walkScores ? scored : declined)++;
        if (walkScores != planesScore || walked != onPlanes) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": planes " << (planesScore ? "scored " : "declined ") << onPlanes - start
                          << ", the walk " << (walkScores ? "scored " : "declined ") << walked - start;
        }
    }
    // Both ways are taken often.
    EXPECT_GT(scored, kFieldsPerShape / 4);
    EXPECT_GT(declined, kFieldsPerShape / 40);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlanesAgainstWalkTest,
                         ::testing::Values(Shape{8, 16},    // the blob field
                                           Shape{10, 23},   // the mixed field
                                           Shape{10, 32},   // the tallest and widest the planes hold
                                           Shape{3, 5},     // one column
                                           Shape{5, 9}, Shape{9, 27}, Shape{7, 30}));

// A settled field as the mixed board takes it: stacks on the floor of colours, plain garbage
// and four-block cells, up to the hidden rows now and then, each colour linked to exactly its
// like neighbours below the hidden rows; for some seeds a link the board refuses.
std::vector<CompactCell> SettledLikeLinkedField(const Shape& shape, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<CompactCell> cells(static_cast<size_t>(shape.columns * shape.rows));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = CompactCell{Gumo::kKindEmpty, 0, static_cast<uint16_t>(i)};
    auto at = [&](int32_t c, int32_t r) -> CompactCell& { return cells[static_cast<size_t>(c + r * shape.columns)]; };
    for (int32_t r = 0; r < shape.rows; ++r) at(0, r).kind = at(shape.columns - 1, r).kind = Gumo::kKindWall;
    for (int32_t c = 0; c < shape.columns; ++c) at(c, shape.rows - 1).kind = Gumo::kKindWall;
    const int32_t bottom = shape.rows - 2;
    const uint32_t colours = 2 + seed % 4;  // few colours make big groups
    const uint32_t crowding = seed % 3;     // low, middle, up to the hidden rows
    for (int32_t c = 1; c <= shape.columns - 2; ++c) {
        const auto span = static_cast<uint32_t>(bottom + 1);
        const int32_t height = static_cast<int32_t>(random() % (1 + span * (crowding + 1) / 3));
        for (int32_t r = bottom; r > bottom - height && r >= 0; --r) {
            const uint32_t roll = random() % 100;
            uint8_t kind = static_cast<uint8_t>(Gumo::kKindColorFirst + random() % colours);
            if (roll < 8) kind = Gumo::kKindOjama;
            else if (roll < 12 && seed % 2) kind = static_cast<uint8_t>(KloGumo::kKindBlockCell);
            at(c, r).kind = kind;
        }
    }
    for (int32_t r = Gumo::ChainSimulate::RowMasks::kFirstPlayRow; r <= bottom; ++r) {
        for (int32_t c = 1; c <= shape.columns - 2; ++c) {
            CompactCell& cell = at(c, r);
            if (!IsColour(cell.kind)) continue;
            if (r < bottom && at(c, r + 1).kind == cell.kind) cell.flags |= Gumo::kLinkDown;
            if (r > Gumo::ChainSimulate::RowMasks::kFirstPlayRow && at(c, r - 1).kind == cell.kind) cell.flags |= Gumo::kLinkUp;
            if (c < shape.columns - 2 && at(c + 1, r).kind == cell.kind) cell.flags |= Gumo::kLinkRight;
            if (c > 1 && at(c - 1, r).kind == cell.kind) cell.flags |= Gumo::kLinkLeft;
        }
    }
    if (seed % 7 == 0) {
        // A link cut on one side, or one into the hidden rows.
        CompactCell& cell = at(1 + static_cast<int32_t>(random() % static_cast<uint32_t>(shape.columns - 2)),
                               static_cast<int32_t>(random() % static_cast<uint32_t>(bottom + 1)));
        if (IsColour(cell.kind)) cell.flags ^= static_cast<uint8_t>(1u << (random() % 4));
    }
    return cells;
}

// A scorer made on memory left holding set bits everywhere, as a former use may leave the
// stack: a score that reads any part of the planes it did not write first is off.
class ScorerOnUsedMemory {
public:
    ScorerOnUsedMemory() {
        std::memset(storage_, 0xFF, sizeof storage_);
        // The filling must reach the memory before the scorer is made on it.
        asm volatile("" : : "r"(storage_) : "memory");
        planes_ = new (storage_) LinkedGroupPlanes;
    }
    ~ScorerOnUsedMemory() { planes_->~LinkedGroupPlanes(); }
    ScorerOnUsedMemory(const ScorerOnUsedMemory&) = delete;
    ScorerOnUsedMemory& operator=(const ScorerOnUsedMemory&) = delete;

    LinkedGroupPlanes* operator->() { return planes_; }

private:
    alignas(LinkedGroupPlanes) unsigned char storage_[sizeof(LinkedGroupPlanes)];
    LinkedGroupPlanes* planes_ = nullptr;
};

// The score built from the mixed board's masks against the walk over the cells: on every
// field the board takes, both score and add the same sum.
class MaskedPlanesAgainstWalkTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MaskedPlanesAgainstWalkTest, ScoresTheBoardsFieldsAsTheWalk) {
    constexpr int32_t kTopRow = 2;
    const Shape shape = GetParam();
    auto board = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    int32_t failures = 0;
    int32_t taken = 0;
    for (uint32_t seed = 1; seed <= kFieldsPerShape && failures < 5; ++seed) {
        const std::vector<CompactCell> cells = SettledLikeLinkedField(shape, seed);
        // Now and then a field unlike the last, read whole.
        if (seed % 5 == 0) board->ForgetField();
        if (!board->Load(cells.data(), shape.columns, shape.rows, kTopRow)) continue;
        ++taken;
        const std::vector<uint8_t> weights = SeededWeights(cells.size(), seed);
        const ConnectionTerms terms = SeededTerms(weights, seed);
        const int64_t start = static_cast<int64_t>(seed) * 1000003;
        int64_t walked = start;
        int64_t onMasks = start;
        LinkedGroupScore walk;
        ScorerOnUsedMemory planes;
        const bool walkScores = walk.ScoreByWalk(cells.data(), shape.columns, shape.rows, terms, &walked);
        const bool masksScore =
            planes->ScoreLikeLinked(board->LoadedColumns(), board->PlayingColumns(), shape.rows, terms, &onMasks);
        if (walkScores && masksScore && walked == onMasks) continue;
        ++failures;
        ADD_FAILURE() << "seed " << seed << ": masks " << (masksScore ? "scored " : "declined ") << onMasks - start
                      << ", the walk " << (walkScores ? "scored " : "declined ") << walked - start;
    }
    // The board takes most of the fields (not those with a broken link).
    EXPECT_GT(taken, kFieldsPerShape / 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MaskedPlanesAgainstWalkTest,
                         ::testing::Values(Shape{10, 23},  // the mixed field
                                           Shape{8, 16}, Shape{10, 32}, Shape{3, 5}, Shape{7, 30}));

// A field past the planes' columns or rows is scored by the walk.
TEST(LinkedGroupScoreTest, FieldsBeyondThePlanesAreWalked) {
    for (const Shape shape : {Shape{11, 20}, Shape{8, 33}, Shape{14, 40}}) {
        ASSERT_FALSE(LinkedGroupPlanes::Holds(shape.columns, shape.rows));
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            const SeededField field(shape, seed);
            const std::vector<uint8_t> weights = SeededWeights(field.Cells().size(), seed);
            const ConnectionTerms terms{weights.data(), 256, seed % 2 == 0};
            int64_t walked = 5;
            int64_t scored = 5;
            LinkedGroupScore walk;
            LinkedGroupScore score;
            LinkedGroupPlanes planes;
            int64_t untouched = 5;
            EXPECT_FALSE(planes.Score(field.Cells().data(), shape.columns, shape.rows, terms, &untouched));
            EXPECT_EQ(untouched, 5);
            const bool walkScores = walk.ScoreByWalk(field.Cells().data(), shape.columns, shape.rows, terms, &walked);
            EXPECT_EQ(score.Score(field.Cells().data(), shape.columns, shape.rows, terms, &scored), walkScores) << seed;
            EXPECT_EQ(scored, walked) << seed;
        }
    }
}

// A small field whose score is counted by hand: a pair, a lone blob and a diagonal.
TEST(LinkedGroupPlanesTest, ScoresAHandCountedField) {
    constexpr Shape kShape{5, 5};  // three playing columns, rows 1 to 3 scored
    std::vector<CompactCell> cells(kShape.columns * kShape.rows);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = CompactCell{0, 0, static_cast<uint16_t>(i)};
    auto at = [&](int32_t c, int32_t r) -> CompactCell& { return cells[static_cast<size_t>(c + r * kShape.columns)]; };
    at(1, 3) = {1, Gumo::kLinkRight, at(1, 3).index};  // a pair of colour 1 on the bottom row
    at(2, 3) = {1, Gumo::kLinkLeft, at(2, 3).index};
    at(3, 2) = {1, 0, at(3, 2).index};  // a lone blob of colour 1 with the pair's right blob one row down, left
    std::vector<uint8_t> weights(cells.size(), 40);
    weights[static_cast<size_t>(1 + 3 * kShape.columns)] = 30;  // the pair's first blob in scan order
    int64_t sum = 0;
    LinkedGroupPlanes planes;
    ASSERT_TRUE(planes.Score(cells.data(), kShape.columns, kShape.rows, {weights.data(), 512, true}, &sum));
    // The lone blob: a diagonal at full gain, and -(k/4 + k) with k = (50 - 40) * 256.
    // The pair: -(k/4 * 4 + k) with k = (50 - 30) * 256.
    const int64_t lone = 512 - (640 + 2560);
    const int64_t pair = -(1280 * 4 + 5120);
    EXPECT_EQ(sum, lone + pair);
    // Its link cut on one side only, it is declined and the sum is left alone.
    at(2, 3).flags = 0;
    sum = 77;
    EXPECT_FALSE(planes.Score(cells.data(), kShape.columns, kShape.rows, {weights.data(), 512, true}, &sum));
    EXPECT_EQ(sum, 77);
}

}  // namespace
