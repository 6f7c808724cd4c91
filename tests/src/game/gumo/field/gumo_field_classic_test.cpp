#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/blob_rules/obj/ojama_gumo_classic.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;
using Gumo::Field::GumoFieldClassic;

TEST(GumoFieldClassicTest, UsesItsOwnFallConstantsAndLowCues) {
    Match match(1, 6, 12, true);
    auto* field = dynamic_cast<GumoFieldClassic*>(match[0].field);
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->GetDroppedPartFallSpeed(), 0.0625f);
    EXPECT_FLOAT_EQ(field->GetDroppedPartFallAccel(), 0.01171875f);
    EXPECT_EQ(field->GetChainCueDefault(2), 13u);
    EXPECT_EQ(field->CreateObject(2, 10, 27), nullptr);  // no items in the classic rules
    EXPECT_NE(dynamic_cast<Gumo::Obj::OjamaGumoClassic*>(field->ReplaceCellObject(2, 14, 6, 0)), nullptr);
}

TEST(GumoFieldClassicTest, EmptyFieldCountsAnAllClearEvenWithoutAnErase) {
    Match match(1, 6, 12, true);
    auto* field = match[0].field;
    match.LoadRows(0, {});
    match.RunUntilTurnEnd(0);
    EXPECT_GE(field->GetAllClearCount(), 1);
    EXPECT_GE(match.effect->Count("AllClearFontClassic"), 1u);
    // Worth the all-clear factor in garbage at the rule's rate: 30 x 120 points.
    EXPECT_EQ(match[0].score->GetScore() % (30u * 120u), 0u);
    EXPECT_GE(match[0].score->GetAttackPool(), 30u * 120u);
}

TEST(GumoFieldClassicTest, GarbageFallsColumnByColumn) {
    EXPECT_FLOAT_EQ(GumoFieldClassic::OjamaFallAccel(1), 72.0f / 8192.0f);
    EXPECT_FLOAT_EQ(GumoFieldClassic::OjamaFallAccel(6), 80.0f / 8192.0f);
    EXPECT_FLOAT_EQ(GumoFieldClassic::OjamaFallAccel(7), 72.0f / 8192.0f);
    Match match(1, 6, 12, true);
    auto* field = dynamic_cast<GumoFieldClassic*>(match[0].field);
    auto* obj = field->ApplyOjamaFallPower(3, 6, 11, 0, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_FLOAT_EQ(obj->GetFallSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(obj->GetFallAccel(), 64.0f / 8192.0f);
}

TEST(GumoFieldClassicTest, EndChainDeliveryHappensAtOnceWhenTheFrameHasPassed) {
    Match match(2);
    match.Ticks(10);
    auto* sender = match[0].player;
    auto* target = match[1].player;
    target->GetOjamaGauge(0)->AddIncoming(0, 6);
    target->GetOjamaGauge(0)->CommitIncoming(0, 1);
    target->SetOjamaHold(0, 1);
    auto* early = new Gumo::Field::EndChainTask(sender, true, target, 5);
    EXPECT_TRUE(early->IsDone());
    EXPECT_EQ(target->GetOjamaGauge(0)->GetSender(0).arrivalBase, 5u);
    EXPECT_EQ(target->GetOjamaGauge(0)->GetSourceDue(0), 6u);
    auto* later = new Gumo::Field::EndChainTask(sender, true, target, 1000);
    EXPECT_FALSE(later->IsDone());
    sender->SetStatusByte(1, 1);
    target->SetFrameCount(1000);
    match[1].field->RunWorkTask(2);
    EXPECT_FALSE(later->IsDone());  // a projectile toward the target is still flying
    sender->SetStatusByte(1, 0);
    match[1].field->RunWorkTask(2);
    EXPECT_TRUE(later->IsDone());
    // A delivered task goes away at its next run without delivering again.
    target->SetOjamaHold(0, 1);
    match[1].field->RunWorkTask(2);
    EXPECT_EQ(target->GetOjamaGauge(0)->GetSender(0).hold, 1u);
}

// Idle classic garbage shows the field's idle blink in every scan, through each blink cell,
// while a colour blob beside it keeps its own cell.
TEST(GumoFieldClassicTest, IdleGarbageFollowsTheFieldsIdleBlink) {
    Match match(1, 6, 12, true);
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* garbage = field->ReplaceCellObject(2, 14, Gumo::kKindOjama, Gumo::kObjIdle);
    Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(3, 14, 1, Gumo::kObjIdle);
    ASSERT_NE(garbage, nullptr);
    ASSERT_NE(blob, nullptr);
    const uint16_t blobCell = blob->GetSpriteCell();
    std::set<uint16_t> shown;
    // The blink starts at random, one frame in 120 on average; it runs through its cells.
    for (int frame = 0; frame < 20000 && shown.size() < 3; ++frame) {
        field->UpdateIdleAnimation();
        field->ScanGrid();
        ASSERT_EQ(garbage->GetSpriteCell(), field->GetIdleAnimationCell()) << frame;
        ASSERT_EQ(blob->GetSpriteCell(), blobCell) << frame;
        shown.insert(garbage->GetSpriteCell());
    }
    EXPECT_EQ(shown, (std::set<uint16_t>{160, 161, 162}));
}

// A moving blob of the classic rules placed in its column comes down onto what the cell below
// its row holds (a blob's top, or the top of a cell without an object) and takes the first
// cell up from there that is free or its own; above the counted rows it only takes the row.
// Column 2 holds blobs in rows 14 and 13, column 4 a garbage cell without an object in row 14.
struct SettleCase {
    const char* name;
    int32_t column;
    float y;  // the blob's height as it is placed
    float settledY;
    int32_t row;
    bool bound;  // whether the cell of that row then holds it
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }
class ClassicSettleTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(ClassicSettleTest, ABlobComesToRestOnTheCellBelowItsFreeRow) {
    const SettleCase& c = GetParam();
    Match match(1, 6, 12, true);
    GumoFieldBase* field = match[0].field;
    field->ReplaceCellObject(2, 14, 1, Gumo::kObjIdle);
    field->ReplaceCellObject(2, 13, 2, Gumo::kObjIdle);
    field->GetCell(4, 14)->kind = Gumo::kKindOjama;
    Gumo::Obj::GumoObjBase* blob = field->SpawnObject(c.column, 5, 3, Gumo::kObjFalling);
    ASSERT_NE(blob, nullptr);
    blob->SetPosition(blob->GetPosition().x, c.y);
    field->ResolveObjInColumn(blob, true);
    EXPECT_EQ(blob->GetPosition().y, c.settledY);
    EXPECT_EQ(blob->GetRow(), c.row);
    EXPECT_EQ(field->GetCell(c.column, c.row)->object == blob, c.bound);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassicSettleTest,
    ::testing::Values(SettleCase{"over_a_stack", 2, 9.5f, 9.0f, 12, true},
                      SettleCase{"into_a_stacked_blob", 2, 10.5f, 9.0f, 12, true},
                      SettleCase{"on_a_cell_without_an_object", 4, 10.75f, 10.0f, 13, true},
                      SettleCase{"on_the_floor", 3, 11.5f, 11.0f, 14, true},
                      SettleCase{"in_its_own_cell", 2, 2.5f, 2.5f, 5, true},
                      SettleCase{"above_the_counted_rows", 2, -3.5f, -3.5f, 0, false}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

}  // namespace
