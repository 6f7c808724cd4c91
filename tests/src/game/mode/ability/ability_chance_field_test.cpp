#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_chance_field.h"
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

}  // namespace
