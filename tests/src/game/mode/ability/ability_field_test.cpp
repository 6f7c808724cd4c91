#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/mode/ability/ability_field.h"
#include "src/game/mode/tutorial.h"
#include "src/system/task_manager.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/src/game/mode/support/tutorial_script_recorder.h"

namespace {

using Ability::GameMode::AbilityField;
using Ability::GameMode::AbilityFieldHost;
using Gumo::Field::GumoFieldClassic;

// A manager that keeps HP per player and records the penalties asked for.
class AbilityFieldTestHost : public AbilityFieldHost {
public:
    std::map<uint8_t, int32_t> hp{{0, 1000}, {1, 1000}};
    std::vector<float> ratios;
    std::vector<uint32_t> penaltySteps;
    uint32_t sounds = 0;
    mutable uint32_t deficitChecks = 0;

    bool IsAlive(uint8_t p) const override { return hp.at(p) > 0; }
    int32_t GetHp(uint8_t p) const override { return hp.at(p); }
    float GetDeathPenaltyRate(uint8_t, uint32_t count, bool) const override { return 0.1f * static_cast<float>(count + 1); }
    void ApplyDamageRatio(uint8_t, float ratio) override { ratios.push_back(ratio); }
    void TrackHpDeficit() override { ++deficitChecks; }
    bool IsBossBattleDecided() const override { return false; }
    uint32_t GetAllClearBonus(uint8_t lastChain) const override { return std::min<uint32_t>(lastChain, 4) * 1000u; }
    void Update(uint8_t, uint32_t) override {}
    void PlayTopOutSound(uint8_t) override { ++sounds; }
};

struct AbilityFieldFixture {
    GumoTest::Match match{1, 6, 12, GumoTest::Match::FieldKind::kClassic, 5};
    AbilityFieldTestHost host;
    AbilityField<GumoFieldClassic>* field = nullptr;

    AbilityFieldFixture() {
        field = new AbilityField<GumoFieldClassic>(match[0].player, 6, 12, &host);
        match[0].player->SetField(field);
        field->Start();
    }
};

TEST(AbilityFieldTest, AChainReportsItsStartAndEndToTheLessonScript) {
    AbilityFieldFixture f;
    mode_test::TutorialScriptRecorder script;
    GumoTest::Match::LoadRows(*f.field, {"RRRR..", "GGG..."});
    for (int i = 0; i < 600 && script.runs.size() < 2; ++i) f.match.Tick();
    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{5, 0}, {6, 0}};
    EXPECT_EQ(script.runs, expected);
    for (const uint32_t event : f.match.manager.tutorialEvents) {
        EXPECT_TRUE(event != 5 && event != 6) << "reported once, through the tutorial bridge";
    }
}

TEST(AbilityFieldTest, ToppingOutWithHpLeftCostsHpAndPlaysOn) {
    AbilityFieldFixture f;
    f.match[0].gauge->AddIncoming(0, 6);
    f.field->Lose();
    f.field->Lose();
    EXPECT_EQ(f.host.ratios, (std::vector<float>{0.1f, 0.2f})) << "each penalty takes the next step";
    EXPECT_EQ(f.field->GetTopOutCount(), 2);
    EXPECT_EQ(f.field->GetPenaltyCount(), 2u);
    EXPECT_EQ(f.host.sounds, 2u);
    EXPECT_EQ(f.field->GetState(), Gumo::Field::kStateEntry) << "the field re-enters instead of losing";
    EXPECT_EQ(f.match[0].gauge->GetTotal(), 0u) << "the announced garbage is gone";

    for (int i = 0; i < 1000; ++i) f.field->Lose();
    EXPECT_EQ(f.field->GetTopOutCount(), Ability::GameMode::kAbilityTopOutCountMax);
}

TEST(AbilityFieldTest, AKnockedOutPlayerIsToppedOutAndLoses) {
    AbilityFieldFixture f;
    EXPECT_FALSE(f.field->IsToppedOut());
    f.host.hp[0] = 0;
    EXPECT_TRUE(f.field->IsToppedOut());
    EXPECT_GE(f.host.deficitChecks, 2u);
    f.field->Lose();
    EXPECT_TRUE(f.host.ratios.empty()) << "no penalty once HP is gone";
    EXPECT_NE(f.field->GetState(), Gumo::Field::kStateEntry);
}

TEST(AbilityFieldTest, APendingPatternIsDroppedOnce) {
    AbilityFieldFixture f;
    EXPECT_EQ(f.field->GetLastSeed(), Ability::GameMode::kAbilityInitialSeed);
    f.field->SetPendingSeed(3);
    f.field->DropChainSeed();
    EXPECT_EQ(f.field->GetPendingSeed(), 0);
    EXPECT_EQ(f.field->GetLastSeed(), 3);
}

TEST(AbilityFieldTest, AnAllClearPaysTheBonusOfTheLastChain) {
    AbilityFieldFixture f;
    f.field->SetChainCount(5);
    f.field->OnChainEnd();
    const uint32_t before = f.match[0].score->GetScore();
    f.field->OnAllClear();
    EXPECT_EQ(f.match[0].score->GetScore() - before, 4000u) << "the last entry of a shorter table";
    EXPECT_TRUE(f.match.mode.voices.empty()) << "no all-clear voice after a long chain";
    EXPECT_EQ(f.field->GetAllClears(), 1u);
}

}  // namespace
