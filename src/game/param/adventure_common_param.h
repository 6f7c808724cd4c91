#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/param_enums.h"

// The story mode's rules: computer-level adjustment, story skill battles, unlocks,
// chapters and stages, and missions.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct AdventureComAdjustClampParam {
    int16_t thinkMin = 0;
    int16_t thinkMax = 0;
    int16_t speedMin = 0;
    int16_t speedMax = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureComAdjustClampParam) == 8);
static_assert(offsetof(AdventureComAdjustClampParam, thinkMax) == 2);
static_assert(offsetof(AdventureComAdjustClampParam, speedMin) == 4);
static_assert(offsetof(AdventureComAdjustClampParam, speedMax) == 6);

struct AdventureComAdjustParam {
    float adjustValueLimit = 100.0f;
    float addAdjusValueRatio = 3.0f;
    float addAdjusValueRankMax = 0.5f;
    float subAdjustValueRankMin = 0.5f;
    float addAdjustValueRatioMax = 300.0f;
    float speedCoefficientGumo = 3.5f;
    float speedCoefficientKlotan = 1.0f;
    int8_t addAdjustLevelTable[16] = {5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    int8_t subAdjustLevelTable[11] = {-5, -4, -3, -3, -2, -2, -1, -1, 0, 0, 0};
    AdventureComAdjustClampParam clampGumo[10];
    AdventureComAdjustClampParam clampKlotan[10];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureComAdjustParam) == 216);
static_assert(offsetof(AdventureComAdjustParam, addAdjusValueRatio) == 4);
static_assert(offsetof(AdventureComAdjustParam, addAdjusValueRankMax) == 8);
static_assert(offsetof(AdventureComAdjustParam, subAdjustValueRankMin) == 12);
static_assert(offsetof(AdventureComAdjustParam, addAdjustValueRatioMax) == 16);
static_assert(offsetof(AdventureComAdjustParam, speedCoefficientGumo) == 20);
static_assert(offsetof(AdventureComAdjustParam, speedCoefficientKlotan) == 24);
static_assert(offsetof(AdventureComAdjustParam, addAdjustLevelTable) == 28);
static_assert(offsetof(AdventureComAdjustParam, subAdjustLevelTable) == 44);
static_assert(offsetof(AdventureComAdjustParam, clampGumo) == 56);
static_assert(offsetof(AdventureComAdjustParam, clampKlotan) == 136);

struct AdventureAbilityDataSet {
    int32_t skillType = enBaseSkillType::BS_NONE;
    int32_t skillLevel = 0;
    uint8_t voiceIndex = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureAbilityDataSet) == 12);
static_assert(offsetof(AdventureAbilityDataSet, skillLevel) == 4);
static_assert(offsetof(AdventureAbilityDataSet, voiceIndex) == 8);

struct ItemSkillDataParam {
    int8_t skillType = enItemCardBaseSkillType::ITEM_BS_NONE;
    float value = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemSkillDataParam) == 8);
static_assert(offsetof(ItemSkillDataParam, value) == 4);

struct ItemCardBaseDataParam {
    int32_t uniqueId = 0;
    uint8_t level = 0;
    int8_t category = CategoryType::NONE;
    uint8_t baseValue = 0;
    bool maxLevel = false;
    ItemSkillDataParam itemSkillDatas[7];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardBaseDataParam) == 64);
static_assert(offsetof(ItemCardBaseDataParam, level) == 4);
static_assert(offsetof(ItemCardBaseDataParam, category) == 5);
static_assert(offsetof(ItemCardBaseDataParam, baseValue) == 6);
static_assert(offsetof(ItemCardBaseDataParam, maxLevel) == 7);
static_assert(offsetof(ItemCardBaseDataParam, itemSkillDatas) == 8);

struct AdventureAbilityBattleTeamData {
    int8_t charaId[3] = {CharacterID::CHAR_ID_NONE, CharacterID::CHAR_ID_NONE, CharacterID::CHAR_ID_NONE};
    bool useDarkChr25[3] = {};
    AdventureAbilityDataSet charaAbility[3];
    uint16_t hp = 0;
    uint16_t mp = 0;
    uint16_t atk = 0;
    uint16_t def = 0;
    uint16_t rec = 0;
    int8_t skillStyle = TeamSkillStyle::GUMO;
    ItemCardBaseDataParam itemCard[4];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureAbilityBattleTeamData) == 312);
static_assert(offsetof(AdventureAbilityBattleTeamData, useDarkChr25) == 3);
static_assert(offsetof(AdventureAbilityBattleTeamData, charaAbility) == 8);
static_assert(offsetof(AdventureAbilityBattleTeamData, hp) == 44);
static_assert(offsetof(AdventureAbilityBattleTeamData, mp) == 46);
static_assert(offsetof(AdventureAbilityBattleTeamData, atk) == 48);
static_assert(offsetof(AdventureAbilityBattleTeamData, def) == 50);
static_assert(offsetof(AdventureAbilityBattleTeamData, rec) == 52);
static_assert(offsetof(AdventureAbilityBattleTeamData, skillStyle) == 54);
static_assert(offsetof(AdventureAbilityBattleTeamData, itemCard) == 56);

struct AdventureAbilityBattleParam {
    int32_t chapterNo = -1;
    int32_t stageNo = -1;
    int32_t stageType = STAGE_TYPE::NORMAL;
    AdventureAbilityBattleTeamData teamData[2];
    AdventureAbilityBattleDropItem dropItemData;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureAbilityBattleParam) == 668);
static_assert(offsetof(AdventureAbilityBattleParam, stageNo) == 4);
static_assert(offsetof(AdventureAbilityBattleParam, stageType) == 8);
static_assert(offsetof(AdventureAbilityBattleParam, teamData) == 12);
static_assert(offsetof(AdventureAbilityBattleParam, dropItemData) == 636);

struct AdventureUnlockParam {
    int32_t unlockItemType = UnlockItemType::UNLOCK_ITEM_TYPE_NONE;
    int32_t unlockTimingKind = UnlockTimingKind::UNLOCK_TIMING_KIND_NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureUnlockParam) == 8);
static_assert(offsetof(AdventureUnlockParam, unlockTimingKind) == 4);

struct AdventureStageParam {
    uint8_t stageNo = 0;
    int32_t stageType = STAGE_TYPE::NORMAL;
    uint8_t ruleType = StageRuleType::STAGE_RULE_TYPE_MAX;
    uint8_t symbolType = StageSymbolType::STAGE_SYMBOL_TYPE_MAX;
    bool symbolVisible[7] = {};
    uint16_t stageBgType = StageBgType::STAGE_BG_TYPE_MAX;
    uint16_t ingameChangeBgType[2] = {StageInGameBgType::STAGE_INGAME_BG_TYPE_MAX, StageInGameBgType::STAGE_INGAME_BG_TYPE_MAX};
    uint8_t bossBgmType[2] = {StageBgmType::STAGE_BGM_TYPE_MAX, StageBgmType::STAGE_BGM_TYPE_MAX};
    int8_t playerCharaId = CharacterID::CHAR_ID_NONE;
    bool isPlayerDarkChr25 = false;
    int8_t comCharaId = CharacterID::CHAR_ID_NONE;
    bool isComDarkChr25 = false;
    uint8_t playerBattleMode = StageBattleMode::STAGE_BATTLE_MODE_MAX;
    uint8_t comBattleMode = StageBattleMode::STAGE_BATTLE_MODE_MAX;
    int32_t playerBigBangHp = 0;
    int32_t comBigBangHp = 0;
    uint8_t playerGumoFallSpeedLevel = 0;
    uint8_t playerKlotanFallSpeedLevel = 0;
    uint8_t comGumoFallSpeedLevel = 0;
    uint8_t comKlotanFallSpeedLevel = 0;
    uint8_t comGumoThinkLevel = 0;
    uint8_t comKlotanThinkLevel = 0;
    int32_t clearLimitValue = 0;
    int32_t clearLimitInitValue = 0;
    uint8_t timeType = StageTimeType::STAGE_TIME_TYPE_MAX;
    int32_t clearNorma[4] = {};
    uint8_t rankType = StageRankType::STAGE_RANK_TYPE_MAX;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureStageParam) == 80);
static_assert(offsetof(AdventureStageParam, stageType) == 4);
static_assert(offsetof(AdventureStageParam, ruleType) == 8);
static_assert(offsetof(AdventureStageParam, symbolType) == 9);
static_assert(offsetof(AdventureStageParam, symbolVisible) == 10);
static_assert(offsetof(AdventureStageParam, stageBgType) == 18);
static_assert(offsetof(AdventureStageParam, ingameChangeBgType) == 20);
static_assert(offsetof(AdventureStageParam, bossBgmType) == 24);
static_assert(offsetof(AdventureStageParam, playerCharaId) == 26);
static_assert(offsetof(AdventureStageParam, isPlayerDarkChr25) == 27);
static_assert(offsetof(AdventureStageParam, comCharaId) == 28);
static_assert(offsetof(AdventureStageParam, isComDarkChr25) == 29);
static_assert(offsetof(AdventureStageParam, playerBattleMode) == 30);
static_assert(offsetof(AdventureStageParam, comBattleMode) == 31);
static_assert(offsetof(AdventureStageParam, playerBigBangHp) == 32);
static_assert(offsetof(AdventureStageParam, comBigBangHp) == 36);
static_assert(offsetof(AdventureStageParam, playerGumoFallSpeedLevel) == 40);
static_assert(offsetof(AdventureStageParam, playerKlotanFallSpeedLevel) == 41);
static_assert(offsetof(AdventureStageParam, comGumoFallSpeedLevel) == 42);
static_assert(offsetof(AdventureStageParam, comKlotanFallSpeedLevel) == 43);
static_assert(offsetof(AdventureStageParam, comGumoThinkLevel) == 44);
static_assert(offsetof(AdventureStageParam, comKlotanThinkLevel) == 45);
static_assert(offsetof(AdventureStageParam, clearLimitValue) == 48);
static_assert(offsetof(AdventureStageParam, clearLimitInitValue) == 52);
static_assert(offsetof(AdventureStageParam, timeType) == 56);
static_assert(offsetof(AdventureStageParam, clearNorma) == 60);
static_assert(offsetof(AdventureStageParam, rankType) == 76);

struct AdventureChapterParam {
    uint8_t areaId = AreaId::AREA_ID_KLOTGO;
    AdventureStageParam stageParam[15];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureChapterParam) == 1204);
static_assert(offsetof(AdventureChapterParam, stageParam) == 4);

struct RangeParam {
    uint32_t min = 0;
    uint32_t max = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(RangeParam) == 8);
static_assert(offsetof(RangeParam, max) == 4);

struct OrderParam {
    bool isCoundDown = false;
    qel::ut::DynamicString replaceTagStr;
    int8_t usableStyle = SkillUsableStyle::COMMON;
    bool dependComLevel = false;
    RangeParam rangeParam[9];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(OrderParam) == 104);
static_assert(offsetof(OrderParam, replaceTagStr) == 8);
static_assert(offsetof(OrderParam, usableStyle) == 24);
static_assert(offsetof(OrderParam, dependComLevel) == 25);
static_assert(offsetof(OrderParam, rangeParam) == 28);

struct RewardParam {
    qel::ut::DynamicString replaceTagStr;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(RewardParam) == 16);

struct MissionParam {
    float occureRate = 0.3f;
    OrderParam order[7];
    RewardParam reward[3];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(MissionParam) == 784);
static_assert(offsetof(MissionParam, order) == 8);
static_assert(offsetof(MissionParam, reward) == 736);

struct AdventureCommonParam {
    AdventureComAdjustParam comAdjustParam;
    AdventureAbilityBattleParam abilityBattleParam[12];
    AdventureUnlockParam unlockParam[96];
    AdventureChapterParam chapterParam[10];
    MissionParam missionParam;
    float earnExpRateNoEntryChara = 0.5f;
    float areaIntroTime = 3.0f;
    float stageOpenEventAfterWaitTime = 2.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureCommonParam) == 21840);
static_assert(offsetof(AdventureCommonParam, abilityBattleParam) == 216);
static_assert(offsetof(AdventureCommonParam, unlockParam) == 8232);
static_assert(offsetof(AdventureCommonParam, chapterParam) == 9000);
static_assert(offsetof(AdventureCommonParam, missionParam) == 21040);
static_assert(offsetof(AdventureCommonParam, earnExpRateNoEntryChara) == 21824);
static_assert(offsetof(AdventureCommonParam, areaIntroTime) == 21828);
static_assert(offsetof(AdventureCommonParam, stageOpenEventAfterWaitTime) == 21832);

}  // namespace app::rfl
