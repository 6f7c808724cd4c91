// The search's bit-mask playfield against the playfield model it copies: on seeded playfields
// (blocks, removed cells, items, garbage and a stuck kind among them) its row clears, column
// tops and covered cells must come out as a cell-by-cell reading of the model says.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>

#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/playfield_interface.h"
#include "src/game/think/klotan_search_field.h"
#include "tests/src/game/think/klotan_reference_scoring.h"

namespace {

using Klotan::kCellEmpty;
using Klotan::KlotanPlayfield;
using Klotan::Think::KlotanSearchField;

constexpr int32_t kWidth = 10;
constexpr int32_t kHeight = 24;
constexpr int32_t kStuckValue = 8;

// Rows that are mostly full, so that many of them clear, with every kind of cell among them.
void FillSeeded(uint32_t seed, KlotanPlayfield* playfield) {
    std::mt19937 random(seed);
    const auto rows = static_cast<int32_t>(random() % 16);
    for (int32_t r = 0; r < rows; ++r) {
        const bool nearlyFull = random() % 2 == 0;
        for (int32_t c = 0; c < kWidth; ++c) {
            const uint32_t roll = random() % 100;
            int32_t value = static_cast<int32_t>(random() % 10);
            if (roll < (nearlyFull ? 2u : 25u)) value = kCellEmpty;
            else if (roll < (nearlyFull ? 4u : 30u)) value = Klotan::kCellRemoved;
            else if (roll < (nearlyFull ? 6u : 33u)) value = 11 + static_cast<int32_t>(random() % 40);  // an item
            playfield->SetCell(c, r, value);
        }
    }
}

// The mixed brain's rule as it stands on the model: rows of anything but empty and stuck cells.
int32_t RemoveRowsWithoutStuck(KlotanPlayfield* playfield) {
    int32_t removed = 0;
    for (int32_t r = 0; r < kHeight;) {
        bool full = true;
        for (int32_t c = 0; c < kWidth && full; ++c) {
            const int32_t value = playfield->GetCell(c, r);
            full = value != kCellEmpty && value != kStuckValue;
        }
        if (!full) {
            ++r;
            continue;
        }
        for (int32_t rr = r; rr + 1 < kHeight; ++rr) {
            for (int32_t c = 0; c < kWidth; ++c) playfield->SetCell(c, rr, playfield->GetCell(c, rr + 1));
        }
        for (int32_t c = 0; c < kWidth; ++c) playfield->SetCell(c, kHeight - 1, kCellEmpty);
        ++removed;
    }
    return removed;
}

int32_t CountCoveredEmptyCells(const KlotanPlayfield& playfield) {
    int32_t covered = 0;
    for (int32_t c = 0; c < kWidth; ++c) {
        for (int32_t r = playfield.GetTopRowInColumns(c, 1) - 1; r >= 0; --r) covered += playfield.GetCell(c, r) == kCellEmpty;
    }
    return covered;
}

struct ClearCase {
    const char* name;
    bool mixedRule;
};

class KlotanSearchFieldTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(KlotanSearchFieldTest, ClearsAndReadingsMatchTheModel) {
    const bool mixed = GetParam().mixedRule;
    KlotanSearchField::ClearRules rules;
    if (mixed) {
        rules.stuckValue = kStuckValue;
        rules.removedFills = true;
        rules.itemsGoWithRow = false;
    }
    KlotanSearchField field;
    field.Resize(kWidth, kHeight);
    field.SetClearRules(rules);
    KlotanSearchField copy;
    copy.Resize(kWidth, kHeight);
    copy.SetClearRules(rules);
    KlotanPlayfield model(kWidth, kHeight, 20);
    int32_t clears = 0;
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE(seed);
        model.Clear();
        FillSeeded(seed, &model);
        field.Load(model);
        // A copy through a field that held another playfield reads the same.
        copy.CopyFrom(field);
        const int32_t want = mixed ? RemoveRowsWithoutStuck(&model) : KlotanReference::RemoveFullRows(&model);
        ASSERT_EQ(copy.RemoveFullRows(), want);
        clears += want;
        bool same = true;
        for (int32_t r = 0; r < kHeight && same; ++r) {
            for (int32_t c = 0; c < kWidth && same; ++c) same = copy.Cell(c, r) == model.GetCell(c, r);
        }
        ASSERT_TRUE(same);
        ASSERT_EQ(copy.HighestFilledRow(), model.GetTopRow());
        ASSERT_EQ(copy.CountCoveredEmptyCells(), CountCoveredEmptyCells(model));
        for (int32_t c = 0; c < kWidth; ++c) ASSERT_EQ(copy.ColumnTop(c), model.GetTopRowInColumns(c, 1)) << c;
    }
    // The seeds must clear rows for the comparison to mean something.
    EXPECT_GT(clears, 500);
}

// A piece rests where it fits and one row lower collides: the one-walk answer against the two
// collision tests, on seeded playfields, for every shape at every place in and around them.
TEST(KlotanSearchFieldRestTest, RestingAgreesWithTheTwoCollisionTests) {
    const Klotan::Think::KlotanShapeTable shapes;
    KlotanSearchField field;
    field.Resize(kWidth, kHeight);
    KlotanPlayfield model(kWidth, kHeight, 20);
    int32_t rests = 0;
    int32_t places = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        model.Clear();
        FillSeeded(seed, &model);
        field.Load(model);
        for (int32_t type = 0; type < Klotan::Think::KlotanShapeTable::kTypes; ++type) {
            for (int32_t rotation = 0; rotation < Klotan::Think::KlotanShapeTable::kRotations; ++rotation) {
                const Klotan::Think::KlotanShapeOffsets& shape = *shapes.Get(type, rotation);
                for (int32_t column = -3; column <= kWidth + 2; ++column) {
                    for (int32_t row = -3; row <= kHeight + 2; ++row) {
                        const bool want = !field.Collides(shape, column, row) && field.Collides(shape, column, row - 1);
                        ASSERT_EQ(field.RestsAt(shape, column, row), want)
                            << "type " << type << " rotation " << rotation << " at " << column << "," << row;
                        rests += want ? 1 : 0;
                        ++places;
                    }
                }
            }
        }
    }
    // Resting places, on the floor and on the stack, must be common enough to mean something.
    EXPECT_GT(rests, places / 50);
}

// Changes a few cells of a playfield, or empties its highest rows, as pieces and clears do
// between two loads of the same field.
void ChangeSome(std::mt19937* random, KlotanPlayfield* playfield) {
    if ((*random)() % 4 == 0) {
        const auto from = static_cast<int32_t>((*random)() % 16);
        for (int32_t r = from; r < kHeight; ++r) {
            for (int32_t c = 0; c < kWidth; ++c) playfield->SetCell(c, r, kCellEmpty);
        }
        return;
    }
    const auto changes = 1 + static_cast<int32_t>((*random)() % 4);
    for (int32_t i = 0; i < changes; ++i) {
        const auto c = static_cast<int32_t>((*random)() % kWidth);
        const auto r = static_cast<int32_t>((*random)() % 18);
        const int32_t values[] = {kCellEmpty, Klotan::kCellRemoved, kStuckValue, 3, 25};
        playfield->SetCell(c, r, values[(*random)() % std::size(values)]);
    }
}

// A field loaded over the cells it holds (some rows the same, some not, the stuck kind changed
// in between) must read as a field that loads the playfield fresh: cells, masks and clears.
TEST(KlotanSearchFieldLoadTest, LoadOverHeldCellsReadsAsAFreshLoad) {
    KlotanSearchField::ClearRules plain;
    KlotanSearchField::ClearRules mixed;
    mixed.stuckValue = kStuckValue;
    mixed.removedFills = true;
    mixed.itemsGoWithRow = false;
    KlotanSearchField held;
    held.Resize(kWidth, kHeight);
    KlotanPlayfield model(kWidth, kHeight, 20);
    std::mt19937 random(7);
    int32_t clears = 0;
    for (uint32_t step = 1; step <= 3000; ++step) {
        SCOPED_TRACE(step);
        if (random() % 3 == 0) {
            model.Clear();
            FillSeeded(step, &model);
        } else {
            ChangeSome(&random, &model);
        }
        const KlotanSearchField::ClearRules& rules = random() % 5 == 0 ? mixed : plain;
        held.SetClearRules(rules);
        held.Load(model);
        KlotanSearchField fresh;
        fresh.Resize(kWidth, kHeight);
        fresh.SetClearRules(rules);
        fresh.Load(model);
        ASSERT_EQ(held.HighestUsedRow(), fresh.HighestUsedRow());
        ASSERT_EQ(held.HighestFilledRow(), fresh.HighestFilledRow());
        for (int32_t r = 0; r < kHeight; ++r) {
            ASSERT_EQ(held.BlockedRow(r), fresh.BlockedRow(r)) << r;
            ASSERT_EQ(held.FilledRow(r), fresh.FilledRow(r)) << r;
            ASSERT_EQ(held.IsRowFullWith(r, 0, kCellEmpty), fresh.IsRowFullWith(r, 0, kCellEmpty)) << r;
            for (int32_t c = 0; c < kWidth; ++c) ASSERT_EQ(held.Cell(c, r), fresh.Cell(c, r)) << c << "," << r;
        }
        // The clears read the stuck and item masks too, here after a copy into a field of the
        // other rules that then takes these.
        KlotanSearchField heldClear;
        heldClear.Resize(kWidth, kHeight);
        heldClear.SetClearRules(&rules == &mixed ? plain : mixed);
        heldClear.CopyFrom(held);
        heldClear.SetClearRules(rules);
        const int32_t removed = heldClear.RemoveFullRows();
        ASSERT_EQ(removed, fresh.RemoveFullRows());
        clears += removed;
        for (int32_t r = 0; r < kHeight; ++r) {
            for (int32_t c = 0; c < kWidth; ++c) ASSERT_EQ(heldClear.Cell(c, r), fresh.Cell(c, r)) << c << "," << r;
        }
    }
    // The steps must clear rows for the clears to be compared at all.
    EXPECT_GT(clears, 200);
}

// The cells a row lacks for a piece to fill it must answer as the full-row test does for
// every set of its empty cells a piece of a filling value could add, under each clear rule:
// removed cells fill only by their rule, a stuck cell keeps its row from ever filling.
TEST(KlotanSearchFieldFullRowTest, MissingCellsAnswerAsTheFullRowTest) {
    constexpr int32_t kNarrow = 6;  // every set of empty cells is tried
    constexpr int32_t kPieceValue = 2;
    constexpr int32_t x = kCellEmpty;
    constexpr int32_t R = Klotan::kCellRemoved;
    constexpr int32_t S = kStuckValue;
    struct RowCase {
        const char* name;
        int32_t cells[kNarrow];
    };
    const RowCase rows[] = {
        {"empty", {x, x, x, x, x, x}},
        {"one short", {1, 2, 3, x, 4, 5}},
        {"full", {1, 2, 3, 4, 5, 6}},
        {"removed cell", {1, R, 3, x, x, 5}},
        {"stuck cell", {S, 2, 3, x, 4, 5}},
        {"item", {1, 30, x, x, 4, 5}},
    };
    KlotanSearchField::ClearRules removedFill;
    removedFill.removedFills = true;
    KlotanSearchField::ClearRules stuck;
    stuck.stuckValue = kStuckValue;
    const KlotanSearchField::ClearRules rules[] = {KlotanSearchField::ClearRules{}, removedFill, stuck};
    KlotanPlayfield model(kNarrow, 4, 4);
    int32_t fullAnswers = 0;
    for (const RowCase& row : rows) {
        for (int32_t c = 0; c < kNarrow; ++c) model.SetCell(c, 1, row.cells[c]);
        for (size_t rule = 0; rule < std::size(rules); ++rule) {
            SCOPED_TRACE(::testing::Message() << row.name << ", rules " << rule);
            KlotanSearchField field;
            field.Resize(kNarrow, 4);
            field.SetClearRules(rules[rule]);
            field.Load(model);
            const uint32_t missing = field.MissingForFull(1);
            const uint32_t empty = field.FullMask() & ~field.BlockedRow(1);
            for (uint32_t added = 0; added <= field.FullMask(); ++added) {
                if ((added & ~empty) != 0) continue;
                const bool full = field.IsRowFullWith(1, added, kPieceValue);
                ASSERT_EQ((missing & ~added) == 0, full) << "added " << added;
                fullAnswers += full ? 1 : 0;
            }
        }
    }
    // Some sets must fill their rows for the answers to be told apart.
    EXPECT_GT(fullAnswers, 4);
}

// A few low rows with gaps, so that slides move cells and the set-ups have room above.
void FillLowRows(KlotanPlayfield* playfield) {
    constexpr int32_t kRows = 5;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kWidth; ++c) {
            if ((c + r) % 3 != 0) playfield->SetCell(c, r, (c + 2 * r) % 7);
        }
    }
}

// A playfield with low rows filled, and a search field that has loaded it.
struct LoadedPlayfield {
    KlotanPlayfield model{kWidth, kHeight, 20};
    KlotanSearchField held;

    LoadedPlayfield() {
        FillLowRows(&model);
        held.Resize(kWidth, kHeight);
        held.Load(model);
    }
};

void ExpectReadsAsFreshLoad(const KlotanSearchField& held, const KlotanPlayfield& model) {
    KlotanSearchField fresh;
    fresh.Resize(kWidth, kHeight);
    fresh.SetClearRules(held.GetClearRules());
    fresh.Load(model);
    ASSERT_EQ(held.HighestUsedRow(), fresh.HighestUsedRow());
    for (int32_t r = 0; r < kHeight; ++r) {
        ASSERT_EQ(held.BlockedRow(r), fresh.BlockedRow(r)) << r;
        ASSERT_EQ(held.FilledRow(r), fresh.FilledRow(r)) << r;
        ASSERT_EQ(held.MissingForFull(r), fresh.MissingForFull(r)) << r;
        for (int32_t c = 0; c < kWidth; ++c) ASSERT_EQ(held.Cell(c, r), fresh.Cell(c, r)) << c << "," << r;
    }
}

// A field loaded again from the playfield it holds reads only the rows the playfield changed
// since: every way of writing the playfield must leave its record, or the second load keeps
// the cells it held.
TEST(KlotanSearchFieldLoadTest, EveryPlayfieldWriterShowsInTheNextLoad) {
    struct WriterCase {
        const char* name;
        void (*write)(KlotanPlayfield*);
    };
    const WriterCase writers[] = {
        {"set cell", [](KlotanPlayfield* p) { p->SetCell(4, 2, kStuckValue); }},
        {"clear", [](KlotanPlayfield* p) { p->Clear(); }},
        {"garbage rows", [](KlotanPlayfield* p) { p->AddGarbageRows(2, 3); }},
        {"garbage rows with holes",
         [](KlotanPlayfield* p) {
             const int32_t holes[] = {1, 6};
             p->AddGarbageRowsWithHoles(3, 2, holes);
         }},
        {"pushed row",
         [](KlotanPlayfield* p) {
             const int32_t cells[kWidth] = {1, 2, kCellEmpty, 3, 4, 5, 6, kCellEmpty, 1, 2};
             p->PushRow(cells);
         }},
        {"rows shifted up", [](KlotanPlayfield* p) { p->ShiftRowsUp(2); }},
        {"rows marked removed", [](KlotanPlayfield* p) { (void)p->MarkRowsRemoved(2); }},
        {"spin single set-up", [](KlotanPlayfield* p) { ASSERT_TRUE(p->StampSpinSingleSetup()); }},
        {"spin double set-up", [](KlotanPlayfield* p) { ASSERT_TRUE(p->StampSpinDoubleSetup()); }},
        {"spin triple set-up", [](KlotanPlayfield* p) { ASSERT_TRUE(p->StampSpinTripleSetup()); }},
        {"four-line set-up", [](KlotanPlayfield* p) { ASSERT_TRUE(p->StampFourLineSetup()); }},
        {"rows slid right", [](KlotanPlayfield* p) { ASSERT_TRUE(p->SlideRowsRight(4, false, nullptr)); }},
    };
    for (const WriterCase& writer : writers) {
        SCOPED_TRACE(writer.name);
        LoadedPlayfield loaded;
        KlotanPlayfield& model = loaded.model;
        KlotanSearchField& held = loaded.held;
        const uint64_t before = model.GetCellChangeCount();
        writer.write(&model);
        ASSERT_NE(model.GetCellChangeCount(), before);
        held.Load(model);
        ExpectReadsAsFreshLoad(held, model);
    }
}

// Between two loads of an unchanged playfield the field's own writes must not pass for the
// playfield's cells.
TEST(KlotanSearchFieldLoadTest, OwnWritesAreUndoneByTheNextLoad) {
    const Klotan::Think::KlotanShapeTable shapes;
    struct OwnWriteCase {
        const char* name;
        void (*write)(KlotanSearchField*, const Klotan::Think::KlotanShapeTable&);
    };
    const OwnWriteCase writes[] = {
        {"set cell", [](KlotanSearchField* f, const Klotan::Think::KlotanShapeTable&) { f->SetCell(0, 0, 5); }},
        {"written shape",
         [](KlotanSearchField* f, const Klotan::Think::KlotanShapeTable& table) {
             f->WriteShape(*table.Get(6, 0), 4, 8, 2);
         }},
        {"removed full rows",
         [](KlotanSearchField* f, const Klotan::Think::KlotanShapeTable&) {
             for (int32_t c = 0; c < kWidth; ++c) f->SetCell(c, 1, 3);
             ASSERT_EQ(f->RemoveFullRows(), 1);
         }},
        {"copied field",
         [](KlotanSearchField* f, const Klotan::Think::KlotanShapeTable&) {
             KlotanSearchField other;
             other.Resize(kWidth, kHeight);
             other.SetCell(2, 6, 4);
             f->CopyFrom(other);
         }},
        {"sized again", [](KlotanSearchField* f, const Klotan::Think::KlotanShapeTable&) { f->Resize(kWidth, kHeight); }},
    };
    for (const OwnWriteCase& own : writes) {
        SCOPED_TRACE(own.name);
        LoadedPlayfield loaded;
        KlotanPlayfield& model = loaded.model;
        KlotanSearchField& held = loaded.held;
        own.write(&held, shapes);
        held.Load(model);
        ExpectReadsAsFreshLoad(held, model);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, KlotanSearchFieldTest,
                         ::testing::Values(ClearCase{"FullRowsAndItems", false}, ClearCase{"StuckCellsStay", true}),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

}  // namespace
