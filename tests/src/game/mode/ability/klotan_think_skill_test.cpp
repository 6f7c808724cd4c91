#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/klotan/klotan_playfield.h"
#include "src/game/mode/ability/klotan_think_skill.h"
#include "src/game/param/ability_skill_param.h"

namespace {

using Ability::KlotanThinkSkill;
using Ability::ThinkSkillSlot;
using app::rfl::CheckTimingUseSkill;

constexpr int32_t kKlotanThinkTestEmpty = -1;

// A four-block playfield, the pieces around it and the playing brain's plan.
class KlotanThinkTestView : public Ability::KlotanThinkSkillView {
public:
    KlotanThinkTestView() : playfield(10, 40, 20) {}
    // Rows from the bottom up: 'X' garbage, 'P' pattern, '#' a block, anything else empty.
    void Load(const std::vector<std::string>& rowsBottomUp) {
        for (size_t r = 0; r < rowsBottomUp.size(); ++r) {
            for (size_t c = 0; c < rowsBottomUp[r].size() && c < 10; ++c) {
                const char ch = rowsBottomUp[r][c];
                const int32_t value = ch == 'X' ? 9 : ch == 'P' ? 10 : ch == '#' ? 2 : kKlotanThinkTestEmpty;
                playfield.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), value);
            }
        }
    }
    const Klotan::KlotanPlayfield* Playfield() const override { return &playfield; }
    int32_t CurrentPieceType() const override { return current; }
    std::array<int32_t, 3> NextPieceTypes() const override { return next; }
    int32_t HeldPieceType() const override { return held; }
    int32_t PlannedLines() const override { return plannedLines; }
    bool PlannedSpin() const override { return plannedSpin; }
    bool IsQuadReady() const override { return quadReady; }
    bool HasSpinSlot() const override { return spinSlot; }
    int32_t AlignRowLimit() const override { return alignLimit; }

    Klotan::KlotanPlayfield playfield;
    int32_t current = 0;
    std::array<int32_t, 3> next{0, 1, 2};
    int32_t held = -1;
    int32_t plannedLines = -1;
    bool plannedSpin = false;
    bool quadReady = false;
    bool spinSlot = false;
    int32_t alignLimit = 15;
};

// Two players; the rates of each condition are set per test.
class KlotanThinkTestWorld : public Ability::ThinkSkillWorld {
public:
    std::unique_ptr<app::rfl::SkillParamOne> param = std::make_unique<app::rfl::SkillParamOne>();
    std::array<ThinkSkillSlot, 3> slots{ThinkSkillSlot{255, 0, 0}, ThinkSkillSlot{255, 0, 1}, ThinkSkillSlot{255, 0, 2}};
    float opponentHp = 1.0f;

    const app::rfl::SkillParamOne* GetSkillParam(uint8_t) const override { return param.get(); }
    ThinkSkillSlot GetMemberSkill(int32_t, int32_t slot) const override { return slots[static_cast<size_t>(slot)]; }
    bool CanUseSkill(int32_t, int32_t slot) const override { return slots[static_cast<size_t>(slot)].skillId != 255; }
    bool IsSkillBusy(int32_t) const override { return false; }
    int32_t GetComputerLevel(int32_t) const override { return 9; }
    float GetHpRatio(int32_t player) const override { return player == 0 ? 1.0f : opponentHp; }
    float GetMpRatio(int32_t) const override { return 1.0f; }
    int32_t GetHp(int32_t) const override { return 100; }
    int32_t GetMaxHp(int32_t) const override { return 100; }
    int32_t GetPendingDamage(int32_t) const override { return 0; }
    int32_t GetDamageAfterOffset(int32_t, uint32_t) const override { return 0; }
    uint32_t GetCurrentGaugeDue(int32_t) const override { return 0; }
    bool IsBlobPlayer(int32_t) const override { return false; }
    uint32_t GetChainCount(int32_t) const override { return 0; }
    uint32_t GetChainStepCounter(int32_t) const override { return 0; }
    bool HasDebuff(int32_t) const override { return false; }
};

struct KlotanThinkFixture {
    KlotanThinkTestView view;
    KlotanThinkTestWorld world;
    KlotanThinkSkill brain{0, 7};

    // Skill in slot 0; every condition of the listed indices always passes, the others never.
    KlotanThinkFixture(uint8_t skillId, int32_t value1, std::initializer_list<int> passing) {
        world.slots[0] = {skillId, value1, 0};
        world.param->comThinkParam.checkTiming = CheckTimingUseSkill::ON_GROUND;
        for (auto& level : world.param->comThinkParam.comLevelParam) {
            for (auto& value : level.values) value.checkRate = 0.0f;
            // A rate above 1 passes every draw, including the draw of 100.
            for (const int k : passing) level.values[static_cast<size_t>(k)].checkRate = 2.0f;
        }
        brain.SetWorld(&world);
        brain.SetView(&view);
    }
    uint8_t Think() {
        std::array<Ability::GameMode::SkillDecisionLog, 3> log;
        brain.PushEvent(CheckTimingUseSkill::ON_GROUND);
        brain.Process(log);
        return brain.TakePendingOperation();
    }
};

TEST(KlotanThinkSkillTest, RowsVanishWhenTheStackIsHighOrTheBottomRowsAreFullOfOwnBlocks) {
    // Danger: the stack reaches row 16.
    KlotanThinkFixture danger(9, 4, {0, 1});
    std::vector<std::string> tall(17, "#.........");
    danger.view.Load(tall);
    EXPECT_EQ(danger.Think(), Ability::kSkillOperationSlot0);

    // The stack must reach the skill's rows before anything else is weighed.
    KlotanThinkFixture low(9, 4, {0, 1, 5});
    low.view.Load({"#########.", "#########."});
    EXPECT_EQ(low.Think(), 0);

    // Full enough and not the pattern blocks a skill stamped.
    KlotanThinkFixture filled(9, 2, {5});
    filled.world.param->comThinkParam.noDependComLevelValue[1] = 80;
    filled.world.param->comThinkParam.noDependComLevelValue[2] = 10;
    filled.view.Load({"#########.", "#########."});
    EXPECT_EQ(filled.Think(), Ability::kSkillOperationSlot0);
    filled.view.Load({"PPPPPPPPP.", "#########."});
    EXPECT_EQ(filled.Think(), 0) << "half of the rows are pattern blocks";
}

TEST(KlotanThinkSkillTest, BasePatternsWaitForTheirPieceAndASafeField) {
    KlotanThinkFixture quad(12, 0, {0});
    quad.view.current = 4;
    EXPECT_EQ(quad.Think(), 0) << "the four-row base needs the long piece";
    quad.view.current = 6;
    EXPECT_EQ(quad.Think(), Ability::kSkillOperationSlot0) << "an empty field is safe";

    KlotanThinkFixture spin(13, 0, {1});
    spin.view.current = 4;
    spin.world.param->comThinkParam.noDependComLevelValue[0] = 3;
    spin.view.Load({"#########.", "#########.", "#########."});
    EXPECT_EQ(spin.Think(), Ability::kSkillOperationSlot0) << "row 3 is still free";
    spin.view.Load({"#########.", "#########.", "#########.", "#########."});
    EXPECT_EQ(spin.Think(), 0) << "the stack reaches row 3";

    KlotanThinkFixture sparse(12, 0, {0, 1});
    sparse.view.current = 6;
    sparse.view.Load({"#.........", "#.........", "#........."});
    EXPECT_EQ(sparse.Think(), 0) << "the top of the stack is mostly holes";
}

TEST(KlotanThinkSkillTest, AlignedRowsNeedAnEmptyLeftColumnAboveThem) {
    KlotanThinkFixture garbage(16, 2, {0});
    garbage.view.Load({".XXXXXXXXX", ".XXXXXXXXX"});
    EXPECT_EQ(garbage.Think(), Ability::kSkillOperationSlot0);

    KlotanThinkFixture blocked(16, 2, {0, 1});
    blocked.view.Load({".XXXXXXXXX", ".XXXXXXXXX", "#........."});
    EXPECT_EQ(blocked.Think(), 0) << "column 0 above the rows is taken";
}

TEST(KlotanThinkSkillTest, PieceChangeSkipsAReadyClearWhosePieceIsNear) {
    KlotanThinkFixture quad(19, 0, {0, 2});
    quad.view.quadReady = true;
    quad.view.next = {1, 6, 2};
    EXPECT_EQ(quad.Think(), 0) << "a long piece comes soon: the decision ends without the random try";
    quad.view.next = {1, 2, 3};
    EXPECT_EQ(quad.Think(), Ability::kSkillOperationSlot0);

    KlotanThinkFixture spin(19, 0, {1});
    spin.view.spinSlot = true;
    spin.view.held = 4;
    EXPECT_EQ(spin.Think(), 0) << "the T piece is held";
    spin.view.held = -1;
    EXPECT_EQ(spin.Think(), Ability::kSkillOperationSlot0);
}

TEST(KlotanThinkSkillTest, AttackUpWaitsForAPlannedFourRowOrSpinClear) {
    KlotanThinkFixture attack(25, 0, {0, 1});
    attack.view.plannedLines = 3;
    EXPECT_EQ(attack.Think(), 0);
    attack.view.plannedLines = 4;
    EXPECT_EQ(attack.Think(), Ability::kSkillOperationSlot0);
    attack.view.plannedLines = 2;
    attack.view.plannedSpin = true;
    EXPECT_EQ(attack.Think(), Ability::kSkillOperationSlot0) << "a spin double";
}

}  // namespace
