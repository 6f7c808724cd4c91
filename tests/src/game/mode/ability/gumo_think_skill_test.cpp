#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/mode/ability/gumo_think_skill.h"
#include "src/game/param/ability_skill_param.h"

namespace {

using namespace Ability;
using app::rfl::CheckTimingUseSkill;

// An 8 x 14 grid whose bottom rows are given as kind digits, bottom row last.
class GumoThinkTestGrid : public SkillCellReader {
public:
    explicit GumoThinkTestGrid(const std::vector<std::string>& bottomRows) : kinds_(14 * 8, 0) {
        int32_t row = 12 - static_cast<int32_t>(bottomRows.size()) + 1;
        for (const std::string& text : bottomRows) {
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] >= '1' && text[i] <= '9') kinds_[static_cast<size_t>(row * 8) + 1 + i] = static_cast<uint32_t>(text[i] - '0');
            }
            ++row;
        }
    }
    int32_t Columns() const override { return 8; }
    int32_t Rows() const override { return 14; }
    uint32_t SettledKind(int32_t column, int32_t row) const override { return kinds_[static_cast<size_t>(row * 8 + column)]; }

private:
    std::vector<uint32_t> kinds_;
};

class GumoThinkTestView : public GumoThinkSkillView {
public:
    explicit GumoThinkTestView(const GumoThinkTestGrid& grid) : grid_(grid) {}
    const SkillCellReader& Cells() const override { return grid_; }
    uint32_t GetBlobCount() const override { return blobs; }
    uint32_t GetOjamaCount() const override { return ojama; }
    bool IsFallingPairOfColour(uint32_t colour) const override { return pairColour == colour; }
    bool HasThink() const override { return true; }
    int32_t GetChosenChain() const override { return chosenChain; }
    int32_t GetStandingChain() const override { return 0; }
    uint32_t GetUserColour(int32_t slot) const override { return slot == 1 ? 2u : 1u; }
    uint32_t blobs = 0, ojama = 0, pairColour = 0;
    int32_t chosenChain = -1;

private:
    const GumoThinkTestGrid& grid_;
};

// Two players; every try of every skill passes at the given rate.
class GumoThinkTestWorld : public ThinkSkillWorld {
public:
    std::unique_ptr<app::rfl::SkillParamOne> param = std::make_unique<app::rfl::SkillParamOne>();
    std::array<ThinkSkillSlot, 3> slots{};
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
    bool IsBlobPlayer(int32_t) const override { return true; }
    uint32_t GetChainCount(int32_t) const override { return 0; }
    uint32_t GetChainStepCounter(int32_t) const override { return 0; }
    bool HasDebuff(int32_t) const override { return false; }
};

// Runs landings until a decision or the limit; the operation byte or 0.
uint8_t RunGumoThink(GumoThinkSkill& brain, int tries) {
    std::array<Ability::GameMode::SkillDecisionLog, 3> log;
    for (int i = 0; i < tries; ++i) {
        brain.PushEvent(CheckTimingUseSkill::ON_GROUND);
        brain.Process(log);
        if (const uint8_t op = brain.TakePendingOperation()) return op;
    }
    return 0;
}

struct GumoThinkFixture {
    GumoThinkTestGrid grid;
    GumoThinkTestView view{grid};
    GumoThinkTestWorld world;
    GumoThinkSkill brain{0, 99};

    GumoThinkFixture(const std::vector<std::string>& rows, float rate) : grid(rows) {
        world.param->comThinkParam.checkTiming = CheckTimingUseSkill::ON_GROUND;
        for (auto& level : world.param->comThinkParam.comLevelParam) {
            for (auto& value : level.values) value.checkRate = rate;
        }
        brain.SetWorld(&world);
        brain.SetView(&view);
    }
};

TEST(GumoThinkSkillTest, RowChangeWaitsForOtherColoursLowDownAndAWeakOpponent) {
    GumoThinkFixture mine({"111111"}, 1.0f);
    mine.world.slots[0] = {0, 2, 0};
    mine.world.opponentHp = 0.1f;
    mine.world.param->comThinkParam.noDependComLevelValue[2] = 50;
    EXPECT_EQ(RunGumoThink(mine.brain, 5), 0) << "only the user's colour: the all-clear try needs a pair of it";
    mine.view.pairColour = 1;
    EXPECT_EQ(RunGumoThink(mine.brain, 5), kSkillOperationSlot0);

    GumoThinkFixture others({"343434"}, 1.0f);
    others.world.slots[1] = {1, 1, 0};
    others.world.slots[0] = {255, 0, 0};
    others.world.param->comThinkParam.noDependComLevelValue[1] = 5;
    others.world.param->comThinkParam.noDependComLevelValue[2] = 50;
    others.world.opponentHp = 0.9f;
    EXPECT_EQ(RunGumoThink(others.brain, 10), 0) << "the opponent is still strong";
    others.world.opponentHp = 0.4f;
    EXPECT_EQ(RunGumoThink(others.brain, 10), kSkillOperationSlot1);
}

TEST(GumoThinkSkillTest, ColourChangeNeedsAFullFieldWithLittleGarbage) {
    GumoThinkFixture f({"3"}, 1.0f);
    f.world.slots[0] = {4, 0, 0};
    auto& n = f.world.param->comThinkParam.noDependComLevelValue;
    n[0] = 40, n[1] = 20, n[2] = 9, n[3] = 0, n[4] = 40, n[5] = 20, n[6] = 9;
    f.view.blobs = 30;
    EXPECT_EQ(RunGumoThink(f.brain, 10), 0);
    f.view.blobs = 70;
    f.view.ojama = 20;
    EXPECT_EQ(RunGumoThink(f.brain, 10), 0) << "28% garbage";
    f.view.ojama = 7;
    EXPECT_EQ(RunGumoThink(f.brain, 10), kSkillOperationSlot0);
}

}  // namespace
