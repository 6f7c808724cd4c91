#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/ability_battle_param.h"
#include "src/game/param/ability_skill_param.h"

// The record of the skill battle's parameter file.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct AbilityParam {
    BaseSkillParam baseSkill;
    CharaAbilityParam charaAbility;
    CharaCommonStatusParam charaStatus;
    LevelUpParam levelUpTable;
    BattleBaseParam btlBaseParam;
    SkillParamOne skillParamOne[38];
    BaseSkillParam baseSkill_1_3_0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AbilityParam) == 37552);
static_assert(offsetof(AbilityParam, charaAbility) == 2300);
static_assert(offsetof(AbilityParam, charaStatus) == 3284);
static_assert(offsetof(AbilityParam, levelUpTable) == 4924);
static_assert(offsetof(AbilityParam, btlBaseParam) == 5328);
static_assert(offsetof(AbilityParam, skillParamOne) == 5912);
static_assert(offsetof(AbilityParam, baseSkill_1_3_0) == 35248);

}  // namespace app::rfl
