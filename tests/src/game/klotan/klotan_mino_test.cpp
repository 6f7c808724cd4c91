#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <utility>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/shape_table.h"

namespace {

using Klotan::KlotanPiece;
using Klotan::KlotanPlayfield;
using Cells = std::set<std::pair<int32_t, int32_t>>;

// The rotation offsets as the rules give them, kept apart from the shape table so that a
// slip in either shows: [group][rotation][test] = (x, y).
using OffsetTable = std::array<std::array<std::array<int, 2>, 5>, 4>;
constexpr OffsetTable kSZJLT = {{{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                 {{{0, 0}, {1, 0}, {1, -1}, {0, 2}, {1, 2}}},
                                 {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                 {{{0, 0}, {-1, 0}, {-1, -1}, {0, 2}, {-1, 2}}}}};
constexpr OffsetTable kO = {{{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                             {{{0, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                             {{{-1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                             {{{-1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}}};
constexpr OffsetTable kI = {{{{{0, 0}, {-1, 0}, {2, 0}, {-1, 0}, {2, 0}}},
                             {{{-1, 0}, {0, 0}, {0, 0}, {0, 1}, {0, -2}}},
                             {{{-1, 1}, {1, 1}, {-2, 1}, {1, 0}, {-2, 0}}},
                             {{{0, 1}, {0, 1}, {0, 1}, {0, -1}, {0, 2}}}}};
constexpr OffsetTable kOne = {};
constexpr OffsetTable kTwo = {{{{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                               {{{-1, 0}, {-1, -1}, {0, 0}, {0, -1}, {0, 0}}},
                               {{{-1, 1}, {-2, 0}, {0, 0}, {-1, 0}, {0, 0}}},
                               {{{0, 1}, {-1, 1}, {0, 0}, {-1, -1}, {0, 0}}}}};

const OffsetTable& OffsetsOf(int32_t type) {
    if (type <= 4) return kSZJLT;
    if (type == 5) return kO;
    if (type == 6) return kI;
    if (type == 7) return kOne;
    return kTwo;
}

Cells CellsAt(const KlotanPiece& piece, int32_t column, int32_t row, int32_t rotation) {
    Cells cells;
    for (int32_t i = 0; i < piece.GetBlockCount(); ++i) {
        cells.insert({piece.GetBlockColumnAt(i, column, row, rotation), piece.GetBlockRowAt(i, column, row, rotation)});
    }
    return cells;
}

Cells CellsOf(const KlotanPiece& piece) {
    return CellsAt(piece, piece.GetColumn(), piece.GetRow(), piece.GetRotation());
}

// Every kick test of every piece, rotation and direction: the cells that the earlier tests
// would take (and the target does not) are blocked, so the turn has to use exactly test k.
TEST(KlotanPieceTest, EveryTurnFollowsTheKickTable) {
    int reached = 0;
    for (int32_t type = 0; type < Klotan::kPieceTypeCount; ++type) {
        const OffsetTable& offsets = OffsetsOf(type);
        for (int32_t from = 0; from < 4; ++from) {
            for (int32_t direction : {1, -1}) {
                const int32_t to = (from + direction + 4) % 4;
                for (int32_t k = 0; k < 5; ++k) {
                    KlotanPlayfield field(10, 40, 20);
                    KlotanPiece piece(type, 4, 20, from, &field);
                    auto target = [&](int32_t j) {
                        return std::make_pair(4 + offsets[from][j][0] - offsets[to][j][0],
                                              20 + offsets[from][j][1] - offsets[to][j][1]);
                    };
                    const auto [tc, tr] = target(k);
                    const Cells wanted = CellsAt(piece, tc, tr, to);
                    bool reachable = true;
                    for (int32_t j = 0; j < k; ++j) {
                        const auto [jc, jr] = target(j);
                        const Cells earlier = CellsAt(piece, jc, jr, to);
                        bool blocked = false;
                        for (const auto& cell : earlier) {
                            if (wanted.count(cell)) continue;
                            field.SetCell(cell.first, cell.second, Klotan::kCellGarbage);
                            blocked = true;
                        }
                        reachable = reachable && blocked;
                    }
                    if (!reachable) continue;  // an earlier test takes the same cells
                    ++reached;
                    ASSERT_TRUE(piece.Rotate(direction)) << type << " " << from << " " << direction << " " << k;
                    EXPECT_EQ(piece.GetKickIndex(), k + 1) << type << " " << from << " " << direction;
                    EXPECT_EQ(piece.GetRotation(), to);
                    EXPECT_EQ(piece.GetColumn(), tc) << type << " " << from << " " << direction << " " << k;
                    EXPECT_EQ(piece.GetRow(), tr) << type << " " << from << " " << direction << " " << k;
                }
            }
        }
    }
    // Every piece type has at least its first test on every turn.
    EXPECT_GE(reached, 9 * 8);
}

TEST(KlotanPieceTest, AFullyBlockedTurnChangesNothing) {
    for (int32_t type = 0; type < Klotan::kPieceTypeCount; ++type) {
        KlotanPlayfield field(10, 40, 20);
        KlotanPiece piece(type, 4, 20, 0, &field);
        const Cells own = CellsOf(piece);
        for (int32_t c = 0; c < 10; ++c) {
            for (int32_t r = 0; r < 40; ++r) {
                if (!own.count({c, r})) field.SetCell(c, r, Klotan::kCellGarbage);
            }
        }
        // The square and the single block turn on their own cells; every other kind needs room.
        if (type == Klotan::kPieceO || type == Klotan::kPieceOneBlock) {
            EXPECT_TRUE(piece.Rotate(1));
            EXPECT_EQ(CellsOf(piece), own);
            continue;
        }
        EXPECT_FALSE(piece.Rotate(1)) << type;
        EXPECT_EQ(piece.GetRotation(), 0);
        EXPECT_EQ(piece.GetKickIndex(), 0);
        EXPECT_EQ(CellsOf(piece), own);
    }
}

TEST(KlotanPieceTest, SquareAndSingleBlockTurnsKeepTheirCells) {
    for (int32_t type : {Klotan::kPieceO, Klotan::kPieceOneBlock}) {
        for (int32_t direction : {1, -1}) {
            KlotanPlayfield field(10, 40, 20);
            KlotanPiece piece(type, 4, 10, 0, &field);
            const Cells start = CellsOf(piece);
            for (int turn = 0; turn < 4; ++turn) {
                ASSERT_TRUE(piece.Rotate(direction));
                EXPECT_EQ(piece.GetKickIndex(), 1);
                EXPECT_EQ(CellsOf(piece), start) << type << " turn " << turn;
            }
            EXPECT_EQ(piece.GetRotation(), 0);
        }
    }
}

TEST(KlotanPieceTest, TAgainstTheLeftWallUsesTheSecondTest) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece piece(Klotan::kPieceT, 0, 10, 1, &field);
    ASSERT_TRUE(piece.Rotate(1));
    EXPECT_EQ(piece.GetRotation(), 2);
    EXPECT_EQ(piece.GetColumn(), 1);
    EXPECT_EQ(piece.GetKickIndex(), 2);
}

TEST(KlotanPieceTest, RotationWrapsBothWays) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece a(Klotan::kPieceJ, 4, 10, 3, &field);
    ASSERT_TRUE(a.Rotate(1));
    EXPECT_EQ(a.GetRotation(), 0);
    KlotanPiece b(Klotan::kPieceJ, 4, 10, 0, &field);
    ASSERT_TRUE(b.Rotate(-1));
    EXPECT_EQ(b.GetRotation(), 3);
}

TEST(KlotanPieceTest, BlockPositionsFollowTheRotationTable) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece piece(Klotan::kPieceL, 5, 10, 0, &field);
    // L: (0,0) (1,0) (-1,0) (1,1); block 3 in every rotation.
    const std::pair<int32_t, int32_t> expected[4] = {{6, 11}, {6, 9}, {4, 9}, {4, 11}};
    for (int32_t q = 0; q < 4; ++q) {
        EXPECT_EQ(piece.GetBlockColumnAt(3, 5, 10, q), expected[q].first);
        EXPECT_EQ(piece.GetBlockRowAt(3, 5, 10, q), expected[q].second);
    }
    EXPECT_EQ(piece.GetBlockColumnAt(3, 5, 10, 4), 0);
    EXPECT_EQ(piece.GetBlockRowAt(3, 5, 10, -1), 0);
}

TEST(KlotanPieceTest, DropDistanceAndLandingCells) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece floor(Klotan::kPieceO, 3, 0, 0, &field);
    EXPECT_EQ(floor.UpdateDropDistance(), 0);
    for (int32_t c = 0; c < 10; ++c) {
        for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(floor.OccupiesCellAtDrop(c, r), floor.OccupiesCell(c, r));
    }
    field.SetCell(4, 2, 9);
    KlotanPiece high(Klotan::kPieceI, 4, 15, 0, &field);
    EXPECT_EQ(high.UpdateDropDistance(), 12);
    EXPECT_EQ(high.GetBlockDropRow(0), 3);
    EXPECT_TRUE(high.OccupiesCellAtDrop(3, 3));
    EXPECT_FALSE(high.OccupiesCellAtDrop(3, 15));
}

TEST(KlotanPieceTest, LockDropsAndWritesOrWritesInPlace) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece piece(Klotan::kPieceT, 4, 10, 0, &field);
    piece.Lock();
    EXPECT_TRUE(piece.IsLocked());
    EXPECT_EQ(piece.GetRow(), 0);
    EXPECT_EQ(field.GetCell(4, 1), Klotan::kPieceT);
    EXPECT_EQ(field.GetCell(3, 0), Klotan::kPieceT);

    // One row down collides: the piece stays where it overlaps the stack and overwrites it.
    KlotanPlayfield stack(10, 40, 20);
    stack.SetCell(4, 4, 9);
    stack.SetCell(4, 5, 9);
    KlotanPiece over(Klotan::kPieceO, 4, 5, 0, &stack);
    over.SetColorFlag();
    over.Lock();
    EXPECT_EQ(over.GetRow(), 5);
    EXPECT_EQ(stack.GetCell(4, 5), 0);  // block colours 0, 1, 2, 5
    EXPECT_EQ(stack.GetCell(5, 5), 1);
    EXPECT_EQ(stack.GetCell(4, 6), 2);
    EXPECT_EQ(stack.GetCell(5, 6), 5);
    over.Unlock();
    EXPECT_EQ(stack.GetCell(4, 5), Klotan::kCellEmpty);
    EXPECT_TRUE(over.IsLocked());
}

TEST(KlotanPieceTest, MovesThatCollideLeaveThePiece) {
    KlotanPlayfield field(10, 40, 20);
    KlotanPiece piece(Klotan::kPieceI, 1, 0, 0, &field);  // columns 0..3
    EXPECT_FALSE(piece.Shift(-1));
    EXPECT_FALSE(piece.StepDown());
    EXPECT_TRUE(piece.Shift(1));
    EXPECT_EQ(piece.GetLeftmostBlockColumn(), 1);
    EXPECT_EQ(piece.GetColumnSpan(), 3);
    ASSERT_TRUE(piece.Rotate(1));
    EXPECT_EQ(piece.GetColumnSpan(), 0);
    EXPECT_TRUE(piece.IsOutsideAt(-5, 0, 0));
    EXPECT_FALSE(piece.IsOutsideAt(4, 5, 0));
}

// A playfield that keeps no cell array: pieces have to ask it cell by cell.
class CellByCellPlayfield : public Klotan::PlayfieldInterface {
public:
    explicit CellByCellPlayfield(const KlotanPlayfield& cells) : cells_(cells) {}
    int32_t* const* GetCells() const override { return nullptr; }
    void AddGarbageRowsWithHoles(int32_t, int32_t, const int32_t*) override {}
    void AddGarbageRows(int32_t, int32_t) override {}
    void PushRow(const int32_t*) override {}
    int32_t MarkRowsRemoved(int32_t) override { return 0; }
    bool StampSpinSingleSetup() override { return false; }
    bool StampSpinDoubleSetup() override { return false; }
    bool StampSpinTripleSetup() override { return false; }
    bool StampFourLineSetup() override { return false; }
    bool SlideRowsRight(int32_t, bool, Klotan::SlideListener*) override { return false; }
    bool IsBlocked(int32_t column, int32_t row) const override { return cells_.IsBlocked(column, row); }
    bool IsRowOccupied(int32_t row) const override { return cells_.IsRowOccupied(row); }
    bool HasRoom5() const override { return false; }
    bool HasRoom5b() const override { return false; }
    bool HasRoom7() const override { return false; }
    bool HasRoom9() const override { return false; }
    Klotan::Point GetCenter(Klotan::Point* out) const override { return cells_.GetCenter(out); }
    int32_t GetTopRow() const override { return cells_.GetTopRow(); }
    int32_t GetTopRowInColumns(int32_t first, int32_t count) const override {
        return cells_.GetTopRowInColumns(first, count);
    }
    int32_t GetCell(int32_t column, int32_t row) const override { return cells_.GetCell(column, row); }
    void Clear() override {}
    int32_t GetWidth() const override { return cells_.GetWidth(); }
    int32_t GetHeight() const override { return cells_.GetHeight(); }
    int32_t GetVisibleHeight() const override { return cells_.GetVisibleHeight(); }

private:
    const KlotanPlayfield& cells_;
};

// The collision answer by its definition: some block outside the playfield or on a cell
// that is not empty (a removed cell blocks too).
bool CollidesByDefinition(const KlotanPiece& piece, const KlotanPlayfield& field, int32_t column, int32_t row,
                          int32_t rotation) {
    for (const auto& [c, r] : CellsAt(piece, column, row, rotation)) {
        if (c < 0 || c >= field.GetWidth() || r < 0 || r >= field.GetHeight()) return true;
        if (field.GetCell(c, r) != Klotan::kCellEmpty) return true;
    }
    return false;
}

TEST(KlotanPieceTest, CollisionsMatchTheBlockCellsEverywhere) {
    KlotanPlayfield field(10, 24, 20);
    const std::pair<int32_t, int32_t> stack[] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {9, 0}, {4, 1}, {5, 3},
                                                 {0, 5}, {7, 7}, {8, 12}, {3, 22}, {9, 23}, {6, 10}};
    for (const auto& [c, r] : stack) field.SetCell(c, r, Klotan::kCellGarbage);
    field.SetCell(2, 9, Klotan::kCellRemoved);
    CellByCellPlayfield cellByCell(field);
    int32_t collisions = 0;
    int32_t clear = 0;
    for (int32_t type = 0; type < Klotan::kPieceTypeCount; ++type) {
        const KlotanPiece piece(type, 4, 10, 0, &field);
        const KlotanPiece askingEachCell(type, 4, 10, 0, &cellByCell);
        for (int32_t rotation = -1; rotation <= 4; ++rotation) {
            for (int32_t column = -3; column <= 12; ++column) {
                for (int32_t row = -3; row <= 26; ++row) {
                    const bool expected = CollidesByDefinition(piece, field, column, row, rotation);
                    ASSERT_EQ(piece.CollidesAt(column, row, rotation), expected)
                        << "type " << type << " at " << column << "," << row << " rotation " << rotation;
                    ASSERT_EQ(askingEachCell.CollidesAt(column, row, rotation), expected)
                        << "type " << type << " at " << column << "," << row << " rotation " << rotation;
                    ++(expected ? collisions : clear);
                }
            }
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(collisions, 1000);
    EXPECT_GT(clear, 1000);

    // Without a playfield every position collides; an unknown type has no blocks to collide.
    const KlotanPiece detached(Klotan::kPieceT, 4, 10, 0, nullptr);
    EXPECT_TRUE(detached.CollidesAt(4, 10, 0));
    const KlotanPiece unknown(Klotan::kPieceTypeCount, 4, 10, 0, &field);
    EXPECT_FALSE(unknown.CollidesAt(-5, -5, 0));
}


// The landing row by its definition: the highest row below the start at which the piece
// collides, tested one row at a time.
int32_t BlockedRowBelowOneByOne(const KlotanPiece& piece, int32_t row) {
    int32_t r = row - 1;
    while (!piece.CollidesAt(piece.GetColumn(), r, piece.GetRotation())) --r;
    return r;
}

// Seeded stacks from empty to crowded, some with removed cells and cells above the visible rows.
void FillSeededStack(uint32_t seed, int32_t fillPercent, KlotanPlayfield* field) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    for (int32_t c = 0; c < field->GetWidth(); ++c) {
        for (int32_t r = 0; r < field->GetHeight(); ++r) {
            if (percent(random) >= fillPercent) continue;
            field->SetCell(c, r, percent(random) < 10 ? Klotan::kCellRemoved : Klotan::kCellGarbage);
        }
    }
}

TEST(KlotanPieceTest, DropsAndLocksLandWhereTheRowByRowTestDoes) {
    int32_t landings = 0;
    for (const int32_t fill : {0, 8, 25, 50, 80}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            const uint32_t stackSeed = seed * 7919u + static_cast<uint32_t>(fill);
            KlotanPlayfield stack(10, 24, 20);
            FillSeededStack(stackSeed, fill, &stack);
            CellByCellPlayfield cellByCell(stack);
            for (int32_t type = 0; type < Klotan::kPieceTypeCount; ++type) {
                for (int32_t rotation = 0; rotation < 4; ++rotation) {
                    for (int32_t column = -2; column <= 11; ++column) {
                        for (int32_t row = -1; row <= 25; row += 2) {
                            KlotanPiece piece(type, column, row, rotation, &stack);
                            KlotanPiece askingEachCell(type, column, row, rotation, &cellByCell);
                            const int32_t expected = row - BlockedRowBelowOneByOne(piece, row) - 1;
                            ASSERT_EQ(piece.UpdateDropDistance(), expected)
                                << "type " << type << " at " << column << "," << row << " rotation " << rotation;
                            ASSERT_EQ(askingEachCell.UpdateDropDistance(), expected);
                            KlotanPlayfield locked(10, 24, 20);
                            FillSeededStack(stackSeed, fill, &locked);
                            KlotanPiece locking(type, column, row, rotation, &locked);
                            locking.Lock();
                            ASSERT_EQ(locking.GetRow(), row - expected)
                                << "type " << type << " at " << column << "," << row << " rotation " << rotation;
                            landings += expected > 0 ? 1 : 0;
                        }
                    }
                }
            }
        }
    }
    // Enough pieces fall some way for the comparison to mean something.
    EXPECT_GT(landings, 5000);
}

}  // namespace
