#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/rules/match_cues.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/klogumo/obj/pair_obj.h"
#include "src/game/klogumo/shape_table.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Field::KloGumoFieldBase;

class RecordingField : public KloGumoFieldBase {
public:
    using KloGumoFieldBase::KloGumoFieldBase;
    void RequestLineEraseEffect(int32_t row, uint32_t count) override { runs.emplace_back(row, count); }
    void ForceTurnStage(uint32_t stage) { turn_.Set(stage); }
    void ForceBlockClearing(bool on) { blockClearing_ = on ? 1 : 0; }
    void SetGroupStamp(uint32_t stamp) { groupStamp_ = stamp; }
    std::vector<std::pair<int32_t, uint32_t>> runs;
};

// A 6-wide, 12-high mixed field of the match's first player (a task under the player, freed
// with the match).
class MixedFieldTest : public ::testing::Test {
protected:
    explicit MixedFieldTest(uint32_t flags = 0) : match_(1) { Build(flags); }
    void Build(uint32_t extraFlags) {
        match_.manager.rules.flags |= extraFlags;
        match_[0].player->SetRuleBlock(match_.manager.rules);
        field_ = new RecordingField(match_[0].player, 6, 12);
        columns_ = static_cast<int32_t>(field_->GetColumnCount());
        rows_ = static_cast<int32_t>(field_->GetRowCount());
    }
    int32_t Bottom() const { return rows_ - 2; }  // lowest playable row
    void FillRow(int32_t row, int32_t value = 2) {
        for (int32_t c = 1; c <= columns_ - 2; ++c) field_->SetBlockCell(c, row, KloGumo::kKindBlockCell, value, 0);
    }
    int32_t Value(int32_t column, int32_t row) { return field_->GetBlockValueAt(column, row); }
    // Idle, linked blobs from the bottom row up: 1 to 5 a colour, anything else nothing.
    void PlaceBlobs(const std::vector<std::string>& rowsBottomUp) { GumoTest::Match::PlaceIdleBlobs(*field_, rowsBottomUp); }
    // Three blobs stacked in the first column, brought to rest by scans (without the squash
    // under stacks, which keeps them moving); answers the top one.
    Gumo::Obj::GumoObjBase* StackThreeAtRest() {
        match_.manager.rules.flags &= ~Gumo::kRuleStackSquash;
        match_[0].player->SetRuleBlock(match_.manager.rules);
        PlaceBlobs({"1.....", "2.....", "3....."});
        Gumo::Obj::GumoObjBase* top = field_->GetCell(1, Bottom() - 2)->object;
        constexpr int kScansToRest = 60;
        for (int i = 0; i < kScansToRest; ++i) field_->ScanGrid();
        return top;
    }

    GumoTest::Match match_;
    RecordingField* field_ = nullptr;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
};

TEST_F(MixedFieldTest, AFreshFieldReadsWallsAndFloorAsOccupiedAndTheRestEmpty) {
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            const bool edge = c == 0 || c == columns_ - 1 || r == rows_ - 1;
            ASSERT_EQ(Value(c, r), edge ? KloGumo::kBlockOther : KloGumo::kBlockEmpty) << c << "," << r;
        }
    }
    Gumo::Field::Cell* corner = field_->GetCell(0, 0);
    EXPECT_EQ(field_->GetCell(-1, 5), corner);
    EXPECT_EQ(field_->GetCell(columns_, 0), corner);
    EXPECT_EQ(field_->GetCell(3, rows_ + 7), corner);
    EXPECT_EQ(field_->GetFieldType(), 2u);
}

TEST_F(MixedFieldTest, PatternCodesMakeBlockCellsThePieceModelLandsOn) {
    std::vector<uint32_t> codes(static_cast<size_t>(6 * (rows_ - 1 - 4)), 0);
    const size_t bottomStart = codes.size() - 6;
    codes[bottomStart + 2] = 12;  // four-block colour 3
    codes[bottomStart + 3] = 1;   // a red blob
    field_->LoadPattern(codes.data());
    const Gumo::Field::Cell* block = field_->GetCell(3, Bottom());
    ASSERT_NE(block->object, nullptr);
    EXPECT_EQ(block->kind, KloGumo::kKindBlockCell);
    EXPECT_EQ(block->object->GetKind(), KloGumo::kKindBlockCell);
    EXPECT_EQ(field_->GetKlotanPlayfield()->GetCell(3, Bottom()), 3);
    EXPECT_EQ(field_->GetKlotanPlayfield()->GetCell(4, Bottom()), KloGumo::kBlockOther);

    KloGumo::KlotanPiece piece(KloGumo::kKindOneBlock, 4, 4, 0, field_->GetKlotanPlayfield());
    piece.Lock();
    EXPECT_EQ(piece.GetRow(), Bottom() - 1);  // lands on the blob as on a block
}

struct RowCase {
    const char* name;
    uint32_t oddKind;  // what stands in column 3 of an otherwise full block row
    bool full;
};

class MixedRowTest : public MixedFieldTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(MixedRowTest, OnlyBlockCellsAndHardGarbageCompleteARow) {
    const RowCase& c = GetParam();
    FillRow(Bottom());
    if (c.oddKind != 0) field_->ReplaceCellObject(3, Bottom(), c.oddKind, 0);
    EXPECT_EQ(field_->FindCompleteRows(true), c.full ? 1u : 0u) << c.name;
    EXPECT_EQ(field_->CountLineClear(false), c.full) << c.name;
    EXPECT_EQ(Value(2, Bottom()), c.full ? KloGumo::kBlockRemoved : 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MixedRowTest,
                         ::testing::Values(RowCase{"blocks", 0, true}, RowCase{"blob", 1, false},
                                           RowCase{"garbage", Gumo::kKindOjama, false},
                                           RowCase{"hard garbage", Gumo::kKindHardOjama, true}));

TEST_F(MixedFieldTest, SeparateRunsOfRowsAreReportedApartAndCountedTogether) {
    FillRow(Bottom());
    FillRow(Bottom() - 1);
    FillRow(Bottom() - 3);
    field_->SetBlockCell(2, Bottom() - 2, KloGumo::kKindBlockCell, 1, 0);  // the gap row is not full
    ASSERT_TRUE(field_->CountLineClear(false));
    EXPECT_EQ(field_->runs, (std::vector<std::pair<int32_t, uint32_t>>{{Bottom() - 1, 2}, {Bottom() - 3, 1}}));
    EXPECT_EQ(field_->GetLinesCleared(), 3);
    EXPECT_EQ(field_->GetTurnLines(), 3);
    EXPECT_EQ(field_->GetTurnClears(), 1);
    EXPECT_EQ(field_->GetLineClearPoints(), 24);
    EXPECT_TRUE(field_->IsBlockClearing());

    // Closing up: the lone block of the gap row comes down to the floor row.
    field_->CollapseClearedRows();
    EXPECT_EQ(Value(2, Bottom()), 1);
    for (int32_t r = 0; r < Bottom(); ++r) {
        for (int32_t c = 1; c <= columns_ - 2; ++c) ASSERT_EQ(Value(c, r), KloGumo::kBlockEmpty) << c << "," << r;
    }
    EXPECT_EQ(field_->GetCell(2, Bottom())->object->GetRow(), Bottom());
}

TEST_F(MixedFieldTest, AFourRowClearIsCountedAsSuch) {
    for (int32_t r = 0; r < 4; ++r) FillRow(Bottom() - r);
    ASSERT_TRUE(field_->CountLineClear(false));
    EXPECT_EQ(field_->GetFourLineClearCount(), 1);
    EXPECT_EQ(field_->runs.size(), 1u);
}

// The per-row object counts the grid scans skip empty rows by must match the grid after
// every kind of change: placing, replacing, clearing, closing up and resetting.
TEST_F(MixedFieldTest, RowObjectCountsFollowTheGridThroughClearsCollapseAndReset) {
    auto expectCountsMatchGrid = [&](const char* when) {
        for (int32_t r = 0; r < rows_; ++r) {
            uint32_t held = 0;
            uint32_t blocks = 0;
            for (int32_t c = 0; c < columns_; ++c) {
                const Gumo::Obj::GumoObjBase* obj = field_->GetCell(c, r)->object;
                held += obj != nullptr ? 1u : 0u;
                blocks += obj && obj->GetKind() == KloGumo::kKindBlockCell && !obj->IsPiece() ? 1u : 0u;
            }
            ASSERT_EQ(field_->GetRowObjectCount(r), held) << when << ", row " << r;
            ASSERT_EQ(field_->GetRowBlockCount(r), blocks) << when << ", row " << r;
        }
    };
    expectCountsMatchGrid("fresh");
    FillRow(Bottom());
    FillRow(Bottom() - 2);
    field_->SetBlockCell(2, Bottom() - 1, KloGumo::kKindBlockCell, 1, 0);
    field_->ReplaceCellObject(3, Bottom() - 1, 1, 0);
    field_->SetBlockCell(4, Bottom() - 3, KloGumo::kKindBlockCell, 1, 0);
    expectCountsMatchGrid("placed");
    field_->ReplaceCellObject(2, Bottom() - 2, 1, 0);  // a blob over a block
    field_->SetBlockCell(2, Bottom() - 2, KloGumo::kKindBlockCell, 1, 0);  // and a block back over it
    expectCountsMatchGrid("replaced");
    ASSERT_TRUE(field_->CountLineClear(false));
    field_->CollapseClearedRows();
    expectCountsMatchGrid("collapsed");
    EXPECT_EQ(field_->GetRowObjectCount(Bottom()), 2u);
    FillRow(Bottom() - 1);  // over the block that came down into it
    expectCountsMatchGrid("refilled");
    EXPECT_EQ(field_->FindCompleteRows(true), 1u);
    field_->ResetGrid();
    expectCountsMatchGrid("reset");
    EXPECT_EQ(field_->GetRowObjectCount(Bottom()), 0u);
    EXPECT_EQ(field_->GetRowObjectCount(-1), 0u);
    EXPECT_EQ(field_->GetRowObjectCount(rows_), 0u);
}

// The erase preview and the landing probe drop the falling pair's parts into the grid and put
// the cells back afterwards; the row counts must come back with them, frame after frame.
TEST_F(MixedFieldTest, RowCountsSurviveTheErasePreviewAndTheLandingProbe) {
    auto expectCountsMatchGrid = [&](const char* when) {
        for (int32_t r = 0; r < rows_; ++r) {
            uint32_t held = 0;
            for (int32_t c = 0; c < columns_; ++c) held += field_->GetCell(c, r)->object != nullptr ? 1u : 0u;
            ASSERT_EQ(field_->GetRowObjectCount(r), held) << when << ", row " << r;
        }
    };
    auto blockValues = [&] {
        std::vector<int32_t> values;
        for (int32_t r = 0; r < rows_; ++r) {
            for (int32_t c = 0; c < columns_; ++c) values.push_back(Value(c, r));
        }
        return values;
    };
    GumoTest::TestOperate operate(field_);
    match_[0].player->SetOperate(&operate);
    GumoTest::Match::LoadRows(*field_, {"RRR...", "GG...."});
    operate.SetPieceActive(true);
    Gumo::Obj::GumoObjBase* axis = operate.GetPart(0);
    Gumo::Obj::GumoObjBase* partner = operate.GetPart(1);
    axis->StartControl(1, 3.0f, 2.0f);
    partner->StartControl(2, 3.0f, 1.0f);
    // The pair sits in its cells while it falls, as the operation puts it there every frame.
    field_->BindCellObject(field_->GetCell(axis->GetColumn(), axis->GetRow()), axis);
    field_->BindCellObject(field_->GetCell(partner->GetColumn(), partner->GetRow()), partner);
    expectCountsMatchGrid("pair in place");
    const std::vector<int32_t> valuesInPlace = blockValues();
    for (int frame = 0; frame < 3; ++frame) {
        field_->UpdateErasePreview();
        expectCountsMatchGrid("after the erase preview");
        EXPECT_EQ(blockValues(), valuesInPlace) << "after the erase preview";
        field_->ProbeLandingHeights();
        expectCountsMatchGrid("after the landing probe");
        EXPECT_EQ(blockValues(), valuesInPlace) << "after the landing probe";
    }
    match_[0].player->SetOperate(match_[0].operate.get());
}

// The full-row search and the grid scan's look for rows being cleared skip their work while
// the grid's counts say there is nothing to find; after every kind of change they must still
// agree with what the grid holds.
TEST_F(MixedFieldTest, FullRowsAndRowsBeingClearedAreFoundAfterEveryKindOfChange) {
    auto fullRowsInGrid = [&] {
        uint32_t full = 0;
        for (int32_t r = 0; r < rows_ - 1; ++r) {
            bool rowFull = true;
            for (int32_t c = 1; c <= columns_ - 2; ++c) {
                const Gumo::Obj::GumoObjBase* obj = field_->GetCell(c, r)->object;
                const bool completes = obj && Value(c, r) >= 0 &&
                                       (obj->GetKind() == KloGumo::kKindBlockCell || obj->GetKind() == Gumo::kKindHardOjama);
                rowFull = rowFull && completes;
            }
            full += rowFull ? 1u : 0u;
        }
        return full;
    };
    auto expectSearchMatchesGrid = [&](const char* when, uint32_t expected) {
        EXPECT_EQ(fullRowsInGrid(), expected) << when;
        EXPECT_EQ(field_->FindCompleteRows(true), expected) << when;
    };
    auto expectClearingSeen = [&](const char* when, bool clearing) {
        field_->ScanGrid();
        EXPECT_EQ(field_->IsBlockClearing(), clearing) << when;
    };
    expectSearchMatchesGrid("fresh", 0);
    FillRow(Bottom());
    expectSearchMatchesGrid("filled", 1);
    field_->DiscardObject(field_->GetCell(3, Bottom())->object);
    expectSearchMatchesGrid("a cell taken out", 0);
    field_->SetBlockCell(3, Bottom(), KloGumo::kKindBlockCell, 4, 0);
    expectSearchMatchesGrid("refilled", 1);
    field_->ReplaceCellObject(3, Bottom(), 1, 0);
    expectSearchMatchesGrid("a blob in the row", 0);
    field_->ReplaceCellObject(3, Bottom(), Gumo::kKindHardOjama, 0);
    expectSearchMatchesGrid("hard garbage in the row", 1);
    FillRow(Bottom() - 2);
    expectSearchMatchesGrid("a second row", 2);
    expectClearingSeen("before the clear", false);

    ASSERT_TRUE(field_->CountLineClear(false));
    expectClearingSeen("cleared rows wait", true);
    expectClearingSeen("and still wait on the next scan", true);
    field_->CollapseClearedRows();
    expectSearchMatchesGrid("closed up", 0);
    expectClearingSeen("closed up", false);

    FillRow(Bottom());
    expectSearchMatchesGrid("filled again", 1);
    ASSERT_TRUE(field_->CountLineClear(false));
    expectClearingSeen("a second clear", true);
    field_->ResetGrid();
    expectSearchMatchesGrid("reset", 0);
    expectClearingSeen("reset", false);
    FillRow(Bottom() - 1);
    expectSearchMatchesGrid("filled after the reset", 1);
}

class MixedFieldWideLossTest : public MixedFieldTest {
protected:
    MixedFieldWideLossTest() : MixedFieldTest(Gumo::kRuleCharacterTables) {}
};

TEST_F(MixedFieldWideLossTest, MarkedColumnsInTheTopRowsToppleThePlayer) {
    struct Case {
        int32_t column;
        bool toppedOut;
    };
    for (const Case c : {Case{3, true}, Case{4, true}, Case{2, false}}) {
        field_->ReplaceCellObject(c.column, 4, 1, 0);
        EXPECT_EQ(field_->IsToppedOut(), c.toppedOut) << c.column;
        field_->ReplaceCellObject(c.column, 4, 0, 0);
        field_->ClearCell(field_->GetCell(c.column, 4));
    }
}

TEST_F(MixedFieldTest, BlockSpeedFollowsTheSpeedLevel) {
    field_->ApplyFallLevel(70);
    EXPECT_FLOAT_EQ(field_->GetBlockFallSpeed(), 0.126f);
    field_->ApplyFallLevel(0);
    EXPECT_FLOAT_EQ(field_->GetBlockFallSpeed(), 0.012f);
    EXPECT_FLOAT_EQ(KloGumo::Field::BlockFallSpeed(500), 0.243f);
}

TEST_F(MixedFieldTest, LevelUpAtTheTopPlaysNoCueAndStays) {
    Gumo::RuleBlock rules = match_.manager.rules;
    reinterpret_cast<uint8_t*>(&rules)[55] = 1;  // a level-up raises the speed level too
    match_[0].player->SetRuleBlock(rules);
    field_->ApplyFallLevel(99);
    match_.mode.sounds.clear();
    field_->LevelUp();
    EXPECT_TRUE(match_.mode.sounds.empty());
    EXPECT_EQ(field_->GetLevelCounter(), 99);
    EXPECT_FLOAT_EQ(field_->GetBlockFallSpeed(), 0.243f);

    field_->ApplyFallLevel(8);
    field_->LevelUp();
    EXPECT_EQ(field_->GetLevelCounter(), 9);
    EXPECT_TRUE(match_.mode.sounds.empty());
    field_->LevelUp();
    EXPECT_EQ(field_->GetLevelCounter(), 10);
    ASSERT_EQ(match_.mode.sounds.size(), 1u);
    EXPECT_EQ(match_.mode.sounds[0].second, 25u);
}

TEST_F(MixedFieldTest, UnsupportedBlobsFallButBlockCellsWaitForTheirGroup) {
    field_->SetBlockCell(2, Bottom() - 3, KloGumo::kKindBlockCell, 0, 0);
    EXPECT_FALSE(field_->StartFallOfUnsupported(true));
    field_->ReplaceCellObject(4, Bottom() - 3, 1, 0);
    EXPECT_TRUE(field_->StartFallOfUnsupported(false));
    EXPECT_TRUE(field_->GetCell(4, Bottom() - 3)->object->IsFalling());
    EXPECT_FALSE(field_->GetCell(2, Bottom() - 3)->object->IsFalling());
    EXPECT_TRUE(field_->IsSupported(field_->GetCell(2, Bottom() - 3)->object));
    auto* block = static_cast<KloGumo::Obj::Klorimino*>(field_->GetCell(2, Bottom() - 3)->object);
    block->SetGroupFalling(true);
    EXPECT_FALSE(field_->IsSupported(block));
}

// A column the scans have brought to rest is passed over by the test for unsupported blobs:
// every way of taking a blob's support away after that must still start its fall.
struct LostSupportCase {
    const char* name;
    std::function<void(RecordingField&, Gumo::Obj::GumoObjBase* low, Gumo::Obj::GumoObjBase* middle)> takeAway;
};
void PrintTo(const LostSupportCase& c, std::ostream* os) { *os << c.name; }
class MixedLostSupportTest : public MixedFieldTest, public ::testing::WithParamInterface<LostSupportCase> {};

TEST_P(MixedLostSupportTest, ABlobOfAColumnAtRestFallsOnceItsSupportGoes) {
    Gumo::Obj::GumoObjBase* top = StackThreeAtRest();
    ASSERT_NE(top, nullptr);
    Gumo::Obj::GumoObjBase* low = field_->GetCell(1, Bottom())->object;
    Gumo::Obj::GumoObjBase* middle = field_->GetCell(1, Bottom() - 1)->object;
    ASSERT_FALSE(field_->StartFallOfUnsupported(true));
    GetParam().takeAway(*field_, low, middle);
    EXPECT_TRUE(field_->StartFallOfUnsupported(false));
    EXPECT_TRUE(top->IsFalling());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixedLostSupportTest,
    ::testing::Values(
        LostSupportCase{"middle_discarded",
                        [](RecordingField& field, Gumo::Obj::GumoObjBase*, Gumo::Obj::GumoObjBase* middle) {
                            field.DiscardObject(middle);
                        }},
        // The two blobs beneath stay at rest: only the top one loses its footing.
        LostSupportCase{"top_lifted_off_a_resting_pair",
                        [](RecordingField& field, Gumo::Obj::GumoObjBase*, Gumo::Obj::GumoObjBase*) {
                            Gumo::Obj::GumoObjBase* top = field.GetCell(1, field.GetRowCount() - 4)->object;
                            top->SetPosition(top->GetPosition().x, top->GetPosition().y - 0.5f);
                        }},
        LostSupportCase{"middle_cell_emptied",
                        [](RecordingField& field, Gumo::Obj::GumoObjBase*, Gumo::Obj::GumoObjBase* middle) {
                            field.ClearCell(field.GetCell(1, middle->GetRow()));
                        }},
        LostSupportCase{"low_starts_falling",
                        [](RecordingField&, Gumo::Obj::GumoObjBase* low, Gumo::Obj::GumoObjBase*) {
                            low->SetState(Gumo::kObjFalling);
                        }},
        // A cell without an object, written without naming its column.
        LostSupportCase{"floor_cell_emptied",
                        [](RecordingField& field, Gumo::Obj::GumoObjBase*, Gumo::Obj::GumoObjBase*) {
                            field.SetBlockCell(1, static_cast<int32_t>(field.GetRowCount()) - 1, Gumo::kKindEmpty,
                                               KloGumo::kBlockEmpty, Gumo::kObjIdle);
                        }}),
    [](const ::testing::TestParamInfo<LostSupportCase>& info) { return std::string(info.param.name); });

// A column whose bottom blobs rest below one the scan walks keeps them as a resting run, which
// the test for unsupported blobs passes over too: a blob of that run that loses its support
// falls all the same.
struct RunLossCase {
    const char* name;
    int32_t rowUp;  // of the blob that loses its support, above the bottom row
    bool liftIt;    // else the floor cell under the column is emptied without naming its column
};
void PrintTo(const RunLossCase& c, std::ostream* os) { *os << c.name; }
class MixedRestingRunTest : public MixedFieldTest, public ::testing::WithParamInterface<RunLossCase> {};

TEST_P(MixedRestingRunTest, ABlobOfTheRunFallsOnceItsSupportGoes) {
    Gumo::Obj::GumoObjBase* top = StackThreeAtRest();
    ASSERT_NE(top, nullptr);
    // The top blob's update puts it back: the walk passes over the two below it first.
    top->SetPosition(top->GetPosition().x, top->GetPosition().y - 0.5f);
    field_->ScanGrid();
    ASSERT_FALSE(field_->StartFallOfUnsupported(true));
    const RunLossCase& c = GetParam();
    Gumo::Obj::GumoObjBase* loser = field_->GetCell(1, Bottom() - c.rowUp)->object;
    if (c.liftIt) {
        loser->SetPosition(loser->GetPosition().x, loser->GetPosition().y - 0.5f);
    } else {
        field_->SetBlockCell(1, rows_ - 1, Gumo::kKindEmpty, KloGumo::kBlockEmpty, Gumo::kObjIdle);
    }
    EXPECT_TRUE(field_->StartFallOfUnsupported(false));
    EXPECT_TRUE(loser->IsFalling());
}

INSTANTIATE_TEST_SUITE_P(Table, MixedRestingRunTest,
                         ::testing::Values(RunLossCase{"first_lifted", 0, true}, RunLossCase{"top_lifted", 1, true},
                                           RunLossCase{"floor_cell_emptied", 0, false}),
                         [](const ::testing::TestParamInfo<RunLossCase>& info) { return std::string(info.param.name); });

struct SpinCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> corners;  // offsets from the piece's cell
    int32_t rotation;
    bool spin;
    bool mini;
};

class MixedSpinTest : public MixedFieldTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(MixedSpinTest, CornersDecideSpinAndMini) {
    const SpinCase& c = GetParam();
    const int32_t column = 3;
    const int32_t row = Bottom() - 3;
    for (const auto& [dc, dr] : c.corners) field_->SetBlockCell(column + dc, row + dr, KloGumo::kKindBlockCell, 1, 0);
    KloGumo::KlotanPiece t(KloGumo::kKindT, column, row, static_cast<uint32_t>(c.rotation), field_->GetKlotanPlayfield());
    const KloGumoFieldBase::SpinResult result = field_->DetectSpin(t, true);
    EXPECT_EQ(result.spin, c.spin) << c.name;
    EXPECT_EQ(result.mini, c.mini) << c.name;
    const KloGumoFieldBase::SpinResult notRotated = field_->DetectSpin(t, false);
    EXPECT_FALSE(notRotated.spin || notRotated.mini) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixedSpinTest,
    ::testing::Values(SpinCase{"front two and a back", {{-1, -1}, {1, -1}, {1, 1}}, 0, true, false},
                      SpinCase{"back two and a front", {{-1, 1}, {1, 1}, {1, -1}}, 0, false, true},
                      SpinCase{"front two only", {{-1, -1}, {1, -1}}, 0, false, false},
                      SpinCase{"rotated: right side is the front", {{1, -1}, {1, 1}, {-1, 1}}, 1, true, false},
                      SpinCase{"nothing", {}, 2, false, false}));

TEST_F(MixedFieldTest, CrushRecordsFollowTheGarbageReturnCountAndStopAt400) {
    Gumo::RuleBlock rules = match_.manager.rules;
    reinterpret_cast<uint8_t*>(&rules)[54] = 0;
    match_[0].player->SetRuleBlock(rules);
    Gumo::Obj::GumoObjBase* garbage = field_->ReplaceCellObject(2, Bottom(), Gumo::kKindOjama, 0);
    Gumo::Obj::GumoObjBase* blob = field_->ReplaceCellObject(3, Bottom(), 1, 0);
    ASSERT_NE(garbage, nullptr);
    field_->RecordCrushed(garbage);
    EXPECT_EQ(field_->GetCrushedCount(), 0);
    EXPECT_EQ(field_->GetCrushCount(), 1);

    reinterpret_cast<uint8_t*>(&rules)[54] = 3;
    match_[0].player->SetRuleBlock(rules);
    field_->RecordCrushed(garbage);
    EXPECT_EQ(field_->GetCrushedCount(), 3);
    field_->RecordCrushedFront(blob);
    EXPECT_EQ(field_->GetCrushed(0).kind, 1);
    EXPECT_EQ(field_->GetCrushed(0).column, 3);
    EXPECT_EQ(field_->GetCrushed(1).kind, static_cast<int32_t>(Gumo::kKindOjama));

    for (int i = 0; i < 500; ++i) field_->RecordCrushedPair({1, 2});
    EXPECT_EQ(field_->GetCrushedCount(), KloGumoFieldBase::kMaxCrushRecords);
    EXPECT_TRUE(field_->DropQueuedObjects());
    EXPECT_EQ(field_->GetCrushedCount(), 0);
    EXPECT_FALSE(field_->DropQueuedObjects());
}

// Placing a moving object in its column: a sinking block cell meeting a blob exactly at the
// blob's row top crushes it, unless the block was hard-dropped (then the blob lifts it).
class MixedColumnCrushTest : public MixedFieldTest, public ::testing::WithParamInterface<bool> {
protected:
    size_t Cues(uint32_t cue) const {
        return static_cast<size_t>(std::count_if(match_.mode.sounds.begin(), match_.mode.sounds.end(),
                                                 [cue](const auto& sound) { return sound.second == cue; }));
    }
};

TEST_P(MixedColumnCrushTest, ASinkingBlockCrushesTheBlobAtItsHeightUnlessHardDropped) {
    const bool hardDropped = GetParam();
    Gumo::ResetOnceCues();
    Gumo::Obj::GumoObjBase* blob = field_->SpawnObject(2, Bottom(), 1, Gumo::kObjIdle);
    KloGumo::Obj::Klorimino* block =
        field_->SpawnBlockObject(2, Bottom() - 1, KloGumo::kKindBlockCell, Gumo::kObjIdle, 5);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(block, nullptr);
    block->SetHardDrop(hardDropped);
    // The block has come down to the blob's row top.
    block->SetPosition(block->GetPosition().x, field_->PositionFromRow(Bottom()));
    field_->ResolveObjInColumn(block, true);

    if (hardDropped) {
        EXPECT_EQ(blob->GetState(), Gumo::kObjIdle);
        EXPECT_EQ(block->GetRow(), Bottom() - 1);  // lifted onto the blob
        EXPECT_EQ(field_->GetCell(2, Bottom())->object, blob);
        EXPECT_EQ(field_->GetCrushCount(), 0);
        return;
    }
    EXPECT_EQ(blob->GetState(), Gumo::kObjGone);
    EXPECT_EQ(block->GetRow(), Bottom());
    EXPECT_EQ(field_->GetCell(2, Bottom())->object, block);
    EXPECT_EQ(field_->GetBlockValueAt(2, Bottom()), 5);
    EXPECT_EQ(field_->GetCrushCount(), 1);
    ASSERT_EQ(field_->GetCrushedCount(), 1);
    EXPECT_EQ(field_->GetCrushed(0).kind, 1);
    EXPECT_EQ(field_->GetCrushed(0).column, 2);
    EXPECT_EQ(Cues(Gumo::Cue::kCrush), 1u);
}

INSTANTIATE_TEST_SUITE_P(HardDrop, MixedColumnCrushTest, ::testing::Bool());

// A blob moving in a column whose bottom blobs rest as a run starts its push from the run's
// top while the rest of the run lies wholly under it: where it comes out, the row it takes,
// the cells of the column and every later scan are those of a field that walks every object
// in full.
struct PushCase {
    const char* name;
    float cellsAboveBottom;  // the moving blob's height over the bottom blob's
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
class MixedPushFromRunTest : public ::testing::TestWithParam<PushCase> {
protected:
    using Obj = Gumo::Obj::GumoObjBase;
    static constexpr int kScansToRest = 60;
    static constexpr int kScansAfter = 40;
    static constexpr int32_t kColumn = 1;
    static constexpr int32_t kSpawnRow = 5;
    static constexpr float kFallWait = 3.0f;  // frames the moving blob waits before it falls

    // Three blobs at rest in the first column and a blob waiting above them: the scan keeps
    // the three as a resting run before it reaches that blob. Answers the blob, moved to the
    // case's height and placed again.
    static Obj* Build(RecordingField& field, float cellsAboveBottom) {
        GumoTest::Match::PlaceIdleBlobs(field, {"1.....", "2.....", "3....."});
        for (int i = 0; i < kScansToRest; ++i) field.ScanGrid();
        Obj* moving = field.SpawnObject(kColumn, kSpawnRow, 4, Gumo::kObjFalling);
        moving->SetEraseDelay(kFallWait);
        field.ScanGrid();
        const int32_t bottom = static_cast<int32_t>(field.GetRowCount()) - 2;
        moving->SetPosition(moving->GetPosition().x, field.PositionFromRow(bottom) - cellsAboveBottom);
        field.ResolveObjInColumn(moving, true);
        return moving;
    }
    static void ExpectSameColumn(const RecordingField& passing, const RecordingField& full, int scan) {
        const Obj* a = passing.GetColumnHead(kColumn);
        const Obj* b = full.GetColumnHead(kColumn);
        for (; a && b; a = a->GetNextInColumn(), b = b->GetNextInColumn()) {
            EXPECT_EQ(a->GetPosition().y, b->GetPosition().y) << "row " << int{b->GetRow()} << " scan " << scan;
            EXPECT_EQ(a->GetRow(), b->GetRow()) << scan;
            EXPECT_EQ(a->GetState(), b->GetState()) << scan;
        }
        EXPECT_EQ(a == nullptr, b == nullptr) << scan;
        for (int32_t row = 0; row < static_cast<int32_t>(full.GetRowCount()); ++row) {
            const Obj* inA = passing.GetCell(kColumn, row)->object;
            const Obj* inB = full.GetCell(kColumn, row)->object;
            EXPECT_EQ(inA == nullptr, inB == nullptr) << "row " << row << " scan " << scan;
            if (inA && inB) EXPECT_EQ(inA->GetKind(), inB->GetKind()) << "row " << row << " scan " << scan;
        }
    }
};

TEST_P(MixedPushFromRunTest, AMovingBlobComesOutAsInAFullWalk) {
    GumoTest::Match match(2);
    match.manager.rules.flags &= ~Gumo::kRuleStackSquash;  // the squash keeps stacks moving
    RecordingField* fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        match[i].player->SetRuleBlock(match.manager.rules);
        fields[i] = new RecordingField(match[i].player, 6, 12);
    }
    RecordingField& passing = *fields[0];
    RecordingField& full = *fields[1];
    full.SetStepShortcuts(false);
    const float height = GetParam().cellsAboveBottom;
    Build(passing, height);
    Build(full, height);
    ExpectSameColumn(passing, full, -1);
    for (int scan = 0; scan < kScansAfter; ++scan) {
        passing.ScanGrid();
        full.ScanGrid();
        ExpectSameColumn(passing, full, scan);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MixedPushFromRunTest,
                         ::testing::Values(PushCase{"far_above", 6.0f}, PushCase{"over_the_runs_top", 3.25f},
                                           PushCase{"into_the_runs_top", 2.5f}, PushCase{"on_the_middle_blob", 2.0f},
                                           PushCase{"into_the_middle_blob", 1.5f},
                                           PushCase{"into_the_bottom_blob", -0.25f}),
                         [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(MixedFieldTest, AFallingBlobOvertakenByASinkingBlockIsCrushedAndNeverLands) {
    Gumo::Obj::GumoObjBase* blob = field_->SpawnObject(2, Bottom() - 1, 1, Gumo::kObjFalling);
    KloGumo::Obj::Klorimino* block =
        field_->SpawnBlockObject(2, Bottom() - 3, KloGumo::kKindBlockCell, Gumo::kObjIdle, 4);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(block, nullptr);
    // The block's group sinks past the falling blob into its row.
    field_->RemoveObject(block);
    block->SetRow(static_cast<int8_t>(Bottom() - 1));
    block->SetPosition(block->GetPosition().x, field_->PositionFromRow(Bottom() - 1));
    field_->PlaceObject(block);

    field_->ResolveObjInColumn(blob, true);
    EXPECT_EQ(blob->GetState(), Gumo::kObjGone);
    EXPECT_FALSE(field_->IsSupported(blob));  // a crushed blob does not land again
    EXPECT_EQ(field_->GetCell(2, Bottom() - 1)->object, block);
    EXPECT_EQ(field_->GetCrushCount(), 1);
    ASSERT_EQ(field_->GetCrushedCount(), 1);
    EXPECT_EQ(field_->GetCrushed(0).kind, 1);

    // A blob falling onto a block from above just lands on it.
    Gumo::Obj::GumoObjBase* lander = field_->SpawnObject(3, Bottom() - 6, 2, Gumo::kObjFalling);
    field_->SpawnBlockObject(3, Bottom(), KloGumo::kKindBlockCell, Gumo::kObjIdle, 4);
    lander->SetPosition(lander->GetPosition().x, field_->PositionFromRow(Bottom()) - 0.5f);
    field_->ResolveObjInColumn(lander, true);
    EXPECT_NE(lander->GetState(), Gumo::kObjGone);
    EXPECT_EQ(lander->GetRow(), Bottom() - 1);
    EXPECT_EQ(field_->GetCrushCount(), 1);
}

// Resolving an object pushes a blob that has sunk into it from above into the cell above;
// a part of the piece in play passing through is left where it is.
TEST_F(MixedFieldTest, ResolvingPushesUpASunkenBlobButLeavesAPiecePart) {
    for (const bool overIsBlob : {true, false}) {
        SCOPED_TRACE(overIsBlob ? "blob" : "piece part");
        const int32_t column = overIsBlob ? 2 : 3;
        Gumo::Obj::GumoObjBase* low = field_->SpawnObject(column, Bottom(), 1, Gumo::kObjIdle);
        ASSERT_NE(low, nullptr);
        Gumo::Obj::PairObj part(field_);
        Gumo::Obj::GumoObjBase* over = &part;
        if (overIsBlob) {
            over = field_->SpawnObject(column, Bottom() - 1, 2, Gumo::kObjIdle);
            ASSERT_NE(over, nullptr);
        } else {
            part.StartControl(2, static_cast<float>(column - 1), field_->PositionFromRow(Bottom() - 1));
            part.SetRow(static_cast<int8_t>(Bottom() - 1));
            field_->InsertInColumn(static_cast<uint8_t>(column), &part);
        }
        const float lowTop = low->GetPosition().y;
        const float sunkTo = lowTop - 0.5f;
        over->SetRow(static_cast<int8_t>(Bottom()));
        over->SetPosition(over->GetPosition().x, sunkTo);

        field_->ResolveObjInColumn(low, true);
        EXPECT_EQ(field_->GetCell(column, Bottom())->object, low);
        if (overIsBlob) {
            EXPECT_EQ(over->GetPosition().y, lowTop - 1.0f);
            EXPECT_EQ(over->GetRow(), Bottom() - 1);
            EXPECT_TRUE(over->IsFalling());
            EXPECT_EQ(field_->GetCell(column, Bottom() - 1)->object, over);
        } else {
            EXPECT_EQ(over->GetPosition().y, sunkTo);
            EXPECT_EQ(over->GetRow(), Bottom());
            EXPECT_EQ(field_->GetCell(column, Bottom() - 1)->object, nullptr);
            field_->RemoveFromColumn(static_cast<uint8_t>(column), &part);
        }
    }
}

// A stack springing back from a landing's squash reaches into rows its objects do not hold,
// and a pair resting on it can lock with its parts at the heights of rows the stack or the
// pair's own first part holds once placed. Each part lands in the free cell above instead:
// sharing a cell would leave one of the two unbound, and what lands on it later would fall
// for good.
TEST_F(MixedFieldTest, APairLockedAtTheHeightsOfHeldRowsLandsInTheFreeCellsAbove) {
    constexpr int32_t kColumn = 2;
    Gumo::Obj::GumoObjBase* stack = field_->SpawnObject(kColumn, Bottom(), 1, Gumo::kObjIdle);
    ASSERT_NE(stack, nullptr);
    const float rowTop = field_->PositionFromRow(Bottom());
    stack->SetPosition(stack->GetPosition().x, rowTop + 0.7f);  // squashed towards the floor
    // The pivot overlaps the squashed blob's row; the second part stands on the pivot.
    KloGumo::Obj::PairObj pivot(field_);
    KloGumo::Obj::PairObj second(field_);
    pivot.SetupPart(2, 0, static_cast<float>(kColumn - 1), rowTop + 0.3f);
    second.SetupPart(3, 0, static_cast<float>(kColumn - 1), rowTop - 0.7f);
    ASSERT_EQ(pivot.GetRow(), Bottom());
    ASSERT_EQ(second.GetRow(), Bottom() - 1);

    Gumo::Obj::GumoObjBase* low = field_->DropPieceObject(&pivot, 0);
    Gumo::Obj::GumoObjBase* high = field_->DropPieceObject(&second, 1);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low->GetRow(), Bottom() - 1);
    EXPECT_EQ(high->GetRow(), Bottom() - 2);
    EXPECT_EQ(field_->GetCell(kColumn, Bottom())->object, stack);
    EXPECT_EQ(field_->GetCell(kColumn, Bottom() - 1)->object, low);
    EXPECT_EQ(field_->GetCell(kColumn, Bottom() - 2)->object, high);
    EXPECT_LE(high->GetPosition().y + 1.0f, low->GetPosition().y + 1e-4f);
}

// A falling blob resolved above a blob that is being erased is pushed against the erased
// blob's row, however its look has moved; above a blob that is not erased, against where that
// blob is.
TEST_F(MixedFieldTest, AFallingBlobIsPushedAgainstTheRowOfAnErasingBlobBelow) {
    for (const bool erasing : {true, false}) {
        SCOPED_TRACE(erasing ? "erasing" : "not erasing");
        const int32_t column = erasing ? 2 : 3;
        Gumo::Obj::GumoObjBase* low = field_->SpawnObject(column, Bottom(), 1, Gumo::kObjIdle);
        Gumo::Obj::GumoObjBase* over = field_->SpawnObject(column, Bottom() - 1, 2, Gumo::kObjFalling);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(over, nullptr);
        const float rowTop = field_->PositionFromRow(Bottom());
        if (erasing) low->SetState(Gumo::kObjErasing);
        low->SetPosition(low->GetPosition().x, rowTop + 0.5f);
        field_->RemoveObject(low);  // its cell no longer stops the blob: only the column walk does
        const float overAt = rowTop - 0.75f;
        over->SetPosition(over->GetPosition().x, overAt);

        field_->ResolveObjInColumn(over, true);
        EXPECT_EQ(over->GetPosition().y, erasing ? rowTop - 1.0f : overAt);
        EXPECT_EQ(over->GetRow(), Bottom() - 1);
    }
}

}  // namespace

namespace {

// Resolution passes on settled fields: one pass is one chain step, whether it erases blob
// groups, clears rows, or both.
class MixedResolveTest : public MixedFieldTest {
protected:
    MixedResolveTest() {
        match_.manager.rules.eraseCount = 4;
        match_[0].player->SetRuleBlock(match_.manager.rules);
        field_->RefreshAllLinks();
    }
    void Place(int32_t column, int32_t row, uint32_t kind) {
        field_->ReplaceCellObject(column, row, kind, 0);
        field_->RefreshAllLinks();
    }
};

TEST_F(MixedResolveTest, AGroupAndARowInOnePassAreOneStep) {
    FillRow(Bottom());
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom() - 1, 1);
    ASSERT_TRUE(field_->FindErasable(true));
    ASSERT_TRUE(field_->FindErasable(false));
    EXPECT_EQ(field_->GetTurnChain(), 1);
    EXPECT_EQ(field_->GetTurnClears(), 1);
    EXPECT_EQ(field_->GetLinesCleared(), 1);
    EXPECT_EQ(field_->GetChainCount(), 1);
    field_->OnChainEnd();
    EXPECT_EQ(field_->GetMaxChain(), 2);  // one blob step plus one row
    EXPECT_EQ(field_->GetTurnChain(), 0);
    EXPECT_EQ(field_->GetTurnLines(), 0);
}

TEST_F(MixedResolveTest, NothingToClearAnswersFalse) {
    Place(1, Bottom(), 1);
    Place(2, Bottom(), 1);
    field_->SetBlockCell(3, Bottom(), KloGumo::kKindBlockCell, 4, 0);
    EXPECT_FALSE(field_->FindErasable(true));
    EXPECT_FALSE(field_->FindErasable(false));
    EXPECT_EQ(field_->GetTurnChain(), 0);
}

TEST_F(MixedResolveTest, GroupsAreFoundInEveryRowOfShortAndTallFields) {
    // The search picks its rows 64 at a time from the row counts: groups in the first and
    // last visible rows and across the 64-row boundaries, beside rows holding only blocks.
    for (const uint32_t height : {3u, 12u, 59u, 60u, 70u}) {
        const int32_t lastRow = static_cast<int32_t>(height) + 3;  // the floor is one row lower
        for (const int32_t row : {4, 5, 67, 68, 69, lastRow - 1, lastRow}) {
            if (row > lastRow) continue;
            for (const uint32_t blobs : {3u, 4u}) {
                auto* tall = new RecordingField(match_[0].player, 6, height);  // freed with the match
                ASSERT_EQ(static_cast<int32_t>(tall->GetRowCount()) - 2, lastRow);
                for (int32_t c = 1; c <= 5; ++c) {
                    if (row > 4) tall->SetBlockCell(c, row - 1, KloGumo::kKindBlockCell, 3, 0);
                    if (row < lastRow) tall->SetBlockCell(c, row + 1, KloGumo::kKindBlockCell, 3, 0);
                }
                for (uint32_t c = 1; c <= blobs; ++c) tall->ReplaceCellObject(static_cast<int32_t>(c), row, 2, 0);
                tall->RefreshAllLinks();
                EXPECT_EQ(tall->FindErasable(true), blobs == 4u) << "height " << height << ", row " << row;
            }
        }
    }
}

TEST_F(MixedResolveTest, RowsAreReadAsTheSearchReachesThemEvenWhenAnEraseFillsOne) {
    // The first erased cell brings a group into a lower row that held only block cells:
    // the same pass still finds it.
    for (int32_t c = 1; c <= 5; ++c) field_->SetBlockCell(c, Bottom(), KloGumo::kKindBlockCell, 3, 0);
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom() - 3, 1);
    struct Hook {
        static void OnErase(Gumo::Field::GumoFieldBase* field, Gumo::Field::Cell*, void* context) {
            bool& done = *static_cast<bool*>(context);
            if (done) return;
            done = true;
            for (int32_t c = 1; c <= 4; ++c) field->ReplaceCellObject(c, static_cast<int32_t>(field->GetRowCount()) - 2, 2, 0);
        }
    };
    bool done = false;
    field_->SetEraseHook(&Hook::OnErase, &done);
    ASSERT_TRUE(field_->FindErasable(false));
    field_->SetEraseHook(nullptr, nullptr);
    ASSERT_TRUE(done);
    for (int32_t c = 1; c <= 4; ++c) {
        const Gumo::Obj::GumoObjBase* obj = field_->GetCell(c, Bottom())->object;
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->IsErasing()) << c;
    }
}

TEST_F(MixedResolveTest, FourRowsOpenTheBackToBackRunAndASecondOneShowsIt) {
    for (int turn = 0; turn < 2; ++turn) {
        for (int32_t r = 0; r < 4; ++r) FillRow(Bottom() - r);
        match_.mode.sounds.clear();
        ASSERT_TRUE(field_->FindErasable(false));
        field_->SendChainAttack();
        std::vector<uint32_t> cues;
        for (const auto& sound : match_.mode.sounds) cues.push_back(sound.second);
        if (turn == 0) {
            EXPECT_EQ(cues, std::vector<uint32_t>{36});
            EXPECT_EQ(field_->GetBackToBackCount(), 0);
            EXPECT_EQ(match_.effect->Count("BackToBack"), 0u);
        } else {
            EXPECT_EQ(cues, std::vector<uint32_t>{39});
            EXPECT_EQ(field_->GetBackToBackCount(), 1);
            EXPECT_EQ(match_.effect->Count("BackToBack"), 1u);
        }
        EXPECT_TRUE(field_->IsBackToBackOpen());
        field_->CollapseClearedRows();
        field_->OnChainEnd();
    }
    // A single row without a spin closes the run.
    FillRow(Bottom());
    ASSERT_TRUE(field_->FindErasable(false));
    field_->SendChainAttack();
    EXPECT_FALSE(field_->IsBackToBackOpen());
}

TEST_F(MixedResolveTest, ASpinSingleKeepsTheBackToBackRunAndShowsIt) {
    for (int32_t r = 0; r < 4; ++r) FillRow(Bottom() - r);
    ASSERT_TRUE(field_->FindErasable(false));
    field_->SendChainAttack();
    field_->CollapseClearedRows();
    field_->OnChainEnd();
    ASSERT_TRUE(field_->IsBackToBackOpen());

    // A spin into a single row: the full bottom row gives the back corners, two blocks
    // above give the front ones.
    const int32_t column = 3;
    const int32_t row = Bottom() - 1;
    FillRow(Bottom());
    field_->SetBlockCell(column - 1, row - 1, KloGumo::kKindBlockCell, 1, 0);
    field_->SetBlockCell(column + 1, row - 1, KloGumo::kKindBlockCell, 1, 0);
    KloGumo::KlotanPiece t(KloGumo::kKindT, column, row, 0, field_->GetKlotanPlayfield());
    field_->NoteLockedPiece(t, true);
    ASSERT_TRUE(field_->HasSpin());
    ASSERT_TRUE(field_->FindErasable(false));
    field_->SendChainAttack();
    EXPECT_TRUE(field_->IsBackToBackOpen());
    EXPECT_EQ(field_->GetBackToBackCount(), 1);
    EXPECT_EQ(match_.effect->Count("BackToBack"), 1u);
    // A plain single after it closes the run.
    field_->CollapseClearedRows();
    field_->OnChainEnd();
    FillRow(Bottom());
    ASSERT_TRUE(field_->FindErasable(false));
    field_->SendChainAttack();
    EXPECT_FALSE(field_->IsBackToBackOpen());
    EXPECT_EQ(match_.effect->Count("BackToBack"), 1u);
}

TEST_F(MixedResolveTest, ALineClearScoresItsAttackValueInPoints) {
    FillRow(Bottom());
    FillRow(Bottom() - 1);
    ASSERT_TRUE(field_->FindErasable(false));
    const uint32_t before = match_[0].player->GetScore()->GetScore();
    uint32_t scoreValue = 0;
    uint32_t attackValue = 0;
    field_->ComputeLineClearAttack(&scoreValue, &attackValue, 2, 0, 0, 1);
    EXPECT_EQ(attackValue, 2u);
    EXPECT_EQ(match_[0].player->GetScore()->GetScore() - before, field_->HandicapPercent() * 640 / 100);
}

}  // namespace

namespace {

TEST_F(MixedResolveTest, ASpinThatClearsNothingStillScores) {
    const int32_t column = 3;
    const int32_t row = Bottom() - 1;
    for (const auto& [dc, dr] : std::vector<std::pair<int32_t, int32_t>>{{-1, -1}, {1, -1}, {1, 1}}) {
        field_->SetBlockCell(column + dc, row + dr, KloGumo::kKindBlockCell, 1, 0);
    }
    KloGumo::KlotanPiece t(KloGumo::kKindT, column, row, 0, field_->GetKlotanPlayfield());
    field_->NoteLockedPiece(t, true);
    ASSERT_TRUE(field_->HasSpin());
    const uint32_t before = match_[0].player->GetScore()->GetScore();
    field_->PhaseFallEnd();
    EXPECT_EQ(match_[0].player->GetScore()->GetScore() - before, field_->HandicapPercent() * 720 / 100);
    EXPECT_FALSE(field_->HasSpin());
    EXPECT_EQ(field_->GetPhase(), 4u);
    EXPECT_EQ(match_.effect->Count("TSpin"), 1u);
}

TEST_F(MixedResolveTest, LargeClearsPlayTheBigClearCueAndAskForTheLineEffect) {
    KloGumoFieldBase* plain = new KloGumoFieldBase(match_[0].player, 6, 12);
    match_.mode.sounds.clear();
    plain->RequestLineEraseEffect(Bottom(), 5);
    ASSERT_EQ(match_.mode.sounds.size(), 1u);
    EXPECT_EQ(match_.mode.sounds[0].second, 50u);
    plain->RequestLineEraseEffect(Bottom(), 4);
    EXPECT_EQ(match_.mode.sounds.size(), 1u);
}

}  // namespace

namespace {

TEST_F(MixedFieldTest, ThePhaseTimerRunsDownByTheNormalSpeed) {
    field_->StartPhaseTimer(3.0f);
    int frames = 0;
    while (field_->StepPhaseTimer() && frames < 100) ++frames;
    EXPECT_EQ(frames, 3);
    EXPECT_FLOAT_EQ(field_->GetPhaseTimer(), 0.0f);
    EXPECT_FLOAT_EQ(field_->GetLoseFallHeight(), static_cast<float>(field_->GetRowCount()));
}

}  // namespace

namespace {

TEST_F(MixedFieldTest, ErasedBlobsRaiseTheLevelOfAPlayerWithoutABrain) {
    Gumo::RuleBlock rules = match_.manager.rules;
    rules.flags |= Gumo::kRuleLevelUpByErased;
    match_[0].player->SetRuleBlock(rules);
    const uint8_t before = field_->GetFallLevel();
    match_[0].player->GetScore()->Reset();
    match_[0].player->GetScore()->AddErase(1, 15);
    field_->AdvanceLevelByErased();
    EXPECT_EQ(field_->GetFallLevel(), before + 1);

    rules.flags &= ~Gumo::kRuleLevelUpByErased;
    match_[0].player->SetRuleBlock(rules);
    field_->AdvanceLevelByErased();
    EXPECT_EQ(field_->GetFallLevel(), before + 1);
}

}  // namespace

namespace {

TEST_F(MixedResolveTest, StepsOfThreeColoursAreCounted) {
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom(), 1);
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom() - 1, 2);
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom() - 2, 3);
    ASSERT_TRUE(field_->FindErasable(false));
    EXPECT_EQ(field_->GetMultiColourSteps(3), 1);
    EXPECT_EQ(field_->GetMultiColourSteps(4), 0);
    EXPECT_EQ(field_->GetTurnChain(), 1);
}

// Blobs given as (column, height above the floor, kind) and extra links; the test of a pass
// must answer as the erasing pass then acts.
struct GroupCase {
    const char* name;
    std::vector<std::tuple<int32_t, int32_t, uint32_t>> blobs;
    // (column, height, link bits) added after the field linked its neighbours.
    std::vector<std::tuple<int32_t, int32_t, uint8_t>> extraLinks;
    bool erasable;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class MixedGroupSearchTest : public MixedResolveTest, public ::testing::WithParamInterface<GroupCase> {
protected:
    void Build(const GroupCase& c) {
        for (const auto& [column, height, kind] : c.blobs) Place(column, Bottom() - height, kind);
        for (const auto& [column, height, links] : c.extraLinks) {
            field_->GetCell(column, Bottom() - height)->object->AddLinkFlags(links);
        }
    }
};

TEST_P(MixedGroupSearchTest, TheTestingPassAnswersAsTheErasingPassActs) {
    const GroupCase& c = GetParam();
    Build(c);
    // Twice: the visits of one test must not hide a group from the next.
    EXPECT_EQ(field_->FindErasable(true), c.erasable);
    EXPECT_EQ(field_->FindErasable(true), c.erasable);
    EXPECT_EQ(field_->FindErasable(false), c.erasable);
}

constexpr uint8_t kUpDown = Gumo::kLinkUp | Gumo::kLinkDown;
INSTANTIATE_TEST_SUITE_P(
    Table, MixedGroupSearchTest,
    ::testing::Values(
        GroupCase{"FourInAnL", {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {3, 1, 1}}, {}, true},
        GroupCase{"Three", {{1, 0, 1}, {2, 0, 1}, {2, 1, 1}}, {}, false},
        // Two groups of three of one colour, apart: the counts must not run on.
        GroupCase{"TwoThreesApart", {{1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {5, 0, 2}, {5, 1, 2}, {5, 2, 2}}, {}, false},
        // A three found first and a four further on.
        GroupCase{"AThreeThenAFour",
                  {{1, 2, 3}, {2, 2, 3}, {3, 2, 3}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}},
                  {},
                  true},
        // Links that join two colours do not make one group of them.
        GroupCase{"LinksAcrossColours",
                  {{1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {4, 0, 2}},
                  {{2, 0, Gumo::kLinkRight}, {3, 0, Gumo::kLinkLeft}},
                  false},
        // A column from the top visible row into the rows above it (grid rows 4 to 1): a
        // link up is not followed from grid row 2, so the top blob does not count.
        GroupCase{"UpLinksStopBelowTheTop",
                  {{1, 11, 5}, {1, 12, 5}, {1, 13, 5}, {1, 14, 5}},
                  {{1, 11, Gumo::kLinkUp}, {1, 12, kUpDown}, {1, 13, kUpDown}, {1, 14, Gumo::kLinkDown}},
                  false}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST_F(MixedResolveTest, TheTestingPassFindsGroupsAcrossTheWrapOfItsVisitNumbers) {
    for (int32_t c = 1; c <= 4; ++c) Place(c, Bottom(), 1);
    field_->SetGroupStamp(0);  // this test's cells carry number 1
    ASSERT_TRUE(field_->FindErasable(true));
    field_->SetGroupStamp(UINT32_MAX);  // the next number wraps to 1 again
    EXPECT_TRUE(field_->FindErasable(true));
}

}  // namespace

namespace {

// A landing piece's parts come into the grid through the field's adoption.
class MixedPartAdoptionTest : public MixedFieldTest {
protected:
    // A detached part at a cell, its height the cell's drawn height.
    Gumo::Obj::GumoObjBase* MakePart(uint32_t kind, int32_t column, int32_t row, int32_t blockValue) {
        Gumo::Obj::GumoObjBase* part = kind == KloGumo::Obj::Klorimino::kKind
                                           ? field_->CreateBlockObject(column, row, kind, blockValue)
                                           : field_->CreateObject(column, row, kind);
        const float height = static_cast<float>(row - field_->GetFirstVisibleRow());
        part->SetPosition(part->GetPosition().x, height);
        parts_.emplace_back(part);
        return part;
    }
    // Piece parts belong to the operation object, not to the grid.
    std::vector<std::unique_ptr<Gumo::Obj::GumoObjBase>> parts_;
};

TEST_F(MixedPartAdoptionTest, ABlockPartOnTheFloorBecomesALandingBlockCellWithItsColour) {
    Gumo::Obj::GumoObjBase* part = MakePart(KloGumo::Obj::Klorimino::kKind, 3, Bottom(), 5);
    Gumo::Obj::GumoObjBase* adopted = field_->DropPieceObject(part, 0);
    ASSERT_NE(adopted, nullptr);
    ASSERT_NE(adopted, part);
    EXPECT_EQ(adopted->GetKind(), KloGumo::Obj::Klorimino::kKind);
    EXPECT_EQ(adopted->GetState(), Gumo::kObjLanding);
    EXPECT_EQ(static_cast<KloGumo::Obj::Klorimino*>(adopted)->GetBlockValue(), 5);
    EXPECT_EQ(field_->GetCell(3, Bottom())->object, adopted);
    EXPECT_TRUE(field_->HasBusyObject());
}

TEST_F(MixedPartAdoptionTest, AnUnsupportedBlobPartFallsFromThePartsHeightAtTheStartSpeed) {
    const int32_t row = Bottom() - 4;
    Gumo::Obj::GumoObjBase* part = MakePart(1, 2, row, 0);
    const float height = part->GetPosition().y;
    Gumo::Obj::GumoObjBase* adopted = field_->DropPieceObject(part, 3);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->GetKind(), 1u);
    EXPECT_EQ(adopted->GetState(), Gumo::kObjFalling);
    EXPECT_FLOAT_EQ(adopted->GetPosition().y, height);
    EXPECT_FLOAT_EQ(adopted->GetFallSpeed(), field_->GetFallStartSpeed());
    EXPECT_EQ(part->GetRow(), row);
}

TEST_F(MixedPartAdoptionTest, APartSupportedAtOnceInTheTopRowIsNotAdopted) {
    for (int32_t r = 1; r <= Bottom(); ++r) field_->SetBlockCell(2, r, KloGumo::kKindBlockCell, 1, 0);
    Gumo::Obj::GumoObjBase* part = MakePart(1, 2, 0, 0);
    EXPECT_EQ(field_->DropPieceObject(part, 0), nullptr);
    EXPECT_EQ(field_->GetAdoptTopRow(), 1);
    // Below the top row a part resting on the stack is adopted as landing.
    const int32_t top = field_->GetFirstVisibleRow() + 2;
    for (int32_t r = top; r <= Bottom(); ++r) field_->SetBlockCell(4, r, KloGumo::kKindBlockCell, 1, 0);
    Gumo::Obj::GumoObjBase* lower = MakePart(1, 4, top - 1, 0);
    Gumo::Obj::GumoObjBase* adopted = field_->DropPieceObject(lower, 0);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->GetState(), Gumo::kObjLanding);
}

}  // namespace

namespace {

TEST_F(MixedFieldTest, TheNextTurnIsRequestedUnlessHeldAndStartsByMovingTheQueueOn) {
    field_->ForceTurnStage(6);
    field_->SetTurnHold(true);
    field_->RequestPiece();
    EXPECT_EQ(field_->GetTurnStage(), 6u);
    field_->SetTurnHold(false);
    field_->RequestPiece();
    EXPECT_EQ(field_->GetTurnStage(), 0u);

    const uint32_t shiftsBefore = match_[0].next->shifts;
    field_->TurnStageStart();
    EXPECT_EQ(field_->GetTurnStage(), 1u);
    EXPECT_EQ(match_[0].next->shifts, shiftsBefore + 1);
    EXPECT_FALSE(field_->HasToppedOut());
}

TEST_F(MixedFieldTest, AToppedOutFieldLosesOnlyOnceNoRowOfBlocksIsBeingCleared) {
    field_->ReplaceCellObject(3, 2, 1, 0);
    ASSERT_TRUE(field_->IsToppedOut());
    field_->ForceBlockClearing(true);
    const uint32_t shiftsBefore = match_[0].next->shifts;
    field_->TurnStageStart();
    EXPECT_TRUE(field_->HasToppedOut());
    EXPECT_FALSE(field_->IsOver() || field_->IsLostWaiting());
    EXPECT_EQ(match_[0].next->shifts, shiftsBefore);

    field_->ForceBlockClearing(false);
    field_->TurnStageStart();
    EXPECT_TRUE(field_->IsOver() || field_->IsLostWaiting());
    EXPECT_EQ(match_[0].next->shifts, shiftsBefore);
}

}  // namespace

namespace {

TEST_F(MixedFieldTest, BlobsStackedOnABlobSquashItButABlockCellEndsTheStack) {
    struct Case {
        const char* name;
        bool blockOnTop;
        float settledSquash;
    };
    const Case cases[] = {{"a blob on it", false, 1.06f}, {"a block cell on it", true, 1.10f}};
    int32_t column = 1;
    for (const Case& c : cases) {
        Gumo::Obj::GumoObjBase* blob = field_->ReplaceCellObject(column, Bottom(), 1, Gumo::kObjIdle);
        ASSERT_NE(blob, nullptr);
        if (c.blockOnTop) {
            field_->SetBlockCell(column, Bottom() - 1, KloGumo::kKindBlockCell, 2, Gumo::kObjIdle);
        } else {
            field_->ReplaceCellObject(column, Bottom() - 1, 2, Gumo::kObjIdle);
        }
        blob->SetStackSquash(1.0f);
        for (int i = 0; i < 20; ++i) field_->UpdateStackSquash(blob);
        EXPECT_NEAR(blob->GetStackSquash(), c.settledSquash, 1e-4f) << c.name;
        ++column;
    }
}

}  // namespace

namespace {

TEST_F(MixedFieldTest, ALandingImpactStopsAtTheFirstBlockCellBelow) {
    // Column 2 from the bottom: a blob, a block cell, a blob; the impact lands on the top.
    Gumo::Obj::GumoObjBase* lowBlob = field_->ReplaceCellObject(2, Bottom(), 1, Gumo::kObjIdle);
    Gumo::Obj::GumoObjBase* block = field_->SetBlockCell(2, Bottom() - 1, KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
    Gumo::Obj::GumoObjBase* topBlob = field_->ReplaceCellObject(2, Bottom() - 2, 2, Gumo::kObjIdle);
    ASSERT_NE(lowBlob, nullptr);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(topBlob, nullptr);
    const float untouched = lowBlob->GetStretch();
    field_->SpreadLandingImpact(2, Bottom() - 3, 0.5f);
    EXPECT_LT(topBlob->GetStretch(), untouched);
    EXPECT_FLOAT_EQ(block->GetStretch(), untouched);
    EXPECT_FLOAT_EQ(lowBlob->GetStretch(), untouched);
}

// The step's answers are taken again while the grid stamp stays: every way of writing the
// grid or the links of its objects must move it on. Applied one after another to one field.
TEST_F(MixedFieldTest, EveryWriteToTheGridOrItsLinksMovesTheGridStampOn) {
    PlaceBlobs({"114...", "2....."});
    field_->SetBlockCell(5, Bottom(), KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
    GumoTest::TestOperate operate(field_);
    Gumo::Obj::GumoObjBase* part = operate.GetPart(0);
    part->StartControl(2, 2.0f, 1.0f);
    Gumo::Field::Cell* const partCell = field_->GetCell(3, 5);
    Gumo::Field::Cell* const otherPartCell = field_->GetCell(4, 5);
    Gumo::Obj::GumoObjBase* const lowRed = field_->GetCell(1, Bottom())->object;
    Gumo::Obj::GumoObjBase* const yellow = field_->GetCell(3, Bottom())->object;
    Gumo::Obj::GumoObjBase* spawned = nullptr;
    Gumo::Obj::GumoObjBase* const faller = field_->SpawnObject(4, Bottom() - 4, 2, Gumo::kObjFalling);
    ASSERT_NE(faller, nullptr);
    Gumo::Field::Cell savedEmpty{};

    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"spawning a blob", [&] { spawned = field_->ReplaceCellObject(4, Bottom(), 1, Gumo::kObjIdle); }},
        {"discarding a blob", [&] { field_->DiscardObject(spawned); }},
        {"binding an object",
         [&] {
             savedEmpty = *field_->GetCell(4, Bottom());
             field_->BindCellObject(field_->GetCell(4, Bottom()), yellow);
         }},
        {"restoring a saved cell", [&] { field_->RestoreCell(field_->GetCell(4, Bottom()), savedEmpty); }},
        {"clearing a cell", [&] { field_->ClearCell(field_->GetCell(3, Bottom())); }},
        {"unlinking", [&] { field_->Unlink(lowRed); }},
        {"linking", [&] { field_->LinkWithNeighbours(lowRed); }},
        {"a landing impact", [&] { field_->SpreadLandingImpact(1, Bottom() - 2, 1.0f); }},
        {"a block value in the wall", [&] { field_->SetBlockCell(0, Bottom(), KloGumo::kKindBlockCell, 3, 0); }},
        {"a block cell over a blob", [&] { field_->SetBlockCell(2, Bottom(), KloGumo::kKindBlockCell, 4, 0); }},
        {"marking a full row", [&] { FillRow(Bottom() - 3); ASSERT_EQ(field_->FindCompleteRows(false), 1u); }},
        {"closing up the cleared rows", [&] { field_->CollapseClearedRows(); }},
        {"a piece part entering", [&] { field_->BindCellObject(partCell, part); }},
        {"a piece part moved to another cell",
         [&] {
             field_->ClearCell(partCell);
             field_->BindCellObject(otherPartCell, part);
         }},
        {"a piece part put back in another colour",
         [&] {
             field_->ClearCell(otherPartCell);
             part->SetPieceColor(3);
             field_->BindCellObject(otherPartCell, part);
         }},
        {"a piece part left out", [&] { field_->ClearCell(otherPartCell); }},
        {"a falling blob moved to the cell below",
         [&] {
             field_->ClearCell(field_->GetCell(4, faller->GetRow()));
             faller->SetRow(static_cast<int8_t>(faller->GetRow() + 1));
             field_->BindCellObject(field_->GetCell(4, faller->GetRow()), faller);
         }},
        {"resetting the grid", [&] { field_->ResetGrid(); }},
    };
    for (const auto& write : writes) {
        const uint64_t before = field_->GridStamp();
        write.write();
        EXPECT_NE(field_->GridStamp(), before) << write.name;
    }
}

// The falling pair is taken out of its cells and put back every frame: put back exactly as it
// was, in whatever order, the grid holds what it held.
TEST_F(MixedFieldTest, PiecePartsPutBackAsTheyWereLeaveTheGridStamp) {
    PlaceBlobs({"114..."});
    GumoTest::TestOperate operate(field_);
    Gumo::Obj::GumoObjBase* axis = operate.GetPart(0);
    Gumo::Obj::GumoObjBase* partner = operate.GetPart(1);
    axis->StartControl(1, 2.0f, 3.0f);
    partner->StartControl(2, 2.0f, 2.0f);
    Gumo::Field::Cell* axisCell = field_->GetCell(3, 7);
    Gumo::Field::Cell* partnerCell = field_->GetCell(3, 6);
    field_->BindCellObject(axisCell, axis);
    field_->BindCellObject(partnerCell, partner);
    const uint64_t stamp = field_->GridStamp();
    for (int frame = 0; frame < 3; ++frame) {
        field_->ClearCell(axisCell);
        field_->ClearCell(partnerCell);
        if (frame % 2 == 0) {
            field_->BindCellObject(axisCell, axis);
            field_->BindCellObject(partnerCell, partner);
        } else {
            field_->BindCellObject(partnerCell, partner);
            field_->BindCellObject(axisCell, axis);
        }
        EXPECT_EQ(field_->GridStamp(), stamp) << "frame " << frame;
    }
    // Swapped, each cell holds another part than before.
    field_->ClearCell(axisCell);
    field_->ClearCell(partnerCell);
    field_->BindCellObject(axisCell, partner);
    field_->BindCellObject(partnerCell, axis);
    EXPECT_NE(field_->GridStamp(), stamp);
    // The parts go with the operation, before the field.
    field_->ClearCell(axisCell);
    field_->ClearCell(partnerCell);
}

}  // namespace
