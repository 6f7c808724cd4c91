#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_chance_field.h"
#include "src/game/mode/ability/ability_chance_swap.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Ability::GameMode::AbilityChanceField;
using Gumo::Field::RushField;

struct ChanceFieldFixture {
    GumoTest::Match match{1, 6, 12, GumoTest::Match::FieldKind::kRush, 6};
    AbilityChanceField<RushField>* field = nullptr;

    ChanceFieldFixture() {
        field = new AbilityChanceField<RushField>(match[0].player, 6, 12, {}, false);
        match[0].player->SetField(field);
        field->Start();
    }
};

TEST(AbilityChanceFieldTest, PatternsFollowTheChainsAndTopOutsNeverLose) {
    ChanceFieldFixture f;
    EXPECT_EQ(f.field->GetSeedLength(), 3);
    f.field->SetChainCount(4);
    f.field->OnChainEnd();
    f.field->PhaseAllClearCheck();
    EXPECT_EQ(f.field->GetSeedLength(), 5) << "a 4-chain beats a 3-pattern";
    EXPECT_EQ(f.field->GetPendingSeed(), 5);
    ASSERT_FALSE(f.match.mode.delayedVoices.empty());
    EXPECT_EQ(f.match.mode.delayedVoices.back().first, 18u) << "the success voice";
    EXPECT_EQ(f.match.mode.delayedVoices.back().second, 20u);

    f.field->Lose();
    EXPECT_EQ(f.field->GetSeedLength(), 4) << "a top-out shortens the pattern by one";
    EXPECT_EQ(f.field->GetCounts().loseCount, 2);
    EXPECT_NE(f.field->GetState(), Gumo::Field::kStateLostWaiting);
    for (int i = 0; i < 1000; ++i) f.field->Lose();
    EXPECT_EQ(f.field->GetCounts().loseCount, Ability::GameMode::kChanceLoseCountMax);
    EXPECT_EQ(f.field->GetSeedLength(), 3) << "never below the minimum";

    f.field->DropChainSeed();
    EXPECT_EQ(f.field->GetPendingSeed(), 0);
}

TEST(AbilityChanceFieldTest, RushGaugeRunsDownFromTheTableTime) {
    ChanceFieldFixture f;
    f.field->SetupRushTime(1, 2);
    EXPECT_EQ(f.field->GetRushTime(), 2000u);
    EXPECT_FLOAT_EQ(f.field->GetRushGaugeRatio(), 1.0f);
    f.field->SetRushTime(500);
    EXPECT_FLOAT_EQ(f.field->GetRushGaugeRatio(), 0.25f);
}

TEST(AbilityChanceFieldTest, AnEndingFieldStopsAtItsNextTurnEnd) {
    ChanceFieldFixture f;
    EXPECT_TRUE(f.field->PhaseTurnEndCheck()) << "an idle field ends its turn";
    EXPECT_FALSE(f.field->HasEnded());
    f.field->SetEndFlag(true);
    EXPECT_FALSE(f.field->PhaseTurnEndCheck()) << "no next piece once chance time is over";
    EXPECT_TRUE(f.field->HasEnded());
    f.field->SetEndFlag(false);
    EXPECT_FALSE(f.field->HasEnded()) << "a field swapped in again starts afresh";
}

TEST(AbilityChanceFieldTest, TheNormalFieldsContentsComeOverCellByCell) {
    GumoTest::Match match{1, 6, 12, GumoTest::Match::FieldKind::kRush, 6};
    match.LoadRows(0, {"RGBYOO", "R.B..O", "..P..."});
    Gumo::Field::GumoFieldBase& normal = *match[0].field;
    auto* chance = new AbilityChanceField<RushField>(match[0].player, 6, 12, {}, false);
    chance->Start();
    Ability::GameMode::CopyBlobFieldContents(normal, *chance);
    uint32_t copied = 0;
    for (int32_t row = 0; row + 1 < static_cast<int32_t>(normal.GetRowCount()); ++row) {
        for (int32_t column = 1; column + 1 < static_cast<int32_t>(normal.GetColumnCount()); ++column) {
            const Gumo::Field::Cell* from = normal.GetCell(column, row);
            const Gumo::Field::Cell* to = chance->GetCell(column, row);
            ASSERT_NE(to, nullptr);
            EXPECT_EQ(to->object != nullptr, from->object != nullptr) << column << "," << row;
            if (from->object == nullptr) continue;
            EXPECT_EQ(to->kind, from->kind) << column << "," << row;
            ++copied;
        }
    }
    EXPECT_EQ(copied, 10u);
    EXPECT_EQ(chance->GetBlobCount(), copied) << "the chance field took stock of what it got";
    TaskBase::Kill(chance);
}

}  // namespace
