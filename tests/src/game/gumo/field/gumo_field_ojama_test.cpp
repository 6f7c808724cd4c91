#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

struct Unit {
    int32_t column;
    uint32_t cue;
    int32_t power;
    uint32_t index;
};

// A field that notes every garbage object the drop creates.
class RecordingField : public Gumo::Field::GumoFieldBase {
public:
    RecordingField(Gumo::Player::GumoPlayerBase* player, uint32_t width)
        : GumoFieldBase(player, width, 12, 0) {}
    Gumo::Obj::GumoObjBase* ApplyOjamaFallPower(int32_t column, uint32_t kind, uint32_t cue, int32_t power,
                                                uint32_t index) override {
        units.push_back({column, cue, power, index});
        return GumoFieldBase::ApplyOjamaFallPower(column, kind, cue, power, index);
    }
    // Stacks count blobs in a column that holds none yet.
    void FillColumn(int32_t column, uint8_t count) {
        for (uint8_t i = 0; i < count; ++i) scan_.TakeStackRoom(column, count);
    }
    std::vector<int32_t> Columns() const {
        std::vector<int32_t> out;
        for (const Unit& u : units) out.push_back(u.column);
        return out;
    }
    std::vector<Unit> units;
};

class OjamaDropTest : public ::testing::Test {
protected:
    RecordingField* Make(uint32_t width) {
        auto* field = new RecordingField(match[0].player, width);
        return field;
    }
    Match match;
};

TEST_F(OjamaDropTest, UnitsVisitTheColumnsInTheFixedOrderAndTheNextDropContinues) {
    RecordingField* field = Make(6);
    field->PlanOjamaDrop(6, 7);
    EXPECT_EQ(field->Columns(), (std::vector<int32_t>{1, 4, 3, 6, 2, 5, 1}));
    EXPECT_EQ(field->GetOrderPosition(), 1u);
    field->units.clear();
    field->PlanOjamaDrop(6, 2);
    EXPECT_EQ(field->Columns(), (std::vector<int32_t>{4, 3}));
}

struct CueCase {
    uint32_t count;
    uint32_t cue;
    std::vector<int32_t> columns;
};
class OjamaCueTest : public OjamaDropTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(OjamaCueTest, AFullRowLandsWithTheHeavierCue) {
    const CueCase& c = GetParam();
    RecordingField* field = Make(6);
    field->PlanOjamaDrop(6, c.count);
    EXPECT_EQ(field->Columns(), c.columns);
    for (const Unit& u : field->units) EXPECT_EQ(u.cue, c.cue);
}
INSTANTIATE_TEST_SUITE_P(Table, OjamaCueTest,
                         ::testing::Values(CueCase{5, 11, {1, 4, 3, 6, 2}}, CueCase{6, 12, {1, 4, 3, 6, 2, 5}}));

TEST_F(OjamaDropTest, TheOrderPositionIsKeptFromDropToDrop) {
    RecordingField* field = Make(6);
    field->SetOrderPosition(4);
    field->PlanOjamaDrop(6, 3);
    EXPECT_EQ(field->Columns(), (std::vector<int32_t>{2, 5, 1}));
}

TEST_F(OjamaDropTest, ThirtyUnitsFillFiveRowsAndTheFirstOfEachColumnCarriesThePower) {
    RecordingField* field = Make(6);
    field->PlanOjamaDrop(6, 30);
    ASSERT_EQ(field->units.size(), 30u);
    for (int32_t column = 1; column <= 6; ++column) EXPECT_EQ(field->GetDropsInColumn(column - 1), 5u);
    for (const Unit& u : field->units) EXPECT_EQ(u.power, u.index == 0 ? 255 : 0);
    EXPECT_EQ(field->GetFieldDamage(6, 15), 127u);
}

TEST_F(OjamaDropTest, AWidthThatIsNotAMultipleOfSixStaysInsideTheField) {
    RecordingField* field = Make(10);
    ASSERT_EQ(field->GetColumnOrderSize(), 10u);
    field->PlanOjamaDrop(6, 10);
    std::vector<int32_t> columns = field->Columns();
    EXPECT_EQ(columns, (std::vector<int32_t>{1, 4, 3, 6, 2, 5, 7, 10, 9, 8}));
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    field->units.clear();
    field->PlanOjamaDrop(6, 37);
    for (const Unit& u : field->units) {
        EXPECT_GE(u.column, 1);
        EXPECT_LE(u.column, 10);
    }
}

TEST_F(OjamaDropTest, UnitsForAFullColumnAreLost) {
    RecordingField* field = Make(6);
    field->FillColumn(1, static_cast<uint8_t>(field->GetRowCount() - 2));  // the column is full
    field->PlanOjamaDrop(6, 7);
    EXPECT_EQ(field->Columns(), (std::vector<int32_t>{4, 3, 6, 2, 5}));
    EXPECT_EQ(field->GetOrderPosition(), 1u);
}

TEST_F(OjamaDropTest, RandomColumnsVisitEveryColumnOnceInADrawnOrder) {
    RecordingField* field = Make(6);
    Gumo::RuleBlock rules = match.manager.rules;
    rules.flags |= Gumo::kRuleRandomGarbageColumns;
    match[0].player->SetRuleBlock(rules);
    match[0].player->SetRandomState(99);
    field->PlanOjamaDrop(6, 6);
    std::vector<int32_t> columns = field->Columns();
    const std::vector<int32_t> drawn = columns;
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // The same random state draws the same order.
    RecordingField* again = Make(6);
    match[0].player->SetRandomState(99);
    again->PlanOjamaDrop(6, 6);
    EXPECT_EQ(again->Columns(), drawn);
}

TEST_F(OjamaDropTest, TheHoldFlagKeepsDueGarbageInTheGauge) {
    Gumo::Field::GumoFieldBase* field = match[0].field;
    match[0].gauge->AddDirect(1, 6);
    match[0].player->SetStatusFlag(1);
    field->SetPhase(8);
    field->PhaseOjamaCheck();
    EXPECT_EQ(field->GetPhase(), 9u);
    EXPECT_EQ(field->GetOjamaDropped(), 0u);
    EXPECT_EQ(match[0].gauge->GetTotalDue(), 6u);
}

TEST_F(OjamaDropTest, DueGarbageDropsFromTheGaugesOnceATurn) {
    Match two(2);
    Gumo::Field::GumoFieldBase* field = two[0].field;
    two[0].gauge->AddDirect(1, 40);
    field->SetPhase(8);
    field->PhaseOjamaCheck();
    EXPECT_EQ(field->GetOjamaDropped(), 1u);
    EXPECT_EQ(two[0].gauge->GetTotalDue(), 10u);  // at most 30 a drop
    EXPECT_EQ(field->GetSenderCounts()[1], 30u);
    ASSERT_FALSE(two.manager.stages.empty());
    EXPECT_EQ(two.manager.stages.back(), 1u);
    // The garbage falls and lands in five rows.
    two.RunUntilTurnEnd(0);
    EXPECT_EQ(field->CountCellsOfKind(Gumo::kKindOjama) + field->CountCellsOfKind(Gumo::kKindBigBlock), 30u);
}

}  // namespace
