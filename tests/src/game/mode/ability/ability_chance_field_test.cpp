#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_chance_field.h"
#include "src/game/mode/ability/ability_chance_swap.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Ability::GameMode::AbilityChanceField;
using Gumo::Field::RushField;
using KlotanChanceField = AbilityChanceField<Klotan::GameMode::RushField>;

// Counts the skill manager's per-frame work the field asks for.
class ChanceFieldTestHost : public Ability::GameMode::AbilityFieldHost {
public:
    uint32_t updates = 0;
    bool IsAlive(uint8_t) const override { return true; }
    int32_t GetHp(uint8_t) const override { return 1000; }
    float GetDeathPenaltyRate(uint8_t, uint32_t, bool) const override { return 0.25f; }
    void ApplyDamageRatio(uint8_t, float) override {}
    void TrackHpDeficit() override {}
    bool IsBossBattleDecided() const override { return false; }
    uint32_t GetAllClearBonus(uint8_t) const override { return 0; }
    void Update(uint8_t, uint32_t) override { ++updates; }
    void PlayTopOutSound(uint8_t) override {}
};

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
    f.field->SetSeed(9);
    f.field->SetExtraChain(true);
    f.field->SetEndFlag(true);
    EXPECT_FALSE(f.field->PhaseTurnEndCheck()) << "no next piece once chance time is over";
    EXPECT_TRUE(f.field->HasEnded());
    EXPECT_EQ(f.field->GetCounts().restartCount, 1);
    EXPECT_EQ(f.field->GetSeedLength(), 3) << "the rush starts over with the shortest pattern";
    EXPECT_EQ(f.field->GetPendingSeed(), 0);
    EXPECT_FALSE(f.field->PhaseTurnEndCheck());
    EXPECT_EQ(f.field->GetCounts().restartCount, 1) << "one restart per end";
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

TEST(AbilityChanceFieldTest, TheSkillManagerKeepsWorkingWhileThePlayerIsOnTheChanceField) {
    ChanceFieldFixture f;
    ChanceFieldTestHost host;
    f.field->SetHost(&host);
    for (int i = 0; i < 5; ++i) f.field->Step();
    EXPECT_EQ(host.updates, 5u);
}

TEST(AbilityChanceFieldTest, TheFourBlockStackComesOverRowByRowWithoutGarbage) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 6;
    KlotanTest::Match match(options);
    // Bottom up: a piece row, garbage only, nothing, then a row of pieces beside garbage.
    match.LoadRows(0, {"0123456.56", "XXXXXXXXX.", "..........", "1.X....4.."});
    auto* chance = new KlotanChanceField(match[0].player, 10, 40, {}, true);
    chance->Start();
    Ability::GameMode::CopyKlotanFieldContents(*match[0].field, *chance);
    const Klotan::KlotanPlayfield& copied = *chance->GetPlayfield();
    const int32_t expected[2][10] = {{0, 1, 2, 3, 4, 5, 6, -1, 5, 6}, {1, -1, -1, -1, -1, -1, -1, 4, -1, -1}};
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 10; ++column) {
            EXPECT_EQ(copied.GetCell(column, row), expected[row][column]) << column << "," << row;
        }
    }
    for (int32_t column = 0; column < 10; ++column) EXPECT_EQ(copied.GetCell(column, 2), -1) << "nothing above";
    TaskBase::Kill(chance);
}

}  // namespace
