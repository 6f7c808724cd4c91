#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/shape_table.h"

namespace {

using Klotan::KlotanPlayfield;

// Writes rows from the bottom up: 'X' garbage, '.' empty, '#' removed, digits piece types.
void Fill(KlotanPlayfield& field, const std::vector<std::string>& rowsBottomUp) {
    for (size_t r = 0; r < rowsBottomUp.size(); ++r) {
        for (size_t c = 0; c < rowsBottomUp[r].size(); ++c) {
            const char ch = rowsBottomUp[r][c];
            int32_t value = Klotan::kCellEmpty;
            if (ch == 'X') value = Klotan::kCellGarbage;
            else if (ch == '#') value = Klotan::kCellRemoved;
            else if (ch >= '0' && ch <= '8') value = ch - '0';
            field.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
        }
    }
}

std::string Row(const KlotanPlayfield& field, int32_t row) {
    std::string s;
    for (int32_t c = 0; c < field.GetWidth(); ++c) {
        const int32_t v = field.GetCell(c, row);
        s += v == Klotan::kCellEmpty ? '.' : v == Klotan::kCellGarbage ? 'X' : v == Klotan::kCellPattern ? 'P'
            : v == Klotan::kCellRemoved ? '#' : static_cast<char>('0' + v);
    }
    return s;
}

TEST(KlotanPlayfieldTest, EmptyFieldAnswersTheFullVisibleHeight) {
    KlotanPlayfield field(10, 40, 20);
    EXPECT_EQ(field.GetTopRow(), -1);
    EXPECT_TRUE(field.HasRoom5());
    EXPECT_TRUE(field.HasRoom9());
    const Klotan::Point centre = field.GetCenter(nullptr);
    EXPECT_FLOAT_EQ(centre.x, 5.0f);
    EXPECT_FLOAT_EQ(centre.y, 20.0f);
    EXPECT_TRUE(field.IsBlocked(-1, 0));
    EXPECT_TRUE(field.IsBlocked(0, 40));
    EXPECT_FALSE(field.IsBlocked(0, 0));
}

TEST(KlotanPlayfieldTest, RemovedCellsBlockButAreNeitherFilledNorFull) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"##########", "XXXXXXXXXX", "..#......."});
    EXPECT_TRUE(field.IsBlocked(0, 0));
    EXPECT_FALSE(field.IsRowFull(0));
    EXPECT_TRUE(field.IsRowFull(1));
    EXPECT_EQ(field.GetTopRow(), 1);
    EXPECT_EQ(field.GetTopRowInColumns(2, 1), 1);
    EXPECT_EQ(field.GetTopRowInColumns(10, 1), 0);
}

TEST(KlotanPlayfieldTest, GarbageRowsPushTheTopRowOut) {
    KlotanPlayfield field(10, 40, 20);
    field.SetCell(4, 38, 3);
    field.SetCell(5, 37, 2);
    field.AddGarbageRows(2, 3);
    EXPECT_EQ(field.GetCell(4, 39), Klotan::kCellEmpty);  // row 38 went off the top
    EXPECT_EQ(field.GetCell(5, 39), 2);
    EXPECT_EQ(Row(field, 0), "XXX.XXXXXX");
    EXPECT_EQ(Row(field, 1), "XXX.XXXXXX");
}

TEST(KlotanPlayfieldTest, GarbageRowsWithSeveralHolesUseOnlyTheCountedHoles) {
    KlotanPlayfield field(10, 40, 20);
    const int32_t holes[3] = {1, 7, 4};
    field.AddGarbageRowsWithHoles(1, 2, holes);
    EXPECT_EQ(Row(field, 0), "X.XXXXX.XX");
}

TEST(KlotanPlayfieldTest, PushRowAndMarkRowsRemoved) {
    KlotanPlayfield field(10, 40, 20);
    const int32_t row[10] = {0, 1, -1, 2, 3, 4, 5, 6, -1, 7};
    field.PushRow(row);
    field.PushRow(row);
    EXPECT_EQ(Row(field, 1), "01.23456.7");
    EXPECT_EQ(Row(field, 0), "01.23456.7");
    EXPECT_EQ(field.MarkRowsRemoved(1), 8);
    EXPECT_EQ(Row(field, 0), "##########");
}

struct SlideRecorder : Klotan::SlideListener {
    std::vector<std::pair<int32_t, int32_t>> moves;
    void OnCellMoved(int32_t column, int32_t row) override { moves.push_back({column, row}); }
};

TEST(KlotanPlayfieldTest, SlideRowsRightPacksCellsAgainstTheRightWall) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {".1.3......"});
    SlideRecorder dry;
    EXPECT_TRUE(field.SlideRowsRight(1, true, &dry));
    EXPECT_EQ(Row(field, 0), ".1.3......");
    ASSERT_EQ(dry.moves.size(), 2u);
    EXPECT_EQ(dry.moves[0], std::make_pair(9, 0));
    EXPECT_EQ(dry.moves[1], std::make_pair(8, 0));

    EXPECT_TRUE(field.SlideRowsRight(1, false, nullptr));
    EXPECT_EQ(Row(field, 0), "........13");
    EXPECT_FALSE(field.SlideRowsRight(1, false, nullptr));
}

TEST(KlotanPlayfieldTest, SquareFitsOnlyWhereItCompletesNoRow) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"XXXX..XXXX", "XXXX..XXXX"});
    EXPECT_FALSE(field.SquareFitsWithoutClear(4));
    EXPECT_TRUE(field.SquareFitsWithoutClear(6));
    EXPECT_EQ(Row(field, 2), "..........");  // the probe leaves nothing behind
    EXPECT_FALSE(field.SquareFitsWithoutClear(9));
    // A column filled up to the second-highest row leaves no room for the square.
    field.SetCell(0, 38, 9);
    EXPECT_FALSE(field.SquareFitsWithoutClear(0));
}

TEST(KlotanPlayfieldTest, StampsWriteAboveTheStackOrNothing) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"XXXXXXXXX."});
    EXPECT_TRUE(field.StampSpinDoubleSetup());
    EXPECT_EQ(Row(field, 1), "PPPPP.PPPP");
    EXPECT_EQ(Row(field, 2), "PPPP...PPP");
    EXPECT_EQ(Row(field, 3), "PPPP..PPPP");

    KlotanPlayfield tall(10, 40, 20);
    for (int32_t r = 0; r < 12; ++r) tall.SetCell(0, r, 9);
    EXPECT_FALSE(tall.StampFourLineSetup());  // 8 free rows, 9 needed
    EXPECT_EQ(Row(tall, 12), "..........");
    EXPECT_TRUE(tall.StampSpinTripleSetup());
    EXPECT_EQ(Row(tall, 12), "PPPPPP.PPP");
    EXPECT_EQ(Row(tall, 16), "PPPP..PPPP");
}

// The kept row counts, the danger answer, the highest used row and the garbage rows, against a
// scan of the cells.
void ExpectRowCountsMatchCells(const KlotanPlayfield& field) {
    bool anyFromHere = false;
    int32_t highestUsed = -1;
    std::vector<int32_t> garbageInRow(static_cast<size_t>(field.GetHeight()), 0);
    for (int32_t r = field.GetHeight() - 1; r >= 0; --r) {
        int32_t scanned = 0;
        for (int32_t c = 0; c < field.GetWidth(); ++c) {
            scanned += field.GetCell(c, r) != Klotan::kCellEmpty ? 1 : 0;
            garbageInRow[static_cast<size_t>(r)] += field.GetCell(c, r) == Klotan::kCellGarbage ? 1 : 0;
        }
        EXPECT_EQ(field.GetRowCellCount(r), scanned) << "row " << r;
        EXPECT_EQ(field.GetRowGarbageCount(r), garbageInRow[static_cast<size_t>(r)]) << "row " << r;
        if (scanned > 0 && highestUsed < 0) highestUsed = r;
        anyFromHere = anyFromHere || scanned > 0;
        EXPECT_EQ(field.AnyCellFromRow(r), anyFromHere) << "from row " << r;
    }
    EXPECT_EQ(field.AnyCellFromRow(-3), anyFromHere);
    EXPECT_FALSE(field.AnyCellFromRow(field.GetHeight()));
    EXPECT_EQ(field.GetHighestUsedRow(), highestUsed);
    int32_t garbageRows = 0;
    while (garbageRows < field.GetHeight() && garbageInRow[static_cast<size_t>(garbageRows)] > 0) ++garbageRows;
    EXPECT_EQ(field.CountRowsHolding(Klotan::kCellGarbage), garbageRows);
}

struct RowCountCase {
    const char* change;
    std::function<void(KlotanPlayfield&)> apply;
};

class KlotanRowCountTest : public ::testing::TestWithParam<RowCountCase> {};

TEST_P(KlotanRowCountTest, CountsFollowEveryKindOfChange) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"XXXX.XXXXX", "#.........", "..3...1...", "", "", "....5....."});
    SCOPED_TRACE(GetParam().change);
    ExpectRowCountsMatchCells(field);
    std::vector<std::string> before;
    for (int32_t r = 0; r < field.GetHeight(); ++r) before.push_back(Row(field, r));
    const uint64_t changesBefore = field.GetCellChangeCount();
    GetParam().apply(field);
    ExpectRowCountsMatchCells(field);
    // Whatever changed a cell moved the change count on.
    bool cellsChanged = false;
    for (int32_t r = 0; r < field.GetHeight(); ++r) cellsChanged = cellsChanged || before[static_cast<size_t>(r)] != Row(field, r);
    if (cellsChanged) {
        EXPECT_NE(field.GetCellChangeCount(), changesBefore);
    }
}

const int32_t kRowCountPushedRow[10] = {0, -1, -2, 2, -1, -1, 5, 6, -1, 9};

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanRowCountTest,
    ::testing::Values(
        RowCountCase{"cells written over filled, empty and removed cells",
                     [](KlotanPlayfield& f) {
                         f.SetCell(0, 0, Klotan::kCellEmpty);
                         f.SetCell(0, 1, 3);
                         f.SetCell(2, 2, 5);
                         f.SetCell(9, 7, Klotan::kCellRemoved);
                         f.SetCell(4, 5, Klotan::kCellEmpty);
                     }},
        RowCountCase{"garbage cells written over garbage, other cells and empty ones",
                     [](KlotanPlayfield& f) {
                         f.SetCell(1, 0, Klotan::kCellGarbage);
                         f.SetCell(4, 0, Klotan::kCellGarbage);
                         f.SetCell(5, 1, Klotan::kCellGarbage);
                         f.SetCell(2, 2, Klotan::kCellGarbage);
                         f.SetCell(3, 0, 4);
                     }},
        RowCountCase{"the last garbage cell of the bottom row taken",
                     [](KlotanPlayfield& f) {
                         for (int32_t c = 0; c < 10; ++c) f.SetCell(c, 0, c == 4 ? Klotan::kCellEmpty : 2);
                     }},
        RowCountCase{"garbage rising pushes the top row out",
                     [](KlotanPlayfield& f) {
                         f.SetCell(4, 39, 5);
                         f.SetCell(6, 38, 2);
                         f.AddGarbageRows(2, 4);
                     }},
        RowCountCase{"garbage taller than the field", [](KlotanPlayfield& f) { f.AddGarbageRowsWithHoles(45, 0, nullptr); }},
        RowCountCase{"a row pushed in from below", [](KlotanPlayfield& f) { f.PushRow(kRowCountPushedRow); }},
        RowCountCase{"rows marked removed", [](KlotanPlayfield& f) { f.MarkRowsRemoved(4); }},
        RowCountCase{"a setup stamped over the stack", [](KlotanPlayfield& f) { EXPECT_TRUE(f.StampSpinTripleSetup()); }},
        RowCountCase{"rows slid right, dry and real",
                     [](KlotanPlayfield& f) {
                         EXPECT_TRUE(f.SlideRowsRight(3, true, nullptr));
                         EXPECT_TRUE(f.SlideRowsRight(3, false, nullptr));
                     }},
        RowCountCase{"a square probed", [](KlotanPlayfield& f) { EXPECT_TRUE(f.SquareFitsWithoutClear(0)); }},
        RowCountCase{"a reset", [](KlotanPlayfield& f) { f.Clear(); }},
        RowCountCase{"a piece locked",
                     [](KlotanPlayfield& f) {
                         Klotan::KlotanPiece piece(Klotan::kPieceT, 4, 20, 0, &f);
                         piece.Lock();
                     }},
        RowCountCase{"a piece written and taken back",
                     [](KlotanPlayfield& f) {
                         Klotan::KlotanPiece piece(Klotan::kPieceI, 4, 30, 1, &f);
                         piece.WriteBlocks();
                         EXPECT_TRUE(f.AnyCellFromRow(25));
                         piece.Unlock();
                     }}),
    [](const ::testing::TestParamInfo<RowCountCase>& info) { return "Case" + std::to_string(info.index); });


// The top row by its definition: the highest row with a filled cell (not a removed one) in
// the columns, scanned cell by cell.
int32_t TopRowByScan(const KlotanPlayfield& field, int32_t first, int32_t count) {
    for (int32_t r = field.GetHeight() - 1; r >= 0; --r) {
        for (int32_t c = first; c < first + count && c < field.GetWidth(); ++c) {
            if (field.GetCell(c, r) > Klotan::kCellEmpty) return r;
        }
    }
    return -1;
}

// Seeded stacks of every height, some with rows of removed cells only at their top: the top
// row of every column range is the scanned one.
TEST(KlotanPlayfieldTest, TopRowIsTheHighestFilledCellOfTheColumns) {
    std::mt19937 random(17);
    for (int32_t trial = 0; trial < 300; ++trial) {
        KlotanPlayfield field(10, 25 + trial % 16, 20);
        const int32_t stack = static_cast<int32_t>(random() % static_cast<uint32_t>(field.GetHeight() + 1));
        for (int32_t r = 0; r < stack; ++r) {
            for (int32_t c = 0; c < field.GetWidth(); ++c) {
                const uint32_t pick = random() % 8;
                if (pick < 3) field.SetCell(c, r, pick == 0 ? Klotan::kCellGarbage : static_cast<int32_t>(pick));
                else if (pick == 3 && r + 2 >= stack) field.SetCell(c, r, Klotan::kCellRemoved);
            }
        }
        for (int32_t first = 0; first < field.GetWidth(); ++first) {
            for (int32_t count = 1; first + count <= field.GetWidth(); ++count) {
                ASSERT_EQ(field.GetTopRowInColumns(first, count), TopRowByScan(field, first, count))
                    << "trial " << trial << " columns " << first << "+" << count;
            }
        }
        ASSERT_EQ(field.GetTopRow(), TopRowByScan(field, 0, field.GetWidth())) << "trial " << trial;
    }
}

// Rising rows move every row up by their height, the top rows falling out, whatever stands at
// the top of the stack: seeded stacks of every height (some ending in a row of removed cells
// only) against the rows as they stood, for garbage of every height and a pushed row.
TEST(KlotanPlayfieldTest, RisingRowsMoveEveryRowUpByTheirHeight) {
    std::mt19937 random(29);
    const int32_t pushedRow[10] = {3, -1, 2, 2, Klotan::kCellRemoved, 0, 1, -1, 6, 4};
    for (int32_t trial = 0; trial < 200; ++trial) {
        KlotanPlayfield field(10, 25 + trial % 16, 20);
        const int32_t height = field.GetHeight();
        const int32_t stack = static_cast<int32_t>(random() % static_cast<uint32_t>(height + 1));
        const bool removedTop = trial % 3 == 0;
        for (int32_t r = 0; r < stack; ++r) {
            for (int32_t c = 0; c < field.GetWidth(); ++c) {
                const uint32_t pick = random() % 6;
                if (removedTop && r + 1 == stack) field.SetCell(c, r, pick < 2 ? Klotan::kCellRemoved : Klotan::kCellEmpty);
                else if (pick < 3) field.SetCell(c, r, pick == 0 ? Klotan::kCellGarbage : static_cast<int32_t>(pick));
            }
        }
        std::vector<std::string> before;
        for (int32_t r = 0; r < height; ++r) before.push_back(Row(field, r));
        const bool push = trial % 4 == 1;
        const int32_t garbageRows = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(height + 2));
        const int32_t hole = static_cast<int32_t>(random() % 10);
        std::string newRow = push ? "3.22#01.64" : std::string(10, 'X');
        if (!push) newRow[static_cast<size_t>(hole)] = '.';
        if (push) field.PushRow(pushedRow);
        else field.AddGarbageRows(garbageRows, hole);
        const int32_t rise = push ? 1 : std::min(garbageRows, height);
        for (int32_t r = 0; r < height; ++r) {
            const std::string& expected = r < rise ? newRow : before[static_cast<size_t>(r - rise)];
            ASSERT_EQ(Row(field, r), expected) << "trial " << trial << " rise " << rise << " row " << r;
        }
        ExpectRowCountsMatchCells(field);
    }
}

// Taking a row out moves the rows above it, up to the last one named, down by one and leaves
// the last one empty; the rows outside stay: seeded stacks of every height (some with rows of
// removed cells) against the rows as they stood.
TEST(KlotanPlayfieldTest, ARowTakenOutLetsTheRowsAboveItDownToTheLastOne) {
    std::mt19937 random(31);
    for (int32_t trial = 0; trial < 200; ++trial) {
        KlotanPlayfield field(10, 25 + trial % 16, 20);
        const int32_t height = field.GetHeight();
        const int32_t stack = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(height));
        for (int32_t r = 0; r < stack; ++r) {
            for (int32_t c = 0; c < field.GetWidth(); ++c) {
                const uint32_t pick = random() % 7;
                if (pick == 6) field.SetCell(c, r, Klotan::kCellRemoved);
                else if (pick < 3) field.SetCell(c, r, pick == 0 ? Klotan::kCellGarbage : static_cast<int32_t>(pick));
            }
        }
        const int32_t last = trial % 5 == 0 ? height - 1 : stack - 1;
        const int32_t row = static_cast<int32_t>(random() % static_cast<uint32_t>(last + 1));
        std::vector<std::string> before;
        for (int32_t r = 0; r < height; ++r) before.push_back(Row(field, r));
        field.RemoveRow(row, last);
        for (int32_t r = 0; r < height; ++r) {
            const std::string expected = r < row || r > last ? before[static_cast<size_t>(r)]
                                         : r == last          ? std::string(10, '.')
                                                              : before[static_cast<size_t>(r + 1)];
            ASSERT_EQ(Row(field, r), expected) << "trial " << trial << " row " << row << " last " << last << " at " << r;
        }
        ExpectRowCountsMatchCells(field);
    }
}

}  // namespace
