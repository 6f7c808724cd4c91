#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/ability_skill_param.h"
#include "src/game/param/param_enums.h"

// The boss battles of the skill battle: chance time, bosses, difficulties and result
// drops; and the developers' skill list.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct ConditionValueRange {
    uint32_t min = 0;
    uint32_t max = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ConditionValueRange) == 8);
static_assert(offsetof(ConditionValueRange, max) == 4);

struct ChanceTimeData {
    uint8_t condition = ConditionType::INVALID;
    bool isAlwaysNormalRange = false;
    ConditionValueRange ranges[4];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ChanceTimeData) == 36);
static_assert(offsetof(ChanceTimeData, isAlwaysNormalRange) == 1);
static_assert(offsetof(ChanceTimeData, ranges) == 4);

struct ChanceTimeDataParam {
    ChanceTimeData unknown;
    ChanceTimeData totalDamage1;
    ChanceTimeData oneBigDamag1;
    ChanceTimeData survival1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ChanceTimeDataParam) == 144);
static_assert(offsetof(ChanceTimeDataParam, totalDamage1) == 36);
static_assert(offsetof(ChanceTimeDataParam, oneBigDamag1) == 72);
static_assert(offsetof(ChanceTimeDataParam, survival1) == 108);

struct ChanceTimeDuration {
    float durationOnePlayer = 0.0f;
    float durationTwoPlayer = 0.0f;
    float durationThreePlayer = 0.0f;
    float durationFourPlayer = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ChanceTimeDuration) == 16);
static_assert(offsetof(ChanceTimeDuration, durationTwoPlayer) == 4);
static_assert(offsetof(ChanceTimeDuration, durationThreePlayer) == 8);
static_assert(offsetof(ChanceTimeDuration, durationFourPlayer) == 12);

struct ChanceTimeParam {
    ChanceTimeDataParam data;
    uint8_t minChainSeed = 0;
    uint8_t maxChainSeed = 0;
    ChanceTimeDuration duration;
    float coolTime = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ChanceTimeParam) == 168);
static_assert(offsetof(ChanceTimeParam, minChainSeed) == 144);
static_assert(offsetof(ChanceTimeParam, maxChainSeed) == 145);
static_assert(offsetof(ChanceTimeParam, duration) == 148);
static_assert(offsetof(ChanceTimeParam, coolTime) == 164);

struct AttackData {
    float rate = 0.0f;
    uint32_t powerToGumo = 0;
    uint32_t powerToKlot = 0;
    float activateTime = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AttackData) == 16);
static_assert(offsetof(AttackData, powerToGumo) == 4);
static_assert(offsetof(AttackData, powerToKlot) == 8);
static_assert(offsetof(AttackData, activateTime) == 12);

struct BossUniqueSkillDataOne {
    float useRate = 0.0f;
    int8_t voiceType = GUMO_VOICE::VOICE_SKILL_1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossUniqueSkillDataOne) == 8);
static_assert(offsetof(BossUniqueSkillDataOne, voiceType) == 4);

struct BossBaseSkillDataOne {
    int8_t skillType = enBaseSkillType::BS_NONE;
    int32_t level = 0;
    int8_t voiceType = GUMO_VOICE::VOICE_SKILL_1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossBaseSkillDataOne) == 12);
static_assert(offsetof(BossBaseSkillDataOne, level) == 4);
static_assert(offsetof(BossBaseSkillDataOne, voiceType) == 8);

struct SkillData {
    uint8_t activateCondition = conditionType::INVALID;
    uint32_t value = 0;
    float activateTime = 0.0f;
    BossUniqueSkillDataOne bossSkills[4];
    BossBaseSkillDataOne baseSkills[3];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillData) == 80);
static_assert(offsetof(SkillData, value) == 4);
static_assert(offsetof(SkillData, activateTime) == 8);
static_assert(offsetof(SkillData, bossSkills) == 12);
static_assert(offsetof(SkillData, baseSkills) == 44);

struct BossData {
    int8_t charaId = CharacterID::CHAR_ID_NONE;
    bool voiceChanged = false;
    int8_t style = TeamSkillStyle::GUMO;
    uint8_t difficulty = BossDifficulty::Normal;
    uint16_t comLevel = 1;
    int32_t hp = 0;
    int32_t mp = 0;
    int32_t atk = 0;
    int32_t def = 0;
    int32_t rec = 0;
    AttackData weakAttack;
    AttackData strongAttack;
    SkillData skill;
    float actionDecideTime = 0.0f;
    float damageTime = 0.0f;
    int32_t resultParamId = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossData) == 152);
static_assert(offsetof(BossData, voiceChanged) == 1);
static_assert(offsetof(BossData, style) == 2);
static_assert(offsetof(BossData, difficulty) == 3);
static_assert(offsetof(BossData, comLevel) == 4);
static_assert(offsetof(BossData, hp) == 8);
static_assert(offsetof(BossData, mp) == 12);
static_assert(offsetof(BossData, atk) == 16);
static_assert(offsetof(BossData, def) == 20);
static_assert(offsetof(BossData, rec) == 24);
static_assert(offsetof(BossData, weakAttack) == 28);
static_assert(offsetof(BossData, strongAttack) == 44);
static_assert(offsetof(BossData, skill) == 60);
static_assert(offsetof(BossData, actionDecideTime) == 140);
static_assert(offsetof(BossData, damageTime) == 144);
static_assert(offsetof(BossData, resultParamId) == 148);

struct BossParam {
    BossData bossTest;
    BossData bossData[72];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossParam) == 11096);
static_assert(offsetof(BossParam, bossData) == 152);

struct BossBattleBaseParam {
    uint8_t skillSpeedUpLevel[2] = {};
    float revivalTimers[5] = {30.0f, 60.0f, 90.0f, 120.0f, 150.0f};
    float revivalHpRate = 0.5f;
    float revivalMpRate = 0.5f;
    int8_t revivalVoiceType = GUMO_VOICE::VOICE_PT_REBORN;
    float skillHealOtherPlayerReductionRate = 0.333333f;
    float playerHpHealCoefficient = 2.5f;
    float playerMpHealCoefficient = 3.5f;
    float waitSecForWinDialogue = 4.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossBattleBaseParam) == 52);
static_assert(offsetof(BossBattleBaseParam, revivalTimers) == 4);
static_assert(offsetof(BossBattleBaseParam, revivalHpRate) == 24);
static_assert(offsetof(BossBattleBaseParam, revivalMpRate) == 28);
static_assert(offsetof(BossBattleBaseParam, revivalVoiceType) == 32);
static_assert(offsetof(BossBattleBaseParam, skillHealOtherPlayerReductionRate) == 36);
static_assert(offsetof(BossBattleBaseParam, playerHpHealCoefficient) == 40);
static_assert(offsetof(BossBattleBaseParam, playerMpHealCoefficient) == 44);
static_assert(offsetof(BossBattleBaseParam, waitSecForWinDialogue) == 48);

struct BossConsecutiveBattleParamOne {
    int32_t resultParamId[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossConsecutiveBattleParamOne) == 60);

struct BossDifficultyParam {
    int32_t needLevel = 1;
    int32_t gameCount = 1;
    uint16_t comLevel[2] = {};
    float hpLossCorrentValueChocked = 1.0f;
    BossConsecutiveBattleParamOne consecutiveBattleParam[10];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BossDifficultyParam) == 616);
static_assert(offsetof(BossDifficultyParam, gameCount) == 4);
static_assert(offsetof(BossDifficultyParam, comLevel) == 8);
static_assert(offsetof(BossDifficultyParam, hpLossCorrentValueChocked) == 12);
static_assert(offsetof(BossDifficultyParam, consecutiveBattleParam) == 16);

struct LevelParam {
    float probability = 0.0f;
    int32_t level = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LevelParam) == 8);
static_assert(offsetof(LevelParam, level) == 4);

struct AdventureAbilityBattleDropItem {
    uint32_t winExp = 0;
    uint32_t loseExp = 0;
    LevelParam levelParam[3];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureAbilityBattleDropItem) == 32);
static_assert(offsetof(AdventureAbilityBattleDropItem, loseExp) == 4);
static_assert(offsetof(AdventureAbilityBattleDropItem, levelParam) == 8);

struct AbilityBossParam {
    ChanceTimeParam chanceTime;
    BossParam boss;
    BossBattleBaseParam battleBaseParam;
    BossDifficultyParam difficultyParams[4];
    AdventureAbilityBattleDropItem resultParams[15];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AbilityBossParam) == 14260);
static_assert(offsetof(AbilityBossParam, boss) == 168);
static_assert(offsetof(AbilityBossParam, battleBaseParam) == 11264);
static_assert(offsetof(AbilityBossParam, difficultyParams) == 11316);
static_assert(offsetof(AbilityBossParam, resultParams) == 13780);

struct DebugAbilityParam {
    qel::ut::Array<BaseSkillData> skillDataList;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(DebugAbilityParam) == 32);

}  // namespace app::rfl
