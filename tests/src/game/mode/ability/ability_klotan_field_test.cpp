#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/mode/ability/ability_field.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"
#include "src/game/mode/tutorial.h"
#include "src/system/task_manager.h"
#include "tests/src/game/klotan/support/klotan_match.h"
#include "tests/src/game/mode/support/tutorial_script_recorder.h"

namespace {

using Ability::GameMode::AbilityField;
using Klotan::Field::KlotanFieldClassic;

// A manager with HP left for every player that records the penalties asked for.
class KlotanFieldTestHost : public Ability::GameMode::AbilityFieldHost {
public:
    std::vector<float> ratios;
    bool IsAlive(uint8_t) const override { return true; }
    int32_t GetHp(uint8_t) const override { return 1000; }
    float GetDeathPenaltyRate(uint8_t, uint32_t, bool) const override { return 0.25f; }
    void ApplyDamageRatio(uint8_t, float ratio) override { ratios.push_back(ratio); }
    void TrackHpDeficit() override {}
    bool IsBossBattleDecided() const override { return false; }
    uint32_t GetAllClearBonus(uint8_t) const override { return 0; }
    void Update(uint8_t, uint32_t) override {}
    void PlayTopOutSound(uint8_t) override {}
};

TEST(AbilityKlotanFieldTest, ABlockedOutFieldWithHpLeftPaysOnceAndPlaysOnFromAnEmptyField) {
    KlotanFieldTestHost host;
    KlotanTest::MatchOptions options;
    options.gameKind = 5;
    options.makeField = [&host](Gumo::Player::GumoPlayerBase* player) -> KlotanFieldClassic* {
        return new AbilityField<KlotanFieldClassic>(player, 10, 40, &host);
    };
    KlotanTest::Match match(options);
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    // Columns 0..8 filled up to row 20: no row is full and the next spawn blocks out.
    for (int32_t r = 0; r < 21; ++r) {
        for (int32_t c = 0; c < 9; ++c) field.GetPlayfield()->SetCell(c, r, 9);
    }
    match[0].scripted->Queue([](KlotanFieldClassic& f) { f.LockInPlace(); });
    // The blocked-out piece is already written; its turn only has to end.
    match[0].scripted->Queue([](KlotanFieldClassic&) {});
    uint32_t ticks = 0;
    while (host.ratios.empty() && ticks < 300) {
        match.Tick();
        ++ticks;
    }
    ASSERT_EQ(host.ratios.size(), 1u) << "the top-out costs HP";
    EXPECT_FALSE(field.IsBlockOut());
    EXPECT_EQ(field.GetPlayfield()->GetTopRow(), -1) << "the field starts again empty";
    match.Ticks(300);
    EXPECT_FALSE(field.IsOver());
    EXPECT_EQ(host.ratios.size(), 1u) << "the restarted field does not read as topped out again";
    EXPECT_LT(match.RunUntilControl(0), 2000u) << "a new piece comes into play";
}

TEST(AbilityKlotanFieldTest, ALineClearReportsItsStartAndEndToTheLessonScript) {
    KlotanFieldTestHost host;
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.gameKind = 5;
    options.makeField = [&host](Gumo::Player::GumoPlayerBase* player) -> KlotanFieldClassic* {
        return new AbilityField<KlotanFieldClassic>(player, 10, 40, &host);
    };
    KlotanTest::Match match(options);
    mode_test::TutorialScriptRecorder script;
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXXX."});
    match.Place(0, [](KlotanFieldClassic& f) {
        f.SpawnPiece({Klotan::kPieceOneBlock, -1}, true);
        f.GetCurrentPiece()->SetPosition(9, 0);
        f.LockInPlace();
    });
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{5, 0}, {6, 0}};
    EXPECT_EQ(script.runs, expected);
    for (const uint32_t event : match.manager.tutorialEvents) {
        EXPECT_TRUE(event != 5 && event != 6) << "reported once, through the tutorial bridge";
    }
}

TEST(AbilityKlotanGaugeTest, LinesFromAFourBlockAttackerAndBlobUnitsBookAsLines) {
    KlotanTest::MatchOptions options;
    options.gameKind = 5;
    KlotanTest::Match match(options);
    auto* gauge = new Ability::OjamaGauge::AbilityOjamaGaugeKlotan(
        match[0].player, 0, [](uint32_t, float power, uint16_t) { return power * 2.0f; });
    match[0].player->SetOjamaGauge(0, gauge);
    // A four-block projectile books its lines without a power.
    gauge->AddIncoming(1, 3);
    ASSERT_EQ(gauge->Queue().Entries(1).size(), 1u);
    EXPECT_EQ(gauge->Queue().Entries(1).front().amount, 3u) << "three lines, not the level of three blob units";
    EXPECT_FLOAT_EQ(gauge->Queue().Entries(1).front().rate, 2.0f);
    // A blob attack of 10 units raises the lines of its level.
    gauge->AddIncomingWithPower(0, 10, 1.5f, 0);
    ASSERT_EQ(gauge->Queue().Entries(0).size(), 1u);
    EXPECT_EQ(gauge->Queue().Entries(0).front().amount, 3u);
    EXPECT_FLOAT_EQ(gauge->Queue().Entries(0).front().rate, 3.0f);
}

}  // namespace
