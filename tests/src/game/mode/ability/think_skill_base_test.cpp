#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "src/game/mode/ability/think_skill_base.h"
#include "src/game/param/ability_skill_param.h"

namespace {

using namespace Ability;
using app::rfl::CheckTimingUseSkill;
using app::rfl::SkillParamOne;
using ThinkSkillLog = std::array<GameMode::SkillDecisionLog, 3>;

// A two-player match with fixed values; every skill's tries pass at the given rate.
class ThinkTestWorld : public ThinkSkillWorld {
public:
    std::map<uint8_t, std::unique_ptr<SkillParamOne>> params;
    std::array<ThinkSkillSlot, 3> slots{};
    std::array<bool, 3> usable{true, true, true};
    bool busy = false;
    int32_t hp = 1000, maxHp = 1000, pending = 0, afterOffset = 0;
    float mp = 1.0f, opponentHp = 1.0f;
    uint32_t due = 0;

    SkillParamOne& AddSkill(uint8_t id, int32_t timing, float rate) {
        auto param = std::make_unique<SkillParamOne>();
        param->comThinkParam.checkTiming = timing;
        for (auto& level : param->comThinkParam.comLevelParam) {
            for (auto& value : level.values) value.checkRate = rate;
        }
        SkillParamOne& ref = *param;
        params[id] = std::move(param);
        return ref;
    }
    const SkillParamOne* GetSkillParam(uint8_t id) const override {
        const auto at = params.find(id);
        return at == params.end() ? nullptr : at->second.get();
    }
    ThinkSkillSlot GetMemberSkill(int32_t, int32_t slot) const override { return slots[static_cast<size_t>(slot)]; }
    bool CanUseSkill(int32_t, int32_t slot) const override { return usable[static_cast<size_t>(slot)]; }
    bool IsSkillBusy(int32_t) const override { return busy; }
    int32_t GetComputerLevel(int32_t) const override { return 5; }
    float GetHpRatio(int32_t player) const override {
        return player == 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : opponentHp;
    }
    float GetMpRatio(int32_t) const override { return mp; }
    int32_t GetHp(int32_t) const override { return hp; }
    int32_t GetMaxHp(int32_t) const override { return maxHp; }
    int32_t GetPendingDamage(int32_t) const override { return pending; }
    int32_t GetDamageAfterOffset(int32_t, uint32_t) const override { return afterOffset; }
    uint32_t GetCurrentGaugeDue(int32_t) const override { return due; }
    bool IsBlobPlayer(int32_t) const override { return true; }
    uint32_t GetChainCount(int32_t) const override { return 0; }
    uint32_t GetChainStepCounter(int32_t) const override { return 0; }
    bool HasDebuff(int32_t) const override { return false; }
};

// A blob brain whose field holds a fixed number of blobs.
class ThinkTestBrain : public ThinkSkillBase {
public:
    using ThinkSkillBase::ThinkSkillBase;
    int32_t blobs = 0;
    bool bigAttack = false;

protected:
    bool DecideStyleSkill(GameMode::SkillDecisionLog&, ThinkSkillSlot) override { return false; }
    bool IsBigAttackReady(GameMode::SkillDecisionLog&) override { return bigAttack; }
    bool IsInDanger() override { return blobs >= 64; }
    bool WouldTopOut(int32_t extra) override { return blobs + extra >= 110; }
};

struct ThinkSkillFixture {
    ThinkTestWorld world;
    ThinkTestBrain brain{0, 12345};
    ThinkSkillLog log;
    ThinkSkillFixture() { brain.SetWorld(&world); }
    uint8_t Run(std::initializer_list<uint32_t> events) {
        for (uint32_t e : events) brain.PushEvent(e);
        brain.Process(log);
        return brain.TakePendingOperation();
    }
};

TEST(ThinkSkillBaseTest, OnlySkillsWaitingForTheEventAreDecided) {
    ThinkSkillFixture f;
    f.world.AddSkill(20, CheckTimingUseSkill::ON_GROUND, 1.0f);
    f.world.slots = {ThinkSkillSlot{20, 0}, ThinkSkillSlot{20, 0}, ThinkSkillSlot{20, 0}};
    EXPECT_EQ(f.Run({CheckTimingUseSkill::MOVING}), 0);
    EXPECT_FALSE(f.log[0].usable);

    f.world.AddSkill(20, CheckTimingUseSkill::MOVING, 1.0f);
    f.world.busy = true;
    EXPECT_EQ(f.Run({CheckTimingUseSkill::MOVING}), 0) << "a running skill blocks moving-time use";
    f.world.busy = false;

    f.world.usable = {false, true, true};
    uint8_t op = 0;
    for (int i = 0; i < 20 && op == 0; ++i) op = f.Run({CheckTimingUseSkill::MOVING, CheckTimingUseSkill::MOVING});
    EXPECT_EQ(op, kSkillOperationSlot1) << "the first usable slot that says yes";
    EXPECT_TRUE(f.log[1].decided);
    EXPECT_FALSE(f.log[0].usable);
    EXPECT_EQ(f.brain.PendingOperation(), 0) << "taking the operation clears it";
}

TEST(ThinkSkillBaseTest, TriesFollowTheirRatesAndRepeatFromTheSeed) {
    ThinkSkillFixture never;
    never.world.AddSkill(20, CheckTimingUseSkill::ON_GROUND, 0.0f);
    never.world.slots[0] = {20, 0};
    int decided = 0;
    for (int i = 0; i < 300; ++i) decided += never.Run({CheckTimingUseSkill::ON_GROUND}) != 0;
    EXPECT_EQ(decided, 0);

    ThinkSkillFixture always;
    always.world.AddSkill(20, CheckTimingUseSkill::ON_GROUND, 1.0f);
    always.world.slots[0] = {20, 0};
    decided = 0;
    for (int i = 0; i < 1010; ++i) decided += always.Run({CheckTimingUseSkill::ON_GROUND}) != 0;
    EXPECT_GT(decided, 960) << "a rate of 1 fails only on the top draw";
    EXPECT_LT(decided, 1010);

    ThinkSkillFixture again;
    again.world.AddSkill(20, CheckTimingUseSkill::ON_GROUND, 1.0f);
    again.world.slots[0] = {20, 0};
    int repeated = 0;
    for (int i = 0; i < 1010; ++i) repeated += again.Run({CheckTimingUseSkill::ON_GROUND}) != 0;
    EXPECT_EQ(repeated, decided);
    EXPECT_EQ(again.log[0].lines.front().text.rfind("条件2をチェック(100%)", 0), 0u);
}

TEST(ThinkSkillBaseTest, GarbageReductionWhenItSavesTheField) {
    ThinkSkillFixture f;
    f.world.AddSkill(21, CheckTimingUseSkill::RESERVE_OJAMA, 1.0f);
    f.world.slots[0] = {21, 6};
    f.world.due = 12;
    f.brain.blobs = 100;
    uint8_t op = 0;
    for (int i = 0; i < 5 && op == 0; ++i) op = f.Run({CheckTimingUseSkill::RESERVE_OJAMA});
    EXPECT_EQ(op, kSkillOperationSlot0);

    f.world.slots[0] = {21, 1};  // 111 still tops out
    f.world.mp = 0.0f;
    f.world.params[21]->comThinkParam.noDependComLevelValue[0] = 50;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f.Run({CheckTimingUseSkill::RESERVE_OJAMA}), 0);
}

TEST(ThinkSkillBaseTest, HealWhenTheAnnouncedGarbageWouldKnockOut) {
    struct Case {
        int32_t hp;
        bool expect;
    };
    for (const Case c : {Case{200, true}, Case{100, false}}) {
        ThinkSkillFixture f;
        SkillParamOne& heal = f.world.AddSkill(22, CheckTimingUseSkill::RESERVE_OJAMA, 1.0f);
        for (auto& level : heal.comThinkParam.comLevelParam) level.values[0].checkRate = 0.0f;
        f.world.slots[0] = {22, 300};
        f.world.hp = c.hp;
        f.world.pending = 450;
        int decided = 0;
        for (int i = 0; i < 20; ++i) decided += f.Run({CheckTimingUseSkill::RESERVE_OJAMA}) != 0;
        EXPECT_EQ(decided > 0, c.expect) << "HP " << c.hp;
    }
}

}  // namespace
