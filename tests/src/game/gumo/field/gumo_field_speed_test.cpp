#include <gtest/gtest.h>

#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;

struct SpeedCase {
    uint32_t width, height, index;
    float tick;
    uint8_t stepValue;
};
class FallSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(FallSpeedTest, SpeedIndexGivesTheTableSpeed) {
    const SpeedCase& c = GetParam();
    Match match(1, c.width, c.height);
    GumoFieldBase* field = match[0].field;
    field->ApplyFallLevel(c.index);
    EXPECT_FLOAT_EQ(field->GetFallTick(), c.tick);
    EXPECT_EQ(field->GetFallStepValue(), c.stepValue);
}

INSTANTIATE_TEST_SUITE_P(Table, FallSpeedTest,
                         ::testing::Values(SpeedCase{6, 12, 0, 8.0f / 256, 32}, SpeedCase{6, 12, 9, 16.0f / 256, 32},
                                           SpeedCase{6, 12, 10, 10.0f / 256, 32}, SpeedCase{6, 12, 98, 12.0f, 60},
                                           SpeedCase{6, 12, 99, 12.0f, 60}, SpeedCase{10, 18, 99, 18.0f, 60},
                                           SpeedCase{6, 12, 94, 6.0f, 43}, SpeedCase{6, 12, 92, 4.0f, 37}));

TEST(GumoFieldSpeedTest, LevelUpPlaysTheCueAtEveryTenthIndex) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->ApplyFallLevel(8);
    match.mode.sounds.clear();
    field->LevelUp();
    EXPECT_TRUE(match.mode.sounds.empty());
    EXPECT_EQ(field->GetLevelCounter(), 9);
    field->LevelUp();
    ASSERT_EQ(match.mode.sounds.size(), 1u);
    EXPECT_EQ(match.mode.sounds[0].second, 25u);
    EXPECT_EQ(field->GetLevelCounter(), 10);
}

TEST(GumoFieldSpeedTest, BeyondTheLastIndexTheSpeedUpLevelRises) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->SetFallLevel(99);
    field->LevelUp();
    EXPECT_EQ(field->GetFallLevel(), 99);
    EXPECT_EQ(field->GetLevelCounter(), 99);
    EXPECT_EQ(field->GetSpeedUpLevel(), 1);
    field->SetSpeedUpLevel(99);
    field->LevelUp();
    EXPECT_EQ(field->GetSpeedUpLevel(), 90);
}

TEST(GumoFieldSpeedTest, SpeedUpMultiplierNeedsItsRuleFlag) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->SetSpeedUpLevel(10);
    EXPECT_FLOAT_EQ(field->GetSpeed(), 1.0f);
    match.manager.rules.flags |= Gumo::kRuleSpeedUpMultiplier;
    match[0].player->SetRuleBlock(match.manager.rules);
    field->SetSpeedUpLevel(10);
    EXPECT_FLOAT_EQ(field->GetSpeed(), (256.0f + 80.0f) / 256.0f);
    field->SetSpeedUpLevel(99);
    EXPECT_FLOAT_EQ(field->GetSpeed(), 1024.0f / 256.0f);
}

TEST(GumoFieldSpeedTest, MoveBlockedByWallsAndCells) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::PairObj part(field);
    part.StartControl(1, 0.0f, 5.0f);  // column 1, row 8
    EXPECT_TRUE(field->IsMoveBlocked(&part, -1, 0, nullptr));
    EXPECT_FALSE(field->IsMoveBlocked(&part, 1, -20, nullptr));
    EXPECT_FALSE(field->IsMoveBlocked(&part, 1, 0, nullptr));
    field->ReplaceCellObject(2, 9, 2, 0);
    float restY = 0.0f;
    EXPECT_TRUE(field->IsMoveBlocked(&part, 1, 1, &restY));
    EXPECT_FLOAT_EQ(restY, 5.0f);
    EXPECT_TRUE(field->IsSideBlocked(&part, 0.0f, -1, 5.0f));
}

// The side test as first written: every row walked from the floor up through the rule set's
// GetCell, the piece's parts that let moves through skipped before any height is read.
bool SideBlockedByFullWalk(GumoFieldBase& field, const Gumo::Obj::GumoObjBase& obj, float fraction,
                           int32_t columnOffset, float whole) {
    const int32_t column = obj.GetColumn() + columnOffset;
    if (column < 1 || column > static_cast<int32_t>(field.GetColumnCount()) - 2) return true;
    const float y = whole + fraction;
    const float height = obj.GetScale().y;
    for (int32_t r = static_cast<int32_t>(field.GetRowCount()) - 1; r >= 1; --r) {
        const Gumo::Field::Cell* cell = field.GetCell(column, r);
        if (cell->kind == Gumo::kKindEmpty) continue;
        if (cell->object && cell->object->IsPiece() && !cell->object->IsBlockingPart()) continue;
        float top = static_cast<float>(r - field.GetFirstVisibleRow());
        float bottom = top + 1.0f;
        if (cell->object && !cell->object->IsErasing()) {
            top = cell->object->GetPosition().y;
            bottom = top + cell->object->GetScale().y;
        }
        if (y <= bottom - 0.25f && y + height >= top + 0.25f) return true;
    }
    return false;
}

class SideBlockTest : public ::testing::TestWithParam<Match::FieldKind> {};

// Beside a column holding a blob on the floor, one lifted off its cell, an erasing one moved
// down, a part of another piece, a kind without an object and garbage, the side test answers
// as the walk through GetCell at every height of the mover, on both sides and at the walls.
TEST_P(SideBlockTest, AnswersAsAWalkOfEveryRowThroughGetCell) {
    Match match(1, 6, 12, GetParam());
    GumoFieldBase& field = *match[0].field;
    const int32_t top = field.GetFirstVisibleRow();
    field.ReplaceCellObject(2, 14, 1, Gumo::kObjIdle);
    Gumo::Obj::GumoObjBase* lifted = field.ReplaceCellObject(2, 13, 2, Gumo::kObjIdle);
    lifted->SetPosition(lifted->GetPosition().x, lifted->GetPosition().y - 0.625f);
    Gumo::Obj::GumoObjBase* erasing = field.ReplaceCellObject(2, 10, 3, Gumo::kObjIdle);
    erasing->SetState(Gumo::kObjErasing);
    erasing->SetPosition(erasing->GetPosition().x, erasing->GetPosition().y + 0.5f);
    Gumo::Obj::PairObj other(&field);
    other.StartControl(4, 1.0f, static_cast<float>(8 - top));
    field.BindCellObject(field.GetCell(2, 8), &other);
    // Only the ice rules make objects of this kind: elsewhere the cell takes the kind alone.
    field.ReplaceCellObject(3, 12, Gumo::kKindIceFirst, Gumo::kObjIdle);
    field.ReplaceCellObject(3, 14, Gumo::kKindOjama, Gumo::kObjIdle);

    Gumo::Obj::PairObj mover(&field);
    const auto expectSame = [&](int32_t column, const char* what) {
        mover.StartControl(1, static_cast<float>(column - 1), 0.0f);
        for (const int32_t offset : {-2, -1, 1, 2}) {
            for (float y = -2.0f; y <= 12.0f; y += 0.125f) {
                const float whole = std::floor(y);
                EXPECT_EQ(field.IsSideBlocked(&mover, y - whole, offset, whole),
                          SideBlockedByFullWalk(field, mover, y - whole, offset, whole))
                    << what << " column " << column << " offset " << offset << " height " << y;
            }
        }
    };
    for (const bool othersCollide : {false, true}) {
        other.SetCollisionEnabled(othersCollide);
        for (int32_t column = 1; column <= 6; ++column) expectSame(column, othersCollide ? "blocking" : "passing");
    }

    // Heights the fixture's cells decide, so that the walk itself is held to them too.
    mover.StartControl(1, 0.0f, 0.0f);
    const auto blockedAt = [&](float y) {
        const float whole = std::floor(y);
        return field.IsSideBlocked(&mover, y - whole, 1, whole);
    };
    EXPECT_TRUE(blockedAt(11.0f));    // the blob on the floor
    EXPECT_TRUE(blockedAt(8.75f));    // the lifted blob where it stands, above its row
    EXPECT_FALSE(blockedAt(8.25f));   // not where the erasing blob moved to
    EXPECT_TRUE(blockedAt(6.625f));   // but at its row
    other.SetCollisionEnabled(false);
    EXPECT_FALSE(blockedAt(5.0f));
    other.SetCollisionEnabled(true);
    EXPECT_TRUE(blockedAt(5.0f));
    EXPECT_TRUE(field.IsSideBlocked(&mover, 0.0f, -1, 5.0f));  // the wall
    field.ClearCell(field.GetCell(2, 8));
}

INSTANTIATE_TEST_SUITE_P(FieldKinds, SideBlockTest,
                         ::testing::Values(Match::FieldKind::kBase, Match::FieldKind::kClassic,
                                           Match::FieldKind::kFever));

// Outside the grid, on either side of either count, a field's cell is none.
TEST(GumoFieldSpeedTest, GetCellAnswersNoneOutsideTheGrid) {
    Match match;
    GumoFieldBase& field = *match[0].field;
    const int32_t columns = static_cast<int32_t>(field.GetColumnCount());
    const int32_t rows = static_cast<int32_t>(field.GetRowCount());
    EXPECT_EQ(field.GetCell(-1, 5), nullptr);
    EXPECT_EQ(field.GetCell(2, -1), nullptr);
    EXPECT_EQ(field.GetCell(columns, 5), nullptr);
    EXPECT_EQ(field.GetCell(2, rows), nullptr);
    ASSERT_NE(field.GetCell(columns - 1, rows - 1), nullptr);
    EXPECT_EQ(field.GetCell(columns - 1, rows - 1)->column, columns - 1);
    EXPECT_EQ(field.GetCell(columns - 1, rows - 1)->row, rows - 1);
}

TEST(GumoFieldSpeedTest, ErasePreviewMarksTheGroupThePieceWouldComplete) {
    Match match;
    match.LoadRows(0, {"RRR...", "GG...."});
    match.RunUntilTurnEnd(0);
    GumoFieldBase* field = match[0].field;
    GumoTest::TestOperate& operate = *match[0].operate;
    operate.SetPieceActive(true);
    auto* axis = operate.GetPart(0);
    auto* partner = operate.GetPart(1);
    axis->StartControl(1, 3.0f, 2.0f);     // red over column 4, row 5
    partner->StartControl(2, 3.0f, 1.0f);  // green above it
    field->UpdateErasePreview();
    EXPECT_TRUE(field->GetCell(1, 14)->object->IsErasePreview());
    EXPECT_TRUE(field->GetCell(3, 14)->object->IsErasePreview());
    EXPECT_FALSE(field->GetCell(1, 13)->object->IsErasePreview());
    // The probe leaves the grid as it was.
    EXPECT_TRUE(field->IsCellEmpty(4, 14));
    EXPECT_EQ(field->GetCell(3, 14)->object->GetLinkFlags(), Gumo::kLinkLeft);
    field->ClearErasePreview();
    EXPECT_FALSE(field->GetCell(1, 14)->object->IsErasePreview());
}

}  // namespace

namespace {

TEST(GumoFieldPieceTest, LandingHeightsRestOnTheStack) {
    GumoTest::Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    field->ReplaceCellObject(2, 14, 1, 0);
    field->ReplaceCellObject(2, 13, 2, 0);
    GumoTest::TestOperate& operate = *match[0].operate;
    auto* axis = dynamic_cast<Gumo::Obj::PairObj*>(operate.GetPart(0));
    auto* partner = dynamic_cast<Gumo::Obj::PairObj*>(operate.GetPart(1));
    axis->StartControl(3, 1.0f, 1.0f);     // column 2, row 4
    partner->StartControl(4, 1.0f, 0.0f);  // column 2, row 3
    field->ProbeLandingHeights();
    EXPECT_FLOAT_EQ(axis->GetLandingY(), 9.0f);
    EXPECT_FLOAT_EQ(partner->GetLandingY(), 8.0f);
    // The probe leaves the parts and the grid as they were.
    EXPECT_EQ(axis->GetRow(), 4);
    EXPECT_FLOAT_EQ(axis->GetPosition().y, 1.0f);
    EXPECT_TRUE(field->IsCellEmpty(2, 12));
    EXPECT_EQ(field->GetColumnHead(2)->GetNextInColumn()->GetNextInColumn(), nullptr);
}

TEST(GumoFieldPieceTest, DroppedPartOnTheStackLandsAtOnce) {
    GumoTest::Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    field->ReplaceCellObject(2, 14, 1, 0);
    Gumo::Obj::PairObj part(field);
    part.StartControl(2, 1.0f, 10.0f);  // resting on the blob below
    Gumo::Obj::GumoObjBase* obj = field->DropPieceObject(&part, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetState(), Gumo::kObjLanding);
    EXPECT_EQ(field->GetLandedObject(0), obj);
    EXPECT_TRUE(field->HasBusyObject());
}

}  // namespace
