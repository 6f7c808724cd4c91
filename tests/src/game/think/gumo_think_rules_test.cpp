// The blob brain's judgement on a brain without a player: danger, chain threshold, choice
// and hesitation.
#include <gtest/gtest.h>

#include <cstdint>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/think_params.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/gumo_think_base.h"

namespace {

using Gumo::Think::Base;
using Gumo::Think::ThinkCandidate;
using Gumo::Think::ThinkParams;

// Gives the tests the brain's inner state; the garbage comes from the test, not a player.
class ProbeBrain final : public Base {
public:
    explicit ProbeBrain(const ThinkParams& params) : Base(nullptr, params, 1) { ruleBlock_ = &rules; }

    void ReadGarbage(uint32_t* due, uint32_t* pending) const override {
        *due = garbageDue;
        *pending = garbagePending;
    }
    void Assess() { AssessDanger(); }
    [[nodiscard]] uint32_t Threshold() { return GetChainThreshold(); }
    [[nodiscard]] uint32_t Choose() { return ChooseCandidate(); }
    void SetField(uint16_t empty, uint16_t deathRoom) {
        emptyCells_ = empty;
        deathColumnRoom_ = deathRoom;
    }
    void SetLastPotential(uint8_t potential) { lastPotential_ = potential; }
    void Store(uint32_t index, uint32_t attack, uint8_t chains) {
        ThinkCandidate& c = candidates_[index];
        c.flags = ThinkCandidate::kValid;
        c.attack = attack;
        c.chains = chains;
        c.cell = 100;
    }
    void StoreBuildingPlacement() { candidates_[0].cell = 90; }
    void MarkDeathColumn(int32_t column, bool rowFourFilled) {
        deathColumns_ |= 1u << column;
        workCells_[static_cast<size_t>(Index(column, 4))].kind = rowFourFilled ? 1 : 0;
    }

    void SetPresetPlay(uint8_t keyLength, uint8_t decisions, uint8_t holdBack) {
        presetMode_ = 1;
        keyGroup_.length = keyLength;
        decisionsSinceTarget_ = decisions;
        holdBack_ = holdBack;
    }
    void SetKeyGroupLength(uint8_t length) { keyGroup_.length = length; }

    void FinishSearch() { decisionReady_ = 1; }
    [[nodiscard]] int32_t SpawnCell() const { return Index(spawnColumn_, rows_ - 2); }

    Gumo::RuleBlock rules{};
    uint32_t garbageDue = 0;
    uint32_t garbagePending = 0;
};

ThinkParams Params(uint16_t flags = 0) {
    ThinkParams params{};
    params.flags = flags;
    params.chainLengthA = 5;
    params.chainLengthB = 2;
    params.minAttack = 18;
    params.dangerPercent = 50;
    return params;
}

struct DangerCase {
    const char* name;
    uint32_t ruleFlags;
    uint32_t due;
    uint32_t pending;
    uint16_t emptyCells;
    uint16_t deathRoom;
    int32_t danger;
    uint32_t attackTarget;
};

class DangerTest : public ::testing::TestWithParam<DangerCase> {};

TEST_P(DangerTest, GarbageAndRoomGiveTheDangerAndTheAttackTarget) {
    const DangerCase& c = GetParam();
    ProbeBrain brain(Params());
    brain.rules.flags = c.ruleFlags;
    brain.garbageDue = c.due;
    brain.garbagePending = c.pending;
    brain.SetField(c.emptyCells, c.deathRoom);
    brain.Assess();
    EXPECT_EQ(brain.GetDanger(), c.danger);
    EXPECT_EQ(brain.GetAttackTarget(), c.attackTarget);
}

// The field is 6 wide: 3 x W = 18 and 5 x W = 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, DangerTest,
    ::testing::Values(DangerCase{"Quiet", 0, 0, 0, 72, 12, 0, 18},
                      DangerCase{"Announced", 0, 0, 6, 72, 12, 1, 18},
                      DangerCase{"DueOfThreeRowsMustFire", 0, 18, 18, 72, 12, 3, 18},
                      DangerCase{"LowDeathColumnLowersToUrgent", 0, 18, 18, 72, 2, 2, 18},
                      DangerCase{"SmallDueWithLowRoomIsUrgent", 0, 4, 4, 72, 2, 2, 4},
                      DangerCase{"JustBelowThreeRows", 0, 17, 17, 72, 12, 1, 18},
                      DangerCase{"TargetIsAtMost40", 0, 50, 50, 72, 12, 3, 40},
                      DangerCase{"SecondRuleMoreThanARow", 0x2, 7, 7, 72, 12, 3, 7},
                      DangerCase{"SecondRuleCrowded", 0x2, 3, 3, 30, 12, 2, 3},
                      DangerCase{"SecondRuleDueFillsTheRoom", 0x2, 6, 6, 72, 1, 2, 6},
                      DangerCase{"SecondRuleNothingDue", 0x2, 0, 9, 72, 12, 1, 18},
                      DangerCase{"SpaceAloneIsAWarning", 0, 0, 0, 30, 12, 1, 18},
                      DangerCase{"LittleSpaceIsUrgent", 0, 0, 0, 18, 12, 2, 0}),
    [](const ::testing::TestParamInfo<DangerCase>& info) { return info.param.name; });

TEST(DangerTest, IgnoringGarbageLeavesOnlyTheFieldAndAFilledDeathColumnIsUrgent) {
    ProbeBrain brain(Params(Base::kIgnoreGarbage));
    brain.garbageDue = 30;
    brain.garbagePending = 30;
    brain.SetField(72, 12);
    brain.Assess();
    EXPECT_EQ(brain.GetDanger(), 0);
    brain.MarkDeathColumn(3, true);
    brain.Assess();
    EXPECT_EQ(brain.GetDanger(), 2);
    brain.MarkDeathColumn(3, false);
    brain.Assess();
    EXPECT_EQ(brain.GetDanger(), 0);
}

TEST(ChainThresholdTest, EmptyCellsChooseTheChainLengthFiredAtOnce) {
    // For a 6-wide field the bounds are 31, 27 and 19 empty cells.
    const struct {
        uint16_t empty;
        uint32_t threshold;
    } cases[] = {{72, 5}, {31, 5}, {30, 4}, {27, 4}, {26, 3}, {19, 3}, {18, 2}, {0, 2}};
    for (const auto& c : cases) {
        ProbeBrain brain(Params());
        brain.SetField(c.empty, 12);
        EXPECT_EQ(brain.Threshold(), c.threshold) << c.empty << " empty cells";
    }
    ThinkParams low = Params();
    low.chainLengthB = 0;
    ProbeBrain brain(low);
    brain.SetField(0, 12);
    EXPECT_EQ(brain.Threshold(), 1u);  // never below one link
}

// In preset play the brain fires its key group's chain, one link shorter once it has
// waited five decisions for it, and only two links while it holds back.
TEST(ChainThresholdTest, PresetPlayFiresTheKeyGroupsChain) {
    const struct {
        uint8_t keyLength;
        uint8_t decisions;
        uint8_t holdBack;
        uint32_t threshold;
        int32_t dangerAfter;
    } cases[] = {{7, 0, 0, 7, 0}, {7, 4, 0, 7, 0}, {7, 5, 0, 6, 0}, {7, 6, 0, 6, 1},
                 {7, 0, 1, 2, 0}, {7, 5, 1, 1, 0}, {1, 5, 0, 1, 0}};
    for (const auto& c : cases) {
        ProbeBrain brain(Params());
        brain.SetField(72, 12);  // room that outside preset play would ask for five links
        brain.SetPresetPlay(c.keyLength, c.decisions, c.holdBack);
        EXPECT_EQ(brain.Threshold(), c.threshold)
            << "key " << int{c.keyLength} << ", waited " << int{c.decisions} << ", hold-back " << int{c.holdBack};
        EXPECT_EQ(brain.GetDanger(), c.dangerAfter) << "waited " << int{c.decisions};
    }
}

// Big bang always plays preset stages; the boss battle does when its stage is preset.
TEST(ChainThresholdTest, BigBangAndPresetBossStagesThinkInPresetPlay) {
    struct Restore {
        int32_t kind = GetGameState()->gameKind;
        ~Restore() { GetGameState()->gameKind = kind; }
    } restore;
    const struct {
        int32_t kind;
        uint8_t presetFlag;
        bool preset;
    } cases[] = {{Gumo::kKindBigBang, 0, true}, {Gumo::kKindSkillBattleBoss, 1, true},
                 {Gumo::kKindSkillBattleBoss, 0, false}, {Gumo::kKindSkillBattle, 1, false}};
    for (const auto& c : cases) {
        GetGameState()->gameKind = c.kind;
        ProbeBrain brain(Params());
        brain.SetSkillPresetFlag(c.presetFlag);
        brain.SetKeyGroupLength(9);
        brain.BeginThink(0);
        // Nine links is no threshold the field's room gives outside preset play.
        EXPECT_EQ(brain.Threshold() == 9u, c.preset) << "kind " << c.kind << ", preset flag " << int{c.presetFlag};
    }
}

TEST(ChooseCandidateTest, AChainOfTheThresholdFiresAtOnceAndAShorterOneWaits) {
    ThinkParams params = Params();
    params.chainLengthA = 8;
    {
        ProbeBrain brain(params);
        brain.rules.flags = Base::kRuleAnswerGarbage;
        brain.SetField(72, 12);
        brain.StoreBuildingPlacement();
        brain.Store(11, 70, 8);
        EXPECT_EQ(brain.Choose(), 11u);
    }
    {
        ProbeBrain brain(params);
        brain.rules.flags = Base::kRuleAnswerGarbage;
        brain.SetField(72, 12);
        brain.StoreBuildingPlacement();
        brain.Store(10, 50, 7);
        EXPECT_EQ(brain.Choose(), 0u);
        // Announced garbage fires the longest chain from five links.
        brain.garbagePending = 6;
        EXPECT_EQ(brain.Choose(), 10u);
    }
}

TEST(ChooseCandidateTest, WithoutAnsweringGarbageOnlyAChainThatBuriesTheFieldFiresEarly) {
    ProbeBrain brain(Params());
    brain.SetField(72, 12);
    brain.StoreBuildingPlacement();
    brain.Store(6, 71, 3);  // (rows - 4) x W is 72 on the standard field
    EXPECT_EQ(brain.Choose(), 0u);
    brain.Store(7, 72, 4);
    EXPECT_EQ(brain.Choose(), 7u);
    // With nothing but chains stored, the strongest one from four links is played.
    ProbeBrain empty(Params());
    empty.SetField(72, 12);
    empty.Store(5, 10, 2);
    empty.Store(4, 12, 1);
    EXPECT_EQ(empty.Choose(), 4u);
}

TEST(DecisionTest, WithNoPlacementAtAllThePieceGoesToTheSpawnColumnsBottomCell) {
    ProbeBrain brain(Params());
    EXPECT_FALSE(brain.Decide());  // nothing searched yet: a search starts instead
    EXPECT_TRUE(brain.IsBusy());
    brain.Reset();
    brain.FinishSearch();
    ASSERT_TRUE(brain.Decide());
    EXPECT_EQ(brain.GetChosen().cell, brain.SpawnCell());
    EXPECT_EQ(brain.GetChosen().RotationCode(), 1u);
    EXPECT_EQ(brain.GetChosen().chains, 0);
    EXPECT_FALSE(brain.IsBusy());
}

TEST(DecisionTest, AnEmptyChoiceFallsBackToTheHighestStoredPlacement) {
    ProbeBrain brain(Params());
    brain.SetField(72, 12);
    brain.Store(1, 3, 2);  // the all-clear slot: no choice rule reaches it, and slot 0 is empty
    brain.rules.flags = Base::kRuleAnswerGarbage;
    brain.FinishSearch();
    ASSERT_TRUE(brain.Decide());
    EXPECT_EQ(brain.GetChosen().chains, 2);
}

TEST(HesitationTest, ChainsOfTwoOrMoreReplaceTheHesitationAndEveryChainAddsTheExtra) {
    ThinkParams params = Params();
    params.hesitationA = 40;
    params.hesitationExtra = 10;
    ProbeBrain brain(params);
    brain.AddWaitFrames(0);
    EXPECT_EQ(brain.GetHesitation(), 0);
    brain.AddWaitFrames(1);
    EXPECT_EQ(brain.GetHesitation(), 10);
    brain.AddWaitFrames(2);
    EXPECT_EQ(brain.GetHesitation(), 90);
    brain.AddWaitFrames(1);
    EXPECT_EQ(brain.GetHesitation(), 100);
}

TEST(RandomTest, TheGeneratorStaysWithinItsRangeAndBelongsToItsBrain) {
    ProbeBrain a(Params());
    ProbeBrain b(Params());
    for (int i = 0; i < 1000; ++i) {
        const uint32_t value = a.Random(7);
        EXPECT_LT(value, 7u);
        EXPECT_EQ(value, b.Random(7));
    }
    // Drawing from one brain leaves the other where it was.
    const uint32_t before = b.GetRandomState();
    (void)a.Random(0);
    EXPECT_EQ(b.GetRandomState(), before);
}

}  // namespace
