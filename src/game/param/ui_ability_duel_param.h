#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"
#include "src/game/param/param_enums.h"

// The skill battle's match display: gauge speed, HP alerts, skill-name places and
// damage sounds.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct AlertParam {
    float hpRateBoarder = 0.0f;
    qel::ut::DynamicString animationName;
    qel::ut::DynamicString seName;
    float playSeIntervalSec = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AlertParam) == 48);
static_assert(offsetof(AlertParam, animationName) == 8);
static_assert(offsetof(AlertParam, seName) == 24);
static_assert(offsetof(AlertParam, playSeIntervalSec) == 40);

struct SkillNameDrawPosParam {
    int8_t posType = SkillNameDrawPosType::NONE;
    int8_t labelType = SkillNameDrawTextLabelType::EFFECT;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillNameDrawPosParam) == 2);
static_assert(offsetof(SkillNameDrawPosParam, labelType) == 1);

struct UIAbilityDuelParam {
    float gaugeSpeed = 0.25f;
    int32_t gaugeChangeStartFrame = 30;
    AlertParam alertParams[3];
    SkillNameDrawPosParam skillNameDrawPosParams[38];
    SkillNameDrawPosParam bossSkillNameDrawPosParams[4];
    float offsetDispSkillNameOperateObj = 0.0f;
    float offsetDispSkillNameLastObj = 0.0f;
    qel::ut::DynamicString damageSeName;
    float damageHitSePlaySec = 0.0f;
    qel::ut::DynamicString damageHitSeName;
    float missionOrderDispSec = 1.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(UIAbilityDuelParam) == 296);
static_assert(offsetof(UIAbilityDuelParam, gaugeChangeStartFrame) == 4);
static_assert(offsetof(UIAbilityDuelParam, alertParams) == 8);
static_assert(offsetof(UIAbilityDuelParam, skillNameDrawPosParams) == 152);
static_assert(offsetof(UIAbilityDuelParam, bossSkillNameDrawPosParams) == 228);
static_assert(offsetof(UIAbilityDuelParam, offsetDispSkillNameOperateObj) == 236);
static_assert(offsetof(UIAbilityDuelParam, offsetDispSkillNameLastObj) == 240);
static_assert(offsetof(UIAbilityDuelParam, damageSeName) == 248);
static_assert(offsetof(UIAbilityDuelParam, damageHitSePlaySec) == 264);
static_assert(offsetof(UIAbilityDuelParam, damageHitSeName) == 272);
static_assert(offsetof(UIAbilityDuelParam, missionOrderDispSec) == 288);

}  // namespace app::rfl
