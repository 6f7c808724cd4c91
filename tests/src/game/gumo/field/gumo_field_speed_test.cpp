#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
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
