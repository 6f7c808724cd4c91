#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_ojama_gauge.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/param/ability_skill_param.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Ability::SkillSide;

// The manager's match as far as the skills need it: nothing but announcements.
class SkillTestHost : public Ability::GameMode::AbilityManagerHost {
public:
    std::vector<Ability::GameMode::AbilityNotice> notices;
    bool IsPlayPhase() const override { return true; }
    bool IsFieldReadyForSkill(uint8_t) const override { return true; }
    uint32_t GetFrameCounter(uint8_t) const override { return 0; }
    app::rfl::BaseSkillData GetMemberSkill(uint8_t, int32_t) const override { return {}; }
    uint32_t GetSkillWaitFrames(uint8_t) const override { return 0; }
    bool CanSkillTakeEffect(uint8_t, int32_t, const app::rfl::BaseSkillData&) override { return true; }
    void UseSkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void ApplySkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void Notify(const Ability::GameMode::AbilityNotice& notice) override { notices.push_back(notice); }
    void PlaySound(Ability::GameMode::AbilitySound) override {}
};

app::rfl::BaseSkillData SkillRow(int8_t id, int32_t value1, int32_t value2 = 0) {
    app::rfl::BaseSkillData row;
    row.element = id;
    row.value1 = value1;
    row.value2 = value2;
    return row;
}

// One blob seat on a classic field with a skill-battle manager behind it; the random draws
// the skills make are counted.
struct SkillFixture {
    GumoTest::Match match{2, 6, 12, true};
    SkillTestHost host;
    std::unique_ptr<Ability::GameMode::AbilityManager> manager;
    std::vector<uint32_t> draws;

    SkillFixture() {
        manager = std::make_unique<Ability::GameMode::AbilityManager>(&host, Ability::GameMode::AbilityManagerConfig{});
        manager->SetBaseStats(0, {1000, 100, 100, 100, 100});
        manager->SetBaseStats(1, {1000, 100, 100, 100, 100});
        manager->ResetForGame();
    }
    SkillSide Side(uint32_t userColour = 1) {
        SkillSide side;
        side.manager = manager.get();
        side.player = match[0].player;
        side.index = 0;
        side.userColour = userColour;
        side.random = [this](uint32_t n) {
            draws.push_back(n);
            return 0u;
        };
        return side;
    }
    uint32_t KindAt(int32_t column, int32_t row) { return match[0].field->GetCell(column, row)->kind; }
    uint32_t CountKind(uint32_t kind) {
        uint32_t n = 0;
        const Gumo::Field::GumoFieldBase* field = match[0].field;
        for (int32_t c = 0; c < static_cast<int32_t>(field->GetColumnCount()); ++c) {
            for (int32_t r = 0; r < static_cast<int32_t>(field->GetRowCount()); ++r) {
                const Gumo::Field::Cell* cell = field->GetCell(c, r);
                n += cell && cell->object && cell->kind == kind ? 1 : 0;
            }
        }
        return n;
    }
};

TEST(AbilitySkillTest, SkillRowsFollowTheIdAndLevelMapping) {
    app::rfl::BaseSkillParam param;
    param.gum_c_line02[2] = SkillRow(0, 102);
    param.klo_c_ordar_14[0] = SkillRow(18, 180);
    param.klo_c_mino[1] = SkillRow(19, 191);
    param.com_r_one[0] = SkillRow(20, 200);
    param.par_u_atk_u_def_u_rec[2] = SkillRow(36, 362);
    param.klo_c_ordar_20[1] = SkillRow(37, 371);
    param.unknown = SkillRow(-1, 999);
    struct Case {
        int32_t id;
        int32_t level;
        int32_t value1;
    };
    for (const Case& c : {Case{0, 2, 102}, Case{18, 0, 180}, Case{19, 1, 191}, Case{20, 0, 200}, Case{36, 2, 362},
                          Case{37, 1, 371}, Case{40, 0, 999}}) {
        EXPECT_EQ(Ability::GetBaseSkillData(&param, c.id, c.level).value1, c.value1) << c.id << "/" << c.level;
    }
    const app::rfl::BaseSkillData fallback = Ability::GetBaseSkillData(&param, 0, 3);
    EXPECT_EQ(fallback.element, -1) << "level 3 reads the built-in row";
    EXPECT_EQ(fallback.costMp, 10);
    EXPECT_EQ(Ability::GetBaseSkillData(nullptr, 0, 0).element, -1);
}

TEST(AbilitySkillTest, RowChangeGivesTheBottomRowsTheUsersColour) {
    SkillFixture f;
    f.match.LoadRows(0, {"GBRPR.", ".Y.R..", "GG...."});
    const app::rfl::BaseSkillData skill = SkillRow(0, 2);
    SkillSide side = f.Side(1);
    EXPECT_TRUE(Ability::CanSkillTakeEffect(side, skill));
    Ability::UseSkill(side, skill);
    EXPECT_EQ(f.manager->Status(0).pendingList.size(), 4u);
    EXPECT_TRUE(Ability::ApplySkill(side, skill));
    EXPECT_EQ(f.CountKind(1), 7u);
    EXPECT_EQ(f.CountKind(2), 2u) << "the third row keeps its colours";
    EXPECT_TRUE(f.manager->Status(0).pendingList.empty());
    EXPECT_FALSE(Ability::CanSkillTakeEffect(side, skill));
}

TEST(AbilitySkillTest, GarbageChangeKeepsTheBonusCountAndDrawsOnlyWhenItMustDrop) {
    struct Case {
        std::vector<std::string> rows;
        uint32_t garbage;
        uint32_t changed;
        size_t draws;
    };
    // value1 5 with a 20% card bonus keeps 6.
    for (const Case& c : {Case{{"OOOO.."}, 4, 4, 0}, Case{{"OOOOOO", "OOOO.."}, 10, 6, 4}}) {
        SkillFixture f;
        f.manager->ApplyItemCardEntry(0, 24, 20.0f);
        f.match.LoadRows(0, c.rows);
        ASSERT_EQ(f.CountKind(6), c.garbage);
        const app::rfl::BaseSkillData skill = SkillRow(3, 5);
        SkillSide side = f.Side(3);
        EXPECT_TRUE(Ability::CanSkillTakeEffect(side, skill));
        Ability::UseSkill(side, skill);
        EXPECT_EQ(f.draws.size(), c.draws);
        EXPECT_TRUE(Ability::ApplySkill(side, skill));
        EXPECT_EQ(f.CountKind(3), c.changed);
        EXPECT_EQ(f.CountKind(6), c.garbage - c.changed);
    }
}

TEST(AbilitySkillTest, ColourChangeTakesTheOnlyOtherColourWithOneDraw) {
    SkillFixture f;
    f.match.LoadRows(0, {"RRBB..", "RB...."});
    const app::rfl::BaseSkillData skill = SkillRow(5, 0);
    SkillSide side = f.Side(1);
    Ability::UseSkill(side, skill);
    EXPECT_EQ(f.draws, std::vector<uint32_t>{1});
    EXPECT_TRUE(Ability::ApplySkill(side, skill));
    EXPECT_EQ(f.CountKind(1), 6u);
}

TEST(AbilitySkillTest, StatusSkillsChangeTheSidesAndHealWithTheCardBonus) {
    SkillFixture f;
    Ability::ApplyStatusSkill(*f.manager, 0, 2, SkillRow(34, 10, 20));
    EXPECT_EQ(f.manager->GetNetBuff(0, Ability::GameMode::kStatAttack), 10);
    EXPECT_EQ(f.manager->GetNetBuff(1, Ability::GameMode::kStatDefence), -20);
    EXPECT_TRUE(f.manager->HasDebuff(1));
    Ability::ApplyStatusSkill(*f.manager, 1, 2, SkillRow(31, 0));
    EXPECT_FALSE(f.manager->HasDebuff(1)) << "the status recovery clears what was lowered";

    f.manager->ApplyItemCardEntry(0, 22, 50.0f);
    f.manager->ApplyDamage(0, 500, 1, 0xFF);
    Ability::ApplyStatusSkill(*f.manager, 0, 2, SkillRow(22, 100));
    EXPECT_EQ(f.manager->GetHp(0), 650u);
}

TEST(AbilitySkillTest, GarbageReductionOffsetsTheGaugeAndSkillsOfTheOtherStyleNeverApply) {
    SkillFixture f;
    f.match[0].gauge->AddDirect(1, 30);
    const uint32_t before = f.match[0].player->GetOjamaTotal();
    ASSERT_GT(before, 0u);
    SkillSide side = f.Side();
    const app::rfl::BaseSkillData reduce = SkillRow(21, 10);
    Ability::UseSkill(side, reduce);
    EXPECT_TRUE(Ability::ApplySkill(side, reduce));
    EXPECT_EQ(f.match[0].player->GetOjamaTotal(), before - 10);

    EXPECT_FALSE(Ability::CanSkillTakeEffect(side, SkillRow(12, 0))) << "a four-block skill on a blob field";
    side.fourBlock = true;
    EXPECT_FALSE(Ability::CanSkillTakeEffect(side, SkillRow(0, 2)));
    EXPECT_FALSE(Ability::CanSkillTakeEffect(side, SkillRow(-1, 0)));
    EXPECT_TRUE(Ability::CanSkillTakeEffect(side, SkillRow(40, 0)));
}

TEST(AbilitySkillTest, TheGaugeKeepsEachAttacksPowerUntilItsGarbageIsOffsetOrFalls) {
    SkillFixture f;
    auto* gauge = new Ability::OjamaGauge::AbilityOjamaGaugeGumo(
        f.match[0].player, 0, [](uint32_t, float power, uint16_t) { return power; });
    f.match[0].player->SetOjamaGauge(0, gauge);
    gauge->AddIncomingWithPower(1, 12, 1.8f, 0);
    gauge->Offset(1, 5);
    ASSERT_EQ(gauge->Queue().Entries(1).size(), 1u);
    EXPECT_EQ(gauge->Queue().Entries(1).front().amount, 7u);
    EXPECT_FLOAT_EQ(gauge->Queue().Entries(1).front().rate, 1.8f);

    // Releasing the hold does not book the same garbage a second time.
    gauge->SetSourceHold(1, 1);
    gauge->SetSourceHold(1, 0);
    EXPECT_EQ(gauge->Queue().Queued(1), 7u);

    // Garbage of another rule's projectile counts at the plain power.
    gauge->AddIncoming(2, 3);
    ASSERT_EQ(gauge->Queue().Entries(2).size(), 1u);
    EXPECT_FLOAT_EQ(gauge->Queue().Entries(2).front().rate, 1.0f);
    EXPECT_EQ(gauge->DisplayDamage([](uint32_t units, float rate) { return static_cast<int32_t>(std::lround(units * rate * 10)); }),
              126 + 30);

    gauge->ClearAll();
    EXPECT_EQ(gauge->Queue().Queued(1), 0u);
    EXPECT_EQ(gauge->Queue().Queued(2), 0u);
}

}  // namespace
