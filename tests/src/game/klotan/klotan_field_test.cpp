#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/klotan/shape_table.h"
#include "src/system/param_edit.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::Field::KlotanFieldClassic;
using KlotanTest::Match;

// Replaces the current piece by one of a type at a position and rotation.
void Put(KlotanFieldClassic& field, int32_t type, int32_t column, int32_t row, int32_t rotation) {
    field.SpawnPiece(Klotan::Field::PieceRecord{type, -1}, true);
    field.GetCurrentPiece()->SetRotation(rotation);
    field.GetCurrentPiece()->SetPosition(column, row);
}

size_t CountSound(const Match& match, uint32_t sound) {
    const auto& sounds = match.mode.sounds;
    return static_cast<size_t>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.second == sound; }));
}

// --- Bags and spawning -----------------------------------------------------------------------

std::vector<int32_t> DrawSequence(uint32_t seed, int count) {
    KlotanTest::MatchOptions options;
    Match match(options);
    match.manager.randomState = seed;
    match[0].field->ResetBags();
    std::vector<int32_t> types;
    for (int i = 0; i < count; ++i) types.push_back(match[0].field->TakeNextFromBag());
    return types;
}

TEST(KlotanBagTest, EverySevenFromABagBoundaryArePermutationsAndRepeatBySeed) {
    const std::vector<int32_t> a = DrawSequence(777, 70);
    for (size_t start = 0; start < a.size(); start += 7) {
        std::set<int32_t> kinds(a.begin() + static_cast<long>(start), a.begin() + static_cast<long>(start) + 7);
        EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6})) << "bag at " << start;
    }
    EXPECT_EQ(DrawSequence(777, 70), a);
    EXPECT_NE(DrawSequence(778, 70), a);
}

TEST(KlotanBagTest, TheNextQueueDealsTheBagInOrder) {
    Match match;
    auto& seat = match[0];
    // Entries 1..5 were drawn when the queue was reset; the first shift draws entry 6.
    std::vector<int32_t> queued;
    for (int32_t i = 1; i <= 5; ++i) queued.push_back(seat.next->GetEntry(i));
    EXPECT_EQ(seat.next->GetEntry(0), -1);
    std::vector<int32_t> dealt;
    for (int i = 0; i < 14; ++i) {
        match.Place(0, [&](KlotanFieldClassic& f) {
            dealt.push_back(f.GetCurrentPiece()->GetType());
            f.HardDropLock();
            f.GetPlayfield()->Clear();
        });
    }
    ASSERT_GE(dealt.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(dealt.begin(), dealt.begin() + 5), queued);
    EXPECT_EQ(std::set<int32_t>(dealt.begin(), dealt.begin() + 7), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::set<int32_t>(dealt.begin() + 7, dealt.begin() + 14), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(KlotanSpawnTest, SpawnRowDependsOnTheCellsBelow) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    field.SpawnPiece({Klotan::kPieceT, -1}, true);
    EXPECT_EQ(field.GetCurrentPiece()->GetRow(), 19);
    EXPECT_FALSE(field.IsBlockOut());

    field.GetPlayfield()->SetCell(3, 19, 9);  // under the T's left block at row 20
    field.SpawnPiece({Klotan::kPieceT, -1}, true);
    EXPECT_EQ(field.GetCurrentPiece()->GetRow(), 20);
    EXPECT_FALSE(field.IsBlockOut());

    field.GetPlayfield()->SetCell(4, 20, 9);  // the T's own cell
    field.SpawnPiece({Klotan::kPieceT, -1}, true);
    EXPECT_TRUE(field.IsBlockOut());
    EXPECT_TRUE(field.GetCurrentPiece()->IsLocked());
    EXPECT_EQ(field.GetPlayfield()->GetCell(3, 20), Klotan::kPieceT);
    // A blocked-out field finds no lines.
    EXPECT_FALSE(field.MarkFullRows(false, nullptr));
}

TEST(KlotanSpawnTest, ABlockedOutFieldPausesThirtyTicksAndTopsOut) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    // Columns 0..8 filled up to row 20: no row is full and the next spawn blocks out.
    for (int32_t r = 0; r < 21; ++r) {
        for (int32_t c = 0; c < 9; ++c) field.GetPlayfield()->SetCell(c, r, 9);
    }
    match[0].scripted->Queue([](KlotanFieldClassic& f) { f.LockInPlace(); });
    uint32_t ticks = 0;
    while (!field.IsBlockOut() && ticks < 200) {
        match.Tick();
        ++ticks;
    }
    ASSERT_TRUE(field.IsBlockOut());
    match[0].scripted->Queue([](KlotanFieldClassic&) {});  // the blocked-out piece is already written
    match.Ticks(25);
    EXPECT_FALSE(field.IsOver());
    match.Ticks(60);
    EXPECT_TRUE(field.IsOver());
}

// --- Line clears ---------------------------------------------------------------------------

TEST(KlotanLineTest, SeparateRunsOfFullRowsGiveOneEraseRequestEach) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.LoadRows(0, {"XXXXXXXXXX", "XXXXXXXXXX", "XXXX.XXXXX", "XXXXXXXXXX", "X........."});
    int32_t rows[40];
    EXPECT_TRUE(field.MarkFullRows(true, rows));
    EXPECT_EQ(match.Row(0, 0), "XXXXXXXXXX");  // a dry run marks nothing
    EXPECT_TRUE(field.MarkFullRows(false, nullptr));
    ASSERT_EQ(match.effect->Count("LineErase"), 2u);
    std::vector<uint32_t> lengths;
    for (const auto& call : match.effect->calls) {
        if (call.name == "LineErase") lengths.push_back(call.value);
    }
    EXPECT_EQ(lengths, (std::vector<uint32_t>{2, 1}));
    ASSERT_EQ(field.GetClearedRowCount(), 3);
    EXPECT_FLOAT_EQ(field.GetClearedRow(2), 3.0f);
    EXPECT_EQ(field.GetLinesCleared(), 3);
    EXPECT_EQ(match.Row(0, 1), "##########");

    bool moved = false;
    EXPECT_EQ(field.CollapseRemovedRows(&moved), 3);
    EXPECT_TRUE(moved);
    EXPECT_EQ(match.Row(0, 0), "XXXX.XXXXX");
    EXPECT_EQ(match.Row(0, 1), "X.........");
}

// The playfield's kept row counts against a scan of its cells.
void ExpectFieldRowCountsMatchCells(const Klotan::KlotanPlayfield& playfield) {
    for (int32_t r = 0; r < playfield.GetHeight(); ++r) {
        int32_t scanned = 0;
        for (int32_t c = 0; c < playfield.GetWidth(); ++c) scanned += playfield.GetCell(c, r) != Klotan::kCellEmpty ? 1 : 0;
        EXPECT_EQ(playfield.GetRowCellCount(r), scanned) << "row " << r;
    }
}

TEST(KlotanLineTest, RowCountsFollowALockAClearAndTheCollapse) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    const Klotan::KlotanPlayfield& playfield = *field.GetPlayfield();
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXX.XXXX.", "XXXXXXXXX.", "X........."});
    ExpectFieldRowCountsMatchCells(playfield);
    // An upright I in the right-hand column completes rows 0, 1 and 3.
    Put(field, Klotan::kPieceI, 9, 10, 1);
    field.HardDropLock();
    EXPECT_EQ(match.Row(0, 3), "XXXXXXXXX6");
    ExpectFieldRowCountsMatchCells(playfield);
    ASSERT_TRUE(field.MarkFullRows(false, nullptr));
    ExpectFieldRowCountsMatchCells(playfield);
    bool moved = false;
    EXPECT_EQ(field.CollapseRemovedRows(&moved), 3);
    EXPECT_EQ(match.Row(0, 0), "XXXX.XXXX6");
    ExpectFieldRowCountsMatchCells(playfield);
    EXPECT_FALSE(playfield.AnyCellFromRow(2));
    EXPECT_TRUE(playfield.AnyCellFromRow(1));
}

TEST(KlotanLineTest, RemovedRowsAreNotFullAndGoOnTheNextCollapse) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    field.GetPlayfield()->MarkRowsRemoved(1);
    EXPECT_FALSE(field.MarkFullRows(false, nullptr));
    bool moved = true;
    EXPECT_EQ(field.CollapseRemovedRows(&moved), 1);
    EXPECT_FALSE(moved);
    EXPECT_EQ(match.Row(0, 0), "..........");
}

struct CollapseCase {
    const char* name;
    std::vector<std::string> rowsBottomUp;  // '#' removed, '.' empty, digits piece types
    int32_t removed;
    bool moved;
    std::string bottomAfter;
};

class KlotanCollapseTest : public ::testing::TestWithParam<CollapseCase> {};

// The collapse tells whether a filled cell moved down: removed and empty cells do not count,
// nor do cells under the removed rows.
TEST_P(KlotanCollapseTest, TellsWhetherAFilledCellMovedDown) {
    const CollapseCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    Klotan::KlotanPlayfield& playfield = *field.GetPlayfield();
    for (size_t r = 0; r < c.rowsBottomUp.size(); ++r) {
        for (size_t col = 0; col < c.rowsBottomUp[r].size(); ++col) {
            const char ch = c.rowsBottomUp[r][col];
            const int32_t value = ch == '#' ? Klotan::kCellRemoved : ch == '.' ? Klotan::kCellEmpty : ch - '0';
            playfield.SetCell(static_cast<int32_t>(col), static_cast<int32_t>(r), value);
        }
    }
    bool moved = !c.moved;
    EXPECT_EQ(field.CollapseRemovedRows(&moved), c.removed);
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(match.Row(0, 0), c.bottomAfter);
    ExpectFieldRowCountsMatchCells(playfield);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanCollapseTest,
    ::testing::Values(
        CollapseCase{"a filled cell in the last column above", {"##########", ".........3"}, 1, true, ".........3"},
        CollapseCase{"only a removed cell above", {"##########", "....#....."}, 1, false, "....#....."},
        CollapseCase{"a filled cell between two removed rows", {"##########", "..5.......", "##########"}, 2, true,
                     "..5......."},
        CollapseCase{"a filled cell above the second removed row only", {"##########", "..........", "##########", ".2"},
                     2, true, ".........."},
        CollapseCase{"filled cells only under the removed row", {"4.........", "##########"}, 1, false, "4........."},
        CollapseCase{"nothing above", {"##########"}, 1, false, ".........."}),
    [](const ::testing::TestParamInfo<CollapseCase>& info) { return "Case" + std::to_string(info.index); });

struct WrapCase {
    uint16_t before;
    uint16_t after;
};
class KlotanTotalLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(KlotanTotalLinesTest, WrapsAboveSixtyThousand) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    field.SetTotalLines(GetParam().before);
    match.LoadRows(0, {"XXXXXXXXXX", "XXXXXXXXXX"});
    ASSERT_TRUE(field.MarkFullRows(false, nullptr));
    EXPECT_EQ(field.GetTotalLines(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, KlotanTotalLinesTest,
                         ::testing::Values(WrapCase{59999, 1}, WrapCase{59998, 60000}, WrapCase{10, 12}));

// --- Garbage rows ----------------------------------------------------------------------------

class TunableList {
public:
    explicit TunableList(int32_t continuity) {
        ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
        ParamEdit::ParameterEditor::Initialize(list);
        ParamEdit::Entry* e =
            ParamEdit::FindParameter(list, HashTunableName("OjamaBlockContinuousPar"), ParamEdit::kAnyType);
        if (e) e->value->integer = continuity;
    }
    ~TunableList() { ParamEdit::ParameterEditor::Destroy(); }
};

int32_t HoleOf(const Match& match, int32_t row) {
    const std::string s = match.Row(0, row);
    return static_cast<int32_t>(s.find('.'));
}

TEST(KlotanGarbageTest, TheContinuityTunableKeepsOrMovesTheHole) {
    for (int32_t continuity : {100, 0}) {
        TunableList tunables(continuity);
        Match match;
        KlotanFieldClassic& field = *match[0].field;
        match.Tick();  // the field reads its tunables each step
        ASSERT_EQ(field.GetHoleContinuity(), continuity);
        field.GetPlayfield()->SetCell(2, 0, 5);
        field.PushGarbageRows(12);
        EXPECT_EQ(field.GetPlayfield()->GetCell(2, 12), 5);  // the stack rose by the rows
        for (int32_t r = 0; r < 12; ++r) {
            const std::string row = match.Row(0, r);
            EXPECT_EQ(std::count(row.begin(), row.end(), 'X'), 9) << r;
        }
        for (int32_t r = 0; r + 1 < 12; ++r) {
            if (continuity == 100) EXPECT_EQ(HoleOf(match, r), HoleOf(match, r + 1));
            else EXPECT_NE(HoleOf(match, r), HoleOf(match, r + 1));
        }
    }
}

// The field reads the tunable again only after a noted edit or without a list: a mid-match
// edit reaches it at its next step, and with the list gone it falls back to the default.
TEST(KlotanGarbageTest, TheContinuityTunableFollowsEditsAndTheListGoing) {
    std::optional<TunableList> tunables(std::in_place, 100);
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.Tick();
    ASSERT_EQ(field.GetHoleContinuity(), 100);
    ParamEdit::ParameterEditor* list = ParamEdit::ParameterEditor::GetInstance();
    ParamEdit::Entry* entry =
        ParamEdit::FindParameter(list, HashTunableName("OjamaBlockContinuousPar"), ParamEdit::kAnyType);
    ASSERT_NE(entry, nullptr);
    entry->value->integer = 40;
    ParamEdit::FindParameter(list, HashTunableName("ControllWaitFrame"), ParamEdit::kAnyType)->value->integer = 9;
    list->NoteEdit();
    match.Tick();
    EXPECT_EQ(field.GetHoleContinuity(), 40);
    EXPECT_EQ(field.GetControlWait(), 9u);  // the field's waits follow the same edit
    tunables.reset();
    match.Tick();
    EXPECT_EQ(field.GetHoleContinuity(), -1);
}

TEST(KlotanGarbageTest, DueGarbageRisesAtTheEndOfATurnAndLiftsTheLastPiece) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    match[0].gauge->AddDirect(1, 3);
    match[0].gauge->RefreshTotal(-1, 1);
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceO, 0, 20, 0);
        f.HardDropLock();  // columns 0 and 1, rows 0 and 1
    });
    EXPECT_EQ(field.CountGarbageRows(), 3);
    EXPECT_EQ(match.Row(0, 3).substr(0, 2), "55");
    EXPECT_EQ(CountSound(match, 46), 1u);
    EXPECT_EQ(match[0].player->GetCurrentGaugeDue(), 0u);
    ASSERT_NE(field.GetLastPlacedPiece(), nullptr);
    EXPECT_EQ(field.GetLastPlacedPiece()->GetLowestBlockRow(), 3);
}

// --- Scoring, back-to-back, combos and perfect clears ------------------------------------

// A four-line clear, then a piece that clears nothing, then a T-spin double, worked out by
// hand from the tables at level 1, combo table B, against a four-block opponent:
//   four lines: 800 points; attack 4 lines + combo entry 0 = 4 (8 units), against
//     four-block players 4; cue 36; the back-to-back flag is set afterwards.
//   nothing: the combo ends, the flag stays.
//   T-spin double: 1200 x 1.5 = 1800 points; attack 3 + 0 + 1 (back-to-back) = 4 lines
//     (8 units), against four-block players 4 + 0 + 1 = 5; no clear cue, the back-to-back
//     cue 39 and effect, and the spin effect.
TEST(KlotanScoreTest, FourLinesThenNothingThenSpinDouble) {
    Match match;
    match.manager.recordReplay = true;
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Score::Base& score = *match[0].score;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXX.XXXX.", "XXX...XXX.",
                       "...X......"});

    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceI, 9, 2, 1);
        f.LockInPlace();
    });
    EXPECT_EQ(score.GetScore(), 800u);
    ASSERT_EQ(match.fire.shots.size(), 1u);
    const Gumo::ChainAttackRecord& four = match.fire.shots[0].record;
    EXPECT_FALSE(match.fire.shots[0].offset);
    EXPECT_EQ(four.units, 8u);
    EXPECT_EQ(four.chain, 4u);
    EXPECT_EQ(four.level, 4u);
    EXPECT_EQ(four.finalLevel, 4u);
    ASSERT_EQ(four.entries.size(), 1u);
    EXPECT_EQ(four.entries[0].flags, 0x800);
    EXPECT_EQ(CountSound(match, 36), 1u);
    EXPECT_TRUE(field.IsBackToBack());
    EXPECT_EQ(match.Row(0, 0), "XXXX.XXXX.");

    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceI, 9, 2, 1);
        f.LockInPlace();
    });
    EXPECT_EQ(score.GetScore(), 800u);
    EXPECT_EQ(field.GetComboCount(), 0);
    EXPECT_TRUE(field.IsBackToBack());

    match.mode.sounds.clear();
    uint32_t rotationCue = 0;
    match.Place(0, [&](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceT, 4, 1, 1);
        rotationCue = f.RotatePiece(1);
        f.LockInPlace();
    });
    EXPECT_EQ(rotationCue, 38u);
    EXPECT_EQ(score.GetScore(), 800u + 1800u);
    ASSERT_EQ(match.fire.shots.size(), 2u);
    const Gumo::ChainAttackRecord& spin = match.fire.shots[1].record;
    EXPECT_EQ(spin.units, 8u);
    EXPECT_EQ(spin.chain, 4u);
    EXPECT_EQ(spin.finalLevel, 5u);
    ASSERT_EQ(spin.entries.size(), 1u);
    EXPECT_EQ(spin.entries[0].flags, 0x2000);
    EXPECT_EQ(CountSound(match, 39), 1u);
    EXPECT_EQ(CountSound(match, 35) + CountSound(match, 36) + CountSound(match, 37), 0u);
    EXPECT_EQ(match.effect->Count("BackToBack"), 1u);
    EXPECT_EQ(match.effect->Count("TSpin"), 1u);
    EXPECT_EQ(field.GetBackToBackClears(), 1u);
    EXPECT_EQ(field.GetTSpinCount(), 1u);
    EXPECT_EQ(match.Row(0, 0), "...X.....6");

    std::vector<uint8_t> kinds;
    std::vector<uint32_t> values;
    for (const auto& action : match.manager.actions) {
        const uint8_t kind = action.kind;
        const uint32_t value = action.value;
        kinds.push_back(kind);
        values.push_back(value);
    }
    EXPECT_EQ(kinds, (std::vector<uint8_t>{10, 12, 10}));
    EXPECT_EQ(values[0], 4u);  // shown attack against a four-block opponent: the alternative lines
    EXPECT_EQ(values[2], 5u);
}

TEST(KlotanScoreTest, TheClearCutInAndTheKeptDisplays) {
    Match match;
    match.manager.cutIn = true;
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXX.XXXX.", "XXX...XXX.",
                       "...X......"});
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceI, 9, 2, 1);
        f.LockInPlace();
    });
    // Combo 1 (0 after the minus one), the alternative attack of four lines, four lines.
    ASSERT_EQ(match.manager.cutInKinds.size(), 1u);
    EXPECT_EQ(match.manager.cutInKinds[0], (std::vector<uint32_t>{0, 0, 4, 4, 0, 5, 82}));

    // The spin display is asked for once and then only told again: 0 spin, 1 mini.
    field.StartSpinEffect(2);
    field.StartMiniSpinEffect(1);
    field.StartRenEffect(3);
    field.StartRenEffect(4);
    EXPECT_EQ(match.effect->Count("TSpinMade"), 1u);
    EXPECT_EQ(match.effect->Count("RenMade"), 1u);
    std::vector<std::pair<uint32_t, uint32_t>> spins;
    std::vector<uint32_t> rens;
    for (const auto& call : match.effect->calls) {
        if (call.name == "TSpin") spins.push_back({call.kind, call.value});
        if (call.name == "Ren") rens.push_back(call.value);
    }
    EXPECT_EQ(spins, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 1}}));
    EXPECT_EQ(rens, (std::vector<uint32_t>{3, 4}));
}

TEST(KlotanScoreTest, ASingleAfterABackToBackRunLosesTheBonus) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Score::Base& score = *match[0].score;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "X........."});
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceI, 9, 2, 1);
        f.LockInPlace();
    });
    ASSERT_TRUE(field.IsBackToBack());
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceOneBlock, 9, 0, 0);
        f.LockInPlace();
    });
    // Combo 2: 100 + 50, no half bonus; attack 0 + 0: nothing sent.
    EXPECT_EQ(score.GetScore(), 800u + 150u);
    EXPECT_FALSE(field.IsBackToBack());
    EXPECT_EQ(field.GetBackToBackChain(), 0);
    EXPECT_EQ(match.fire.shots.size(), 1u);
}

TEST(KlotanScoreTest, CombosCountAndScoreFromTheSecondClear) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Score::Base& score = *match[0].score;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "X........."});
    const uint32_t expectedScore[4] = {100, 250, 450, 700};
    for (int i = 0; i < 4; ++i) {
        match.Place(0, [](KlotanFieldClassic& f) {
            Put(f, Klotan::kPieceOneBlock, 9, 0, 0);
            f.LockInPlace();
        });
        EXPECT_EQ(field.GetComboCount(), i + 1);
        EXPECT_EQ(score.GetScore(), expectedScore[i]) << i;
        EXPECT_EQ(match.effect->Count("Ren"), static_cast<size_t>(i));
    }
    // Combo table B: entries 0, 0, 1, 1 for combos 1..4; a single adds no line part.
    ASSERT_EQ(match.fire.shots.size(), 2u);
    EXPECT_EQ(match.fire.shots[0].record.chain, 1u);
    EXPECT_EQ(match.fire.shots[0].record.units, 4u);
    EXPECT_EQ(field.GetHighestCombo(), 3);
    // A placement that clears nothing ends the combo.
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceOneBlock, 5, 5, 0);
        f.HardDropLock();
    });
    EXPECT_EQ(field.GetComboCount(), 0);
}

TEST(KlotanScoreTest, APerfectClearAddsItsBonusAndAttackOnly) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Score::Base& score = *match[0].score;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX."});
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceOneBlock, 9, 0, 0);
        f.LockInPlace();
    });
    EXPECT_EQ(score.GetScore(), 100u + 800u);
    EXPECT_EQ(field.GetPerfectClears(), 1u);
    EXPECT_EQ(field.GetAllClearCount(), 1u);
    EXPECT_EQ(match.effect->Count("PerfectClear"), 1u);
    ASSERT_EQ(match.fire.shots.size(), 1u);
    const Gumo::ChainAttackRecord& record = match.fire.shots[0].record;
    EXPECT_EQ(record.chain, 6u);
    EXPECT_EQ(record.units, 13u);
    EXPECT_EQ(record.finalLevel, 10u);
    ASSERT_EQ(record.entries.size(), 1u);
    EXPECT_EQ(record.entries[0].flags, 0x8000 | 0x100);
}

TEST(KlotanScoreTest, ASpinWithoutLinesScoresWithoutTouchingBackToBack) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Score::Base& score = *match[0].score;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXX.XXXX.", "XXX...XXX.", "...X......"});
    match.Place(0, [](KlotanFieldClassic& f) {
        Put(f, Klotan::kPieceT, 4, 1, 1);
        f.RotatePiece(1);
        f.LockInPlace();
    });
    EXPECT_EQ(score.GetScore(), 400u);
    EXPECT_FALSE(field.IsBackToBack());
    EXPECT_EQ(match.effect->Count("TSpin"), 1u);
    EXPECT_TRUE(match.fire.shots.empty());
}

struct SpinCase {
    const char* name;
    std::vector<std::string> rows;
    int32_t column;
    int32_t row;
    int32_t from;
    int32_t direction;
    uint32_t expected;
};

class KlotanSpinTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(KlotanSpinTest, ThreeCornerRule) {
    const SpinCase& c = GetParam();
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.LoadRows(0, c.rows);
    Put(field, Klotan::kPieceT, c.column, c.row, c.from);
    field.RotatePiece(c.direction);
    EXPECT_EQ(field.DetectTSpin(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanSpinTest,
    ::testing::Values(
        SpinCase{"both front and a back corner", {"XXXX.XXXX.", "XXX...XXX.", "...X......"}, 4, 1, 1, 1, 1},
        SpinCase{"both back corners and one front", {"XXX..XXXXX", "XXX...XXXX", "...X.X...."}, 4, 1, 3, -1, 2},
        SpinCase{"a turn in open air", {}, 4, 5, 0, 1, 0},
        SpinCase{"a turn that can still fall", {"XXXX.XXXX."}, 4, 3, 1, 1, 0}));

// --- Hold -------------------------------------------------------------------------------------

TEST(KlotanHoldTest, HoldingStoresThenSwaps) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    const int32_t first = field.GetCurrentPiece()->GetType();
    uint8_t result = 0;
    match.Place(0, [&](KlotanFieldClassic& f) { result = f.HoldPiece(); });
    EXPECT_EQ(result, Klotan::Field::kHoldStored);
    ASSERT_NE(field.GetHeldPiece(), nullptr);
    EXPECT_EQ(field.GetHeldPiece()->GetType(), first);
    EXPECT_EQ(CountSound(match, 41), 1u);
    // The hold skipped the clear test and the next piece came from the queue.
    const int32_t second = field.GetCurrentPiece()->GetType();
    field.GetCurrentPiece()->SetRotation(2);
    EXPECT_EQ(field.HoldPiece(), Klotan::Field::kHoldSwapped);
    EXPECT_EQ(field.GetCurrentPiece()->GetType(), first);
    EXPECT_EQ(field.GetCurrentPiece()->GetRotation(), 0);
    EXPECT_EQ(field.GetHeldPiece()->GetType(), second);
    EXPECT_EQ(field.GetHoldState(), Klotan::Field::kHoldSwapped);
}

TEST(KlotanLevelTest, LevelUpRaisesSpeedAndCuesOnlyAtTen) {
    KlotanTest::MatchOptions options;
    options.rules = KlotanTest::KlotanRules(8, 10);
    options.gameKind = 4;
    Match match(options);
    KlotanFieldClassic& field = *match[0].field;
    EXPECT_EQ(field.GetSpeedLevel(), 8);
    EXPECT_FLOAT_EQ(field.GetFallTick(), 0.126f);
    EXPECT_EQ(field.GetLinesPerLevel(), 80u);
    field.LevelUp();
    EXPECT_EQ(CountSound(match, 25), 0u);
    field.LevelUp();
    EXPECT_EQ(field.GetSpeedLevel(), 10);
    EXPECT_EQ(CountSound(match, 25), 1u);
    for (int i = 0; i < 10; ++i) field.LevelUp();
    EXPECT_EQ(field.GetSpeedLevel(), 15);
    EXPECT_FLOAT_EQ(field.GetFallTick(), 2.438f);
    EXPECT_EQ(CountSound(match, 25), 1u);
    EXPECT_EQ(field.GetFallLevel(), 20);
    EXPECT_EQ(match.effect->Count("LevelUp"), 12u);
}

}  // namespace

// --- The kept grounded answer ----------------------------------------------------------------------

namespace {

struct GroundedCase {
    const char* change;
    std::vector<std::string> rowsBottomUp;
    int32_t type;
    int32_t column;
    bool groundedBefore;
    std::function<void(KlotanFieldClassic&)> apply;
    bool groundedAfter;
};

class KlotanGroundedTest : public ::testing::TestWithParam<GroundedCase> {
protected:
    // The case's rows loaded and its piece put in above them.
    KlotanFieldClassic& FieldOfCase(const GroundedCase& c) {
        KlotanFieldClassic& field = *match_[0].field;
        match_.LoadRows(0, c.rowsBottomUp);
        Put(field, c.type, c.column, 2, 0);
        return field;
    }

private:
    Match match_;
};

bool FreshlyGrounded(const KlotanFieldClassic& field) {
    const Klotan::KlotanPiece* piece = field.GetCurrentPiece();
    return piece && piece->CollidesAt(piece->GetColumn(), piece->GetRow() - 1, piece->GetRotation());
}

// The answer is asked for (and kept) first, then the piece or the cells change.
TEST_P(KlotanGroundedTest, TheKeptAnswerFollowsEveryMoveAndEveryChangeOfTheCells) {
    const GroundedCase& c = GetParam();
    SCOPED_TRACE(c.change);
    KlotanFieldClassic& field = FieldOfCase(c);
    ASSERT_EQ(FreshlyGrounded(field), c.groundedBefore);
    EXPECT_EQ(field.IsPieceGrounded(), c.groundedBefore);
    c.apply(field);
    ASSERT_EQ(FreshlyGrounded(field), c.groundedAfter);
    EXPECT_EQ(field.IsPieceGrounded(), c.groundedAfter);
}

// The step down tests the cells the kept answer was worked out on: after any change it must
// step exactly when the piece's full collision test one row lower finds room.
TEST_P(KlotanGroundedTest, AStepDownAfterTheChangeAnswersAsTheFullCollisionTest) {
    const GroundedCase& c = GetParam();
    SCOPED_TRACE(c.change);
    KlotanFieldClassic& field = FieldOfCase(c);
    ASSERT_EQ(field.IsPieceGrounded(), c.groundedBefore);
    c.apply(field);
    const Klotan::KlotanPiece* piece = field.GetCurrentPiece();
    const bool room = piece && !FreshlyGrounded(field);
    const int32_t rowBefore = piece ? piece->GetRow() : 0;
    EXPECT_EQ(field.StepPieceDown(), room);
    if (piece) {
        EXPECT_EQ(piece->GetRow(), room ? rowBefore - 1 : rowBefore);
    }
    // The step leaves the piece where the next grounded answer is worked out afresh.
    EXPECT_EQ(field.IsPieceGrounded(), FreshlyGrounded(field));
}

const std::vector<std::string> kGroundedRows = {"XXXXXXXXX.", "X........."};
const int32_t kGroundedPushedRow[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, -1};

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanGroundedTest,
    ::testing::Values(
        GroundedCase{"nothing changes over room below", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic&) {}, false},
        GroundedCase{"nothing changes over the stack", {"XXXXXXXXX.", "X...X....."}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic&) {}, true},
        GroundedCase{"a cell written under the piece", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { f.GetPlayfield()->SetCell(4, 1, Klotan::kCellGarbage); }, true},
        GroundedCase{"a cell under the piece emptied", {"XXXXXXXXX.", "X...X....."}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic& f) { f.GetPlayfield()->SetCell(4, 1, Klotan::kCellEmpty); }, false},
        GroundedCase{"the piece steps down", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { EXPECT_TRUE(f.StepPieceDown()); }, true},
        GroundedCase{"the piece moves to another column", {"XXXXXXXXX.", "XXX......."}, Klotan::kPieceT, 5, false,
                     [](KlotanFieldClassic& f) { EXPECT_TRUE(f.MovePieceToColumn(3)); }, true},
        GroundedCase{"the piece turns", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { f.SetPieceRotation(1); }, true},
        GroundedCase{"the piece is put one row lower", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { f.GetCurrentPiece()->SetPosition(4, 1); }, true},
        GroundedCase{"another type at the same place", {"XXXXXXXXX.", "X..X......"}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic& f) { Put(f, Klotan::kPieceO, 4, 2, 0); }, false},
        GroundedCase{"garbage rises", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { f.GetPlayfield()->AddGarbageRows(1, 9); }, true},
        GroundedCase{"a row pushed in", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { f.GetPlayfield()->PushRow(kGroundedPushedRow); }, true},
        GroundedCase{"a setup stamped", kGroundedRows, Klotan::kPieceT, 4, false,
                     [](KlotanFieldClassic& f) { EXPECT_TRUE(f.GetPlayfield()->StampSpinSingleSetup()); }, true},
        GroundedCase{"rows slid right", {"XXXXXXXXX.", "XX........"}, Klotan::kPieceT, 8, false,
                     [](KlotanFieldClassic& f) { EXPECT_TRUE(f.GetPlayfield()->SlideRowsRight(2, false, nullptr)); },
                     true},
        GroundedCase{"rows removed and closed up", {"XXXXXXXXX.", "XXXXXXXXX."}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic& f) {
                         f.GetPlayfield()->MarkRowsRemoved(2);
                         EXPECT_EQ(f.CollapseRemovedRows(nullptr), 2);
                     },
                     false},
        GroundedCase{"the cells cleared", {"XXXXXXXXX.", "XXXXXXXXX."}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic& f) { f.GetPlayfield()->Clear(); }, false},
        GroundedCase{"the piece deleted", {"XXXXXXXXX.", "XXXXXXXXX."}, Klotan::kPieceT, 4, true,
                     [](KlotanFieldClassic& f) { f.DeleteCurrentPiece(); }, false}),
    [](const ::testing::TestParamInfo<GroundedCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace

// --- The end of a fall ---------------------------------------------------------------------------

namespace {

size_t CountFallEndNotices(const Match& match) {
    size_t n = 0;
    for (const auto& [layer, message] : match.manager.messages) n += layer == 3 && message.id == Gumo::kMsgIngameFallEnd;
    return n;
}

}  // namespace

TEST(KlotanFallEndTest, TheNoticeGoesOutOnlyWhileNoObjectMoves) {
    Match match;
    match.RunUntilControl(0);
    KlotanFieldClassic& field = *match[0].field;
    Gumo::Obj::GumoObjBase* falling = field.DropObjInColumn(8, Gumo::kKindOjama, 1000.0f);
    ASSERT_NE(falling, nullptr);
    ASSERT_TRUE(field.HasBusyObject());

    match.manager.messages.clear();
    field.PhaseFallEnd();
    EXPECT_EQ(CountFallEndNotices(match), 0u) << "a blob is still on its way down";

    field.DiscardObject(falling);
    field.ScanGrid();
    ASSERT_FALSE(field.HasBusyObject());
    match.manager.messages.clear();
    field.SetPhase(2);
    field.PhaseFallEnd();
    EXPECT_EQ(CountFallEndNotices(match), 1u);
}
