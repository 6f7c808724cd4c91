#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "src/game/gumo/action_record.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/klogumo/game_mode/active_field.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::GameMode::ActiveField;

class ProbedActiveField : public ActiveField {
public:
    using ActiveField::ActiveField;
    void ForceTurnStage(uint32_t stage) { turn_.Set(stage); }
    void ForceResolving(bool on) { allClearPending_ = on ? 1 : 0; }
    void ForceGarbageFirst() { garbageFirst_ = 1; }
    // Moves on with every pass of the testing group search.
    uint32_t GroupSearches() const { return groupStamp_; }
};

class ActiveFieldTest : public ::testing::Test {
protected:
    ActiveFieldTest() : match_(1) {
        match_[0].player->SetRuleBlock(match_.manager.rules);
        field_ = new ProbedActiveField(match_[0].player, 6, 12);
    }
    int32_t Bottom() const { return static_cast<int32_t>(field_->GetRowCount()) - 2; }
    // Idle, linked blobs from the bottom row up: 1 to 5 a colour, anything else nothing.
    void PlaceBlobs(const std::vector<std::string>& rowsBottomUp) { GumoTest::Match::PlaceIdleBlobs(*field_, rowsBottomUp); }

    GumoTest::Match match_;
    ProbedActiveField* field_ = nullptr;
};

TEST(ActiveFieldEntryTest, PiecesEnterInTheMiddleOfEachModesField) {
    GumoTest::Match match(1);
    Gumo::Player::GumoPlayerBase* player = match[0].player;
    // Fields are tasks under their player, freed with the match.
    EXPECT_EQ((new ActiveField(player, 6, 12))->GetSpawnColumn(), 3u);
    EXPECT_EQ((new KloGumo::GameMode::Active2Field(player, 8, 16))->GetSpawnColumn(), 4u);
    EXPECT_EQ((new KloGumo::GameMode::SmallField(player, 10, 20))->GetSpawnColumn(), 5u);
}

TEST_F(ActiveFieldTest, DuringAResolutionTheNextPieceWaitsOnlyWhileNothingFalls) {
    EXPECT_TRUE(field_->CanStartPiece());  // nothing resolving
    field_->ForceResolving(true);
    EXPECT_FALSE(field_->CanStartPiece());
    Gumo::Obj::GumoObjBase* falling = field_->SpawnObject(2, Bottom() - 5, 1, Gumo::kObjFalling);
    ASSERT_NE(falling, nullptr);
    EXPECT_TRUE(field_->CanStartPiece());
    falling->SetState(Gumo::kObjIdle);
    EXPECT_FALSE(field_->CanStartPiece());
}

// A step's end-of-fall test may reuse the erasable test made at the step's start, but not
// once a block group has sunk in between: a group coming to rest in the gap of a row
// completes the row, which is cleared in that very step.
TEST_F(ActiveFieldTest, ARowCompletedByASinkingGroupIsClearedInTheStepTheGroupRests) {
    using KloGumo::Obj::Klorimino;
    const int32_t bottom = Bottom();
    const auto lastColumn = static_cast<int32_t>(field_->GetColumnCount()) - 2;
    for (int32_t column = 1; column <= lastColumn; ++column) {
        if (column != 2 && column != 3) field_->SetBlockCell(column, bottom, KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
    }
    Klorimino* group[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        group[i] = static_cast<Klorimino*>(
            field_->SetBlockCell(2 + i, bottom - 2, KloGumo::kKindBlockCell, 5, Gumo::kObjIdle));
        ASSERT_NE(group[i], nullptr);
    }
    Klorimino::MakeGroup(group, 2);
    for (Klorimino* block : group) block->SetGroupFalling(true);

    Gumo::Player::GumoPlayerBase* player = match_[0].player;
    for (uint32_t step = 0; step < 100 && group[0]->IsGroupFalling(); ++step) {
        player->SetFrameCount(player->GetFrameCount() + 1);
        field_->RunPhases();
    }
    ASSERT_FALSE(group[0]->IsGroupFalling());
    EXPECT_EQ(group[0]->GetRow(), bottom);
    EXPECT_EQ(field_->GetBlockValueAt(1, bottom), KloGumo::kBlockRemoved);
    EXPECT_EQ(field_->GetCollapseCountdown(), ActiveField::kCollapseSteps);
}

TEST_F(ActiveFieldTest, ALandingThatErasesNothingPassesTheDropAndGarbageStagesBeforeTheNextPiece) {
    field_->ForceTurnStage(ActiveField::kStageAfterLanding);
    field_->TurnStageAfterLanding();
    EXPECT_EQ(field_->GetTurnStage(), ActiveField::kStageGarbage);
    field_->TurnStageGarbage();  // no garbage due
    EXPECT_EQ(field_->GetTurnStage(), 6u);

    // Something still counted in the chain: straight to the piece request.
    field_->ForceTurnStage(ActiveField::kStageAfterLanding);
    field_->SetChainCount(1);
    field_->TurnStageAfterLanding();
    EXPECT_EQ(field_->GetTurnStage(), 6u);
}

TEST_F(ActiveFieldTest, ThePieceRequestWaitsForAQuietFieldAfterGarbageAndHonoursTheTurnHold) {
    field_->ForceTurnStage(6);
    field_->ForceGarbageFirst();
    field_->ForceResolving(true);
    field_->RequestPiece();
    EXPECT_EQ(field_->GetTurnStage(), 6u);
    EXPECT_TRUE(field_->IsGarbageFirst());

    field_->ForceResolving(false);
    field_->SetTurnHold(true);
    field_->RequestPiece();
    EXPECT_EQ(field_->GetTurnStage(), 6u);
    field_->SetTurnHold(false);
    field_->RequestPiece();
    EXPECT_EQ(field_->GetTurnStage(), 0u);
    EXPECT_FALSE(field_->IsGarbageFirst());
    EXPECT_EQ(field_->GetStageWait(), ActiveField::kPieceRequestWait);
}

TEST_F(ActiveFieldTest, AdoptedFallingPartsFallOnTheirOwnAndDroppedBackObjectsMarkTheTurn) {
    std::unique_ptr<Gumo::Obj::GumoObjBase> part(field_->CreateObject(2, Bottom() - 4, 1));
    part->SetPosition(part->GetPosition().x, static_cast<float>(Bottom() - 4 - field_->GetFirstVisibleRow()));
    Gumo::Obj::GumoObjBase* adopted = field_->DropPieceObject(part.get(), 0);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->GetState(), Gumo::kObjFalling2);

    EXPECT_FALSE(field_->DropQueuedObjects());
    EXPECT_FALSE(field_->DroppedThisTurn());
    Gumo::Obj::GumoObjBase* blob = field_->ReplaceCellObject(4, Bottom(), 3, 0);
    ASSERT_NE(blob, nullptr);
    field_->RecordCrushed(blob);
    field_->DiscardObject(blob);
    EXPECT_TRUE(field_->DropQueuedObjects());
    EXPECT_TRUE(field_->HasQueuedDrop());
    EXPECT_TRUE(field_->DroppedThisTurn());
}

}  // namespace

namespace {

// The active rule record is the process's live record; each case puts its byte back.
class ActiveTurnEndTest : public ActiveFieldTest {
protected:
    ActiveTurnEndTest() : saved_(KloGumo::GetActiveRuleSettings()->activeTurnEnd) {}
    ~ActiveTurnEndTest() override { KloGumo::GetActiveRuleSettings()->activeTurnEnd = saved_; }
    void SetActiveTurnEnd(uint8_t on) { KloGumo::GetActiveRuleSettings()->activeTurnEnd = on; }
    uint8_t saved_;
};

TEST_F(ActiveTurnEndTest, TheActiveTurnEndKeepsPieceControlWhereTheBaseHandsOverToTheResolution) {
    SetActiveTurnEnd(1);
    field_->EndTurn(false);
    EXPECT_EQ(field_->GetTurnStage(), 6u);
    EXPECT_TRUE(field_->CanAct());

    SetActiveTurnEnd(0);
    field_->EndTurn(false);
    EXPECT_EQ(field_->GetTurnStage(), 6u);
    EXPECT_FALSE(field_->CanAct());
}

TEST_F(ActiveTurnEndTest, ALandingWithNothingVanishingGoesToTheDropStageWithoutAPrediction) {
    SetActiveTurnEnd(1);
    field_->SetChainCount(2);
    field_->ForceTurnStage(3);
    field_->BeginResolve();
    EXPECT_EQ(field_->GetTurnStage(), ActiveField::kStageAfterLanding);
    EXPECT_EQ(field_->GetSimulatedChain(), 0u);
    EXPECT_EQ(field_->GetChainCount(), 2u);  // the prediction ran from no chain, the count is kept
    EXPECT_FALSE(field_->IsAllClearPending());
}

}  // namespace

namespace {

TEST_F(ActiveFieldTest, AnAllClearIsCountedPaidAndHoldsTheResolutionForAMoment) {
    Gumo::Score::IBase* score = match_[0].player->GetScore();
    ASSERT_NE(score, nullptr);
    const uint32_t before = score->GetScore();
    const uint32_t poolBefore = score->GetAttackPool();
    field_->OnAllClear();
    const uint32_t paid = field_->GetAllClearFactor() * match_.manager.rules.targetPoints;
    ASSERT_GT(paid, 0u);
    EXPECT_EQ(score->GetScore(), before + paid);
    EXPECT_EQ(score->GetAttackPool(), poolBefore + paid);
    EXPECT_EQ(field_->GetMixedAllClearCount(), 1);
    EXPECT_FLOAT_EQ(field_->GetPhaseTimer(), ActiveField::kAllClearPause);
}

// A committed erase step is logged for the replay: kind 23 with the vanished colours when
// blob groups went, kind 24 when only rows of blocks were cleared; nothing without a recorder.
struct EraseLogCase {
    const char* name;
    bool recording;
    bool blobs;
    bool row;
    uint8_t kind;
    uint8_t colours;
    uint32_t lines;
};

class ActiveFieldEraseLogTest : public ActiveFieldTest, public ::testing::WithParamInterface<EraseLogCase> {};

TEST_P(ActiveFieldEraseLogTest, TheStepIsLoggedWithItsKindColoursAndLines) {
    const EraseLogCase& c = GetParam();
    const int32_t bottom = Bottom();
    if (c.row) {
        const auto lastColumn = static_cast<int32_t>(field_->GetColumnCount()) - 2;
        for (int32_t column = 1; column <= lastColumn; ++column) {
            field_->SetBlockCell(column, bottom, KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
        }
    }
    // A column of four green blobs (colour 2), on the row when there is one.
    const int32_t top = c.row ? bottom - 4 : bottom - 3;
    if (c.blobs) {
        for (int32_t row = top; row < top + 4; ++row) field_->SpawnObject(2, row, 2, Gumo::kObjIdle);
    }
    match_.manager.recordReplay = c.recording;
    field_->PhaseFallEnd();
    if (!c.recording) {
        EXPECT_TRUE(match_.manager.actions.empty());
        return;
    }
    ASSERT_EQ(match_.manager.actions.size(), 1u);
    const Gumo::ActionRecord& record = match_.manager.actions[0];
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.colourBits, c.colours);
    EXPECT_EQ(record.zero, c.lines);  // the turn's lines
    EXPECT_EQ(record.playerIndex, 0u);
    EXPECT_EQ(record.value, field_->GetLastAttack());
    EXPECT_EQ(record.chainLength, field_->GetTurnChain());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ActiveFieldEraseLogTest,
    ::testing::Values(EraseLogCase{"blobs", true, true, false, ActiveField::kActionBlobStep, 0x02, 0},
                      EraseLogCase{"rowOnly", true, false, true, ActiveField::kActionLineStep, 0, 1},
                      EraseLogCase{"blobsAndRow", true, true, true, ActiveField::kActionBlobStep, 0x02, 1},
                      EraseLogCase{"noRecorder", false, true, true, 0, 0, 0}),
    [](const ::testing::TestParamInfo<EraseLogCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A step of the field as the match runs it: the grid scan closes the frame before.
class ActiveFieldRestTest : public ActiveFieldTest {
protected:
    void Step() {
        field_->ScanGrid();
        field_->RunPhases();
    }
};

// A grid at rest is searched once: as long as nothing is written to it (the falling pair taken
// out and put back where it was included) the step takes the last answer.
TEST_F(ActiveFieldRestTest, AGridAtRestIsSearchedAgainOnlyAfterAWrite) {
    PlaceBlobs({"1122..", "43...."});
    GumoTest::TestOperate operate(field_);
    Gumo::Obj::GumoObjBase* part = operate.GetPart(0);
    part->StartControl(1, 2.0f, 1.0f);
    Gumo::Field::Cell* partCell = field_->GetCell(3, 5);
    field_->BindCellObject(partCell, part);
    Step();
    const uint32_t searches = field_->GroupSearches();
    for (int frame = 0; frame < 3; ++frame) {
        field_->ClearCell(partCell);
        field_->BindCellObject(partCell, part);
        Step();
    }
    EXPECT_EQ(field_->GroupSearches(), searches);
    field_->ClearCell(partCell);
    field_->BindCellObject(field_->GetCell(3, 6), part);
    Step();
    EXPECT_EQ(field_->GroupSearches(), searches + 1);
    // The part goes with the operation, before the field.
    field_->ClearCell(field_->GetCell(3, 6));
}

// A blob's fall takes it out of its cell and puts it back every frame: only the frames that
// move it into another cell, and its landing, which links it into a group, bring the step
// back to the grid. The group is found on the very frame a field without the shortcuts finds
// it, and fewer searches than frames of the fall are made.
TEST(ActiveFieldFallTest, AFallingBlobIsSearchedForOnlyWhenItChangesCellsOrLands) {
    GumoTest::Match match(2);
    ProbedActiveField* fields[2] = {};
    for (uint32_t seat = 0; seat < 2; ++seat) {
        match[seat].player->SetRuleBlock(match.manager.rules);
        fields[seat] = new ProbedActiveField(match[seat].player, 6, 12);  // freed with the match
    }
    ProbedActiveField& passing = *fields[0];
    ProbedActiveField& full = *fields[1];
    full.SetStepShortcuts(false);
    const int32_t bottom = static_cast<int32_t>(passing.GetRowCount()) - 2;
    constexpr int32_t kFallRows = 5;
    constexpr int kFrameLimit = 200;
    for (ProbedActiveField* field : fields) {
        GumoTest::Match::PlaceIdleBlobs(*field, {"111..."});
        ASSERT_NE(field->SpawnObject(4, bottom - kFallRows, 1, Gumo::kObjFalling), nullptr);
    }
    const auto step = [](ProbedActiveField& field) {
        field.ScanGrid();
        field.RunPhases();
        return field.HasErasingObject();
    };
    const uint32_t searchesBefore = passing.GroupSearches();
    int frame = 0;
    bool erasing = false;
    for (; frame < kFrameLimit && !erasing; ++frame) {
        erasing = step(passing);
        ASSERT_EQ(step(full), erasing) << "frame " << frame;
    }
    ASSERT_TRUE(erasing);
    EXPECT_GT(frame, kFallRows);
    EXPECT_LT(passing.GroupSearches() - searchesBefore, static_cast<uint32_t>(frame));
}

// Each way the grid can change while it rests must bring the step back to the grid: the
// step after the write finds the fall, the group or the row the write made.
struct RestWriteCase {
    const char* name;
    std::vector<std::string> rows;
    std::function<void(ProbedActiveField&, int32_t bottom)> before;
    std::function<void(ProbedActiveField&, int32_t bottom)> write;
    std::function<bool(ProbedActiveField&, int32_t bottom)> noticed;
};

void PrintTo(const RestWriteCase& c, std::ostream* os) { *os << c.name; }

class ActiveFieldRestWriteTest : public ActiveFieldRestTest, public ::testing::WithParamInterface<RestWriteCase> {};

TEST_P(ActiveFieldRestWriteTest, TheStepAfterAWriteAnswersFromTheGrid) {
    const RestWriteCase& c = GetParam();
    PlaceBlobs(c.rows);
    if (c.before) c.before(*field_, Bottom());
    Step();
    Step();
    ASSERT_FALSE(c.noticed(*field_, Bottom())) << "before the write";
    c.write(*field_, Bottom());
    Step();
    EXPECT_TRUE(c.noticed(*field_, Bottom()));
}

Gumo::Obj::GumoObjBase* ObjectAt(ProbedActiveField& field, int32_t column, int32_t row) {
    return field.GetCell(column, row)->object;
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ActiveFieldRestWriteTest,
    ::testing::Values(
        RestWriteCase{"BlobTakenFromUnderAnother",
                      {"2.....", "1....."},
                      nullptr,
                      [](ProbedActiveField& f, int32_t bottom) { f.DiscardObject(ObjectAt(f, 1, bottom)); },
                      [](ProbedActiveField& f, int32_t bottom) {
                          const Gumo::Obj::GumoObjBase* red = ObjectAt(f, 1, bottom - 1);
                          return red == nullptr || red->IsFalling();
                      }},
        RestWriteCase{"LinkCompletingAGroup",
                      {"1111.."},
                      [](ProbedActiveField& f, int32_t bottom) { f.Unlink(ObjectAt(f, 4, bottom)); },
                      [](ProbedActiveField& f, int32_t bottom) { f.LinkWithNeighbours(ObjectAt(f, 4, bottom)); },
                      [](ProbedActiveField& f, int32_t bottom) { return ObjectAt(f, 1, bottom)->IsErasing(); }},
        RestWriteCase{"BlobJoiningAGroup",
                      {"111..."},
                      nullptr,
                      [](ProbedActiveField& f, int32_t bottom) { f.ReplaceCellObject(4, bottom, 1, Gumo::kObjIdle); },
                      [](ProbedActiveField& f, int32_t bottom) { return ObjectAt(f, 1, bottom)->IsErasing(); }},
        RestWriteCase{"BlockCellFillingARow",
                      {},
                      [](ProbedActiveField& f, int32_t bottom) {
                          for (int32_t column = 1; column <= 5; ++column) {
                              f.SetBlockCell(column, bottom, KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
                          }
                      },
                      [](ProbedActiveField& f, int32_t bottom) {
                          f.SetBlockCell(6, bottom, KloGumo::kKindBlockCell, 3, Gumo::kObjIdle);
                      },
                      [](ProbedActiveField& f, int32_t bottom) {
                          return f.GetBlockValueAt(1, bottom) == KloGumo::kBlockRemoved;
                      }}),
    [](const ::testing::TestParamInfo<RestWriteCase>& info) { return std::string(info.param.name); });

}  // namespace
