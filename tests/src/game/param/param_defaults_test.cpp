#include <gtest/gtest.h>

#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/dev_config_parameters.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/gumo2_klotan_param.h"
#include "src/game/param/input_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/param/key_bind_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/param/staff_roll_param.h"
#include "src/game/param/tokoton_param.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "tests/src/game/param/param_test_support.h"

namespace app::rfl {
namespace {

using test::CountingAllocator;
using test::MadeRecord;

class ParamDefaultsTest : public ::testing::Test {
protected:
    CountingAllocator allocator;
};

TEST_F(ParamDefaultsTest, SkillRecords) {
    MadeRecord<AbilityParam> param(&allocator);
    const BaseSkillData& skill = param->baseSkill.klo_c_ordar_20[2];
    EXPECT_EQ(skill.element, enBaseSkillType::BS_NONE);
    EXPECT_EQ(skill.value1, 0);
    EXPECT_EQ(skill.value2, 0);
    EXPECT_EQ(skill.costMp, 10);
    EXPECT_EQ(skill.coolTime, 3.0f);
    EXPECT_EQ(param->baseSkill_1_3_0.unknown.costMp, 10);

    const SkillTypeData& chara = param->charaAbility.chr39;
    for (int8_t s : chara.spSkill.skill) EXPECT_EQ(s, -1);
    EXPECT_EQ(chara.spSkill.voiceType[0], GUMO_VOICE::VOICE_SKILL_1);
    EXPECT_EQ(chara.spSkill.voiceType[1], GUMO_VOICE::VOICE_SKILL_2);
    EXPECT_EQ(chara.spSkill.voiceType[2], GUMO_VOICE::VOICE_SKILL_3);
    EXPECT_EQ(chara.autoSkill.skill, enAutoSkillType::AUTO_SKILL_HP_UP);
    for (int32_t up : chara.autoSkill.paramUpValue) EXPECT_EQ(up, 0);

    const SkillParamOne& one = param->skillParamOne[37];
    EXPECT_EQ(one.usableStyles, SkillUsableStyle::GUMO);
    EXPECT_EQ(one.comThinkParam.checkTiming, CheckTimingUseSkill::ON_GROUND);
    EXPECT_EQ(one.comThinkParam.comLevelParam[9].values[5].checkRate, 0.0f);
    EXPECT_FALSE(one.disableLastOneDelte);
}

TEST_F(ParamDefaultsTest, StatusAndBattleBaseRecords) {
    MadeRecord<AbilityParam> param(&allocator);
    EXPECT_EQ(param->charaStatus.chr17.rec.minValue, 1);
    EXPECT_EQ(param->charaStatus.unknown.hp.maxValue, 999);
    EXPECT_EQ(param->levelUpTable.experiencePoint[99], 0u);

    const BattleBaseParam& base = param->btlBaseParam;
    EXPECT_EQ(base.autoHealIntervalTime, 1.0f);
    EXPECT_EQ(base.autoHealHpValue01, 600.0f);
    EXPECT_EQ(base.autoHealHpValue02, 300.0f);
    EXPECT_EQ(base.autoHealMpValue, 1);
    EXPECT_EQ(base.autoHealMpValue01, 3000.0f);
    EXPECT_EQ(base.autoHealMpValue02, 600.0f);
    EXPECT_EQ(base.damageAdjustRateFromGumo, 1.0f);
    EXPECT_EQ(base.damageAdjustRateFromKlotan, 1.25f);
    EXPECT_EQ(base.handiParams[4].deathPenaltyHpReductionRate, 0.25f);
    EXPECT_EQ(base.handiParams[4].autoHealMpSpeedRate, 1.0f);
    EXPECT_EQ(base.handiParams[4].prohibitedUseSkillSec, 0.0f);
    EXPECT_TRUE(base.allClearBonusTable.IsEmpty());
    EXPECT_TRUE(base.eraseCountBonusTable.IsEmpty());
    EXPECT_EQ(base.allClearBonusTable.GetAllocator(), &allocator);
    EXPECT_EQ(base.klotanAttackLineParam.tSpinSingle, 2);
    EXPECT_EQ(base.klotanAttackLineParam.tSpinDouble, 3);
    EXPECT_EQ(base.klotanAttackLineParam.tSpinTriple, 4);
    EXPECT_EQ(base.klotanAttackLineParam.klotan, 4);
    EXPECT_EQ(base.marginTimeParam.ojamaRateGumo_1_3_0.ojamaRates[26], 0);
    EXPECT_EQ(base.orderLineComThinkMax, 15);
    for (float rate : base.deathPenaltyHpCorrectionTable.table) EXPECT_EQ(rate, 0.0f);
    EXPECT_EQ(base.deathPenaltyHpCorrectionTable.maxRate, 0.5f);
    EXPECT_EQ(base.deathPenaltyHpCorrectionTable_1_3_0.maxRate, 0.5f);
}

TEST_F(ParamDefaultsTest, BossRecords) {
    MadeRecord<AbilityBossParam> param(&allocator);
    const BossBattleBaseParam& base = param->battleBaseParam;
    const float timers[5] = {30.0f, 60.0f, 90.0f, 120.0f, 150.0f};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(base.revivalTimers[i], timers[i]);
    EXPECT_EQ(base.revivalHpRate, 0.5f);
    EXPECT_EQ(base.revivalMpRate, 0.5f);
    EXPECT_EQ(base.revivalVoiceType, GUMO_VOICE::VOICE_PT_REBORN);
    EXPECT_EQ(base.skillHealOtherPlayerReductionRate, 0.333333f);
    EXPECT_EQ(base.playerHpHealCoefficient, 2.5f);
    EXPECT_EQ(base.playerMpHealCoefficient, 3.5f);
    EXPECT_EQ(base.waitSecForWinDialogue, 4.0f);

    const BossData& boss = param->boss.bossData[71];
    EXPECT_EQ(boss.charaId, CharacterID::CHAR_ID_NONE);
    EXPECT_EQ(boss.style, TeamSkillStyle::GUMO);
    EXPECT_EQ(boss.difficulty, BossDifficulty::Normal);
    EXPECT_EQ(boss.comLevel, 1);
    EXPECT_EQ(boss.hp, 0);
    EXPECT_EQ(boss.strongAttack.rate, 0.0f);
    EXPECT_EQ(boss.skill.bossSkills[3].voiceType, GUMO_VOICE::VOICE_SKILL_1);
    EXPECT_EQ(boss.skill.baseSkills[2].voiceType, GUMO_VOICE::VOICE_SKILL_1);
    EXPECT_EQ(boss.skill.baseSkills[2].skillType, enBaseSkillType::BS_NONE);

    const BossDifficultyParam& difficulty = param->difficultyParams[3];
    EXPECT_EQ(difficulty.needLevel, 1);
    EXPECT_EQ(difficulty.gameCount, 1);
    EXPECT_EQ(difficulty.comLevel[0], 0);
    EXPECT_EQ(difficulty.comLevel[1], 0);
    EXPECT_EQ(difficulty.hpLossCorrentValueChocked, 1.0f);
    for (const BossConsecutiveBattleParamOne& battle : difficulty.consecutiveBattleParam) {
        for (int32_t id : battle.resultParamId) EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(param->chanceTime.data.survival1.condition, ConditionType::INVALID);
}

TEST_F(ParamDefaultsTest, ItemCardRecords) {
    MadeRecord<ItemCardParam> param(&allocator);
    const ItemCardPersonalBaseParam* categories[5] = {param->baseParam.hp, param->baseParam.mp,
                                                      param->baseParam.atk, param->baseParam.def,
                                                      param->baseParam.rec};
    const uint8_t level1[16] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    const uint8_t level2[16] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const uint8_t level3[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (int c = 0; c < 5; ++c) {
        for (int level = 0; level < 16; ++level) {
            const ItemCardPersonalBaseParam& card = categories[c][level];
            EXPECT_EQ(card.uniqueId, 100 * (c + 1) + level);
            EXPECT_EQ(card.categoryType, c + 1);
            EXPECT_EQ(card.level, level);
            EXPECT_EQ(card.skillCountLv01, level1[level]);
            EXPECT_EQ(card.skillCountLv02, level2[level]);
            EXPECT_EQ(card.skillCountLv03, level3[level]);
            EXPECT_EQ(card.baseParam.minValue, 1);
            EXPECT_EQ(card.baseParam.maxValue, 999);
            EXPECT_EQ(card.iconTypeNo, 1);
        }
    }
    EXPECT_EQ(param->skillParam.atkUpAllClear[15].baseParam.minValue, 0.0f);
    EXPECT_EQ(param->skillParam.hpUp[0].baseParam.maxValue, 10.0f);
    for (const ItemCardLotteryGroupParam& group : param->lotteryGroupParams) {
        EXPECT_TRUE(group.cardSkillTypeParam.IsEmpty());
    }
    for (const ItemCardContentDataParam& content : param->contentDataParam) {
        EXPECT_FALSE(content.isValid);
        EXPECT_EQ(content.categoryType, CategoryType::HP);
        EXPECT_EQ(content.skillParam[6].skillType, enItemCardBaseSkillType::ITEM_BS_NONE);
    }

    MadeRecord<ContentItemParam> content(&allocator);
    const ReleaseItemCardParam& release = content->releaseItemCard[15];
    EXPECT_FALSE(release.isValid);
    EXPECT_EQ(release.contentID, ContentID::BONUS_DLC_JP);
    for (int8_t number : release.contentCardIDList) EXPECT_EQ(number, -1);
}

TEST_F(ParamDefaultsTest, StoryMapAndDialogueRecords) {
    MadeRecord<AdventureMapParam> map(&allocator);
    const StageLinkParam& link = map->allStageData.linkParam[99];
    EXPECT_EQ(link.areaType, AreaType::TYPE_INVALID);
    EXPECT_EQ(link.spotIndex, -1);
    for (int32_t index : link.linkStageIndex) EXPECT_EQ(index, -1);
    for (int32_t index : link.linkJointIndex) EXPECT_EQ(index, -1);
    EXPECT_EQ(link.bgType, BG_SET::BG_01);
    EXPECT_EQ(link.cameraTargetRatio, 0.5f);
    for (int32_t index : link.openParamIndex) EXPECT_EQ(index, -1);
    const StageJointParam& joint = map->allStageData.jointParam[4];
    EXPECT_EQ(joint.areaType, AreaType::TYPE_INVALID);
    EXPECT_EQ(joint.bgType, BG_SET::BG_01);
    EXPECT_EQ(joint.openParamIndex, -1);
    EXPECT_EQ(joint.passLinkStageDirectionFromOtherArea, -1);
    EXPECT_TRUE(joint.castName.IsEmpty());
    EXPECT_EQ(joint.castName.GetAllocator(), &allocator);
    EXPECT_EQ(map->allStageData.spotParam[19].offset.x, 0.0f);
    const AreaChangeStageParam& change = map->allStageData.areaChangeStageParam[14];
    EXPECT_EQ(change.moveIndex[1], -1);
    EXPECT_EQ(change.inputDirectionType[1], InputDirectionType::INPUT_DIRECTION_TYPE_UP);

    MadeRecord<AdventureManzaiParam> manzai(&allocator);
    EXPECT_EQ(manzai->textFeedSpeed, 10.0f);
    const AdventureManzaiDemoData& scene = manzai->manzaiDemoData[93];
    EXPECT_EQ(scene.manzaiId, MANZAI_ID::MANZAI_ID_STAGE);
    EXPECT_EQ(scene.capterNo, 0);
    EXPECT_EQ(scene.stageType, STAGE_TYPE::NORMAL);
    EXPECT_EQ(scene.hasPartType, MANZAI_HAS_PART_TYPE::MANZAI_HAS_PART_TYPE_BOTH);
}

TEST_F(ParamDefaultsTest, StoryRuleRecords) {
    MadeRecord<AdventureCommonParam> param(&allocator);
    const AdventureComAdjustParam& adjust = param->comAdjustParam;
    const int8_t adding[16] = {5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const int8_t subtracting[11] = {-5, -4, -3, -3, -2, -2, -1, -1, 0, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(adjust.addAdjustLevelTable[i], adding[i]);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(adjust.subAdjustLevelTable[i], subtracting[i]);
    EXPECT_EQ(adjust.adjustValueLimit, 100.0f);
    EXPECT_EQ(adjust.addAdjusValueRatio, 3.0f);
    EXPECT_EQ(adjust.addAdjusValueRankMax, 0.5f);
    EXPECT_EQ(adjust.subAdjustValueRankMin, 0.5f);
    EXPECT_EQ(adjust.addAdjustValueRatioMax, 300.0f);
    EXPECT_EQ(adjust.speedCoefficientGumo, 3.5f);
    EXPECT_EQ(adjust.speedCoefficientKlotan, 1.0f);

    const AdventureStageParam& stage = param->chapterParam[9].stageParam[14];
    EXPECT_EQ(stage.ruleType, StageRuleType::STAGE_RULE_TYPE_MAX);
    EXPECT_EQ(stage.symbolType, StageSymbolType::STAGE_SYMBOL_TYPE_MAX);
    EXPECT_EQ(stage.stageBgType, StageBgType::STAGE_BG_TYPE_MAX);
    EXPECT_EQ(stage.ingameChangeBgType[1], StageInGameBgType::STAGE_INGAME_BG_TYPE_MAX);
    EXPECT_EQ(stage.bossBgmType[1], StageBgmType::STAGE_BGM_TYPE_MAX);
    EXPECT_EQ(stage.playerBattleMode, StageBattleMode::STAGE_BATTLE_MODE_MAX);
    EXPECT_EQ(stage.comBattleMode, StageBattleMode::STAGE_BATTLE_MODE_MAX);
    EXPECT_EQ(stage.timeType, StageTimeType::STAGE_TIME_TYPE_MAX);
    EXPECT_EQ(stage.rankType, StageRankType::STAGE_RANK_TYPE_MAX);
    EXPECT_EQ(stage.playerCharaId, CharacterID::CHAR_ID_NONE);
    EXPECT_EQ(stage.comCharaId, CharacterID::CHAR_ID_NONE);

    const AdventureAbilityBattleParam& battle = param->abilityBattleParam[11];
    EXPECT_EQ(battle.chapterNo, -1);
    EXPECT_EQ(battle.stageNo, -1);
    EXPECT_EQ(battle.teamData[1].charaId[2], CharacterID::CHAR_ID_NONE);
    EXPECT_EQ(battle.teamData[1].charaAbility[2].skillType, enBaseSkillType::BS_NONE);
    EXPECT_EQ(battle.teamData[1].itemCard[3].category, CategoryType::NONE);
    EXPECT_EQ(param->missionParam.occureRate, 0.3f);
    EXPECT_EQ(param->missionParam.order[6].usableStyle, SkillUsableStyle::COMMON);
    EXPECT_TRUE(param->missionParam.reward[2].replaceTagStr.IsEmpty());
    EXPECT_EQ(param->earnExpRateNoEntryChara, 0.5f);
    EXPECT_EQ(param->areaIntroTime, 3.0f);
    EXPECT_EQ(param->stageOpenEventAfterWaitTime, 2.0f);
}

TEST_F(ParamDefaultsTest, LessonEndlessKeyAndInputRecords) {
    MadeRecord<LessonSkillBattleParam> lesson(&allocator);
    const LessonSkillBattleTeamParam& team = lesson->lesson03;
    EXPECT_TRUE(team.gumoStlye);
    EXPECT_EQ(team.chara03.charaID, CharacterID::CHAR_ID_NONE);
    EXPECT_EQ(team.chara03.level, 1);
    EXPECT_EQ(team.chara03.element, enBaseSkillType::BS_NONE);
    EXPECT_EQ(team.itemCard04.itemCardID, 0);
    EXPECT_EQ(team.itemCard04.skill07.element, enItemCardBaseSkillType::ITEM_BS_NONE);
    EXPECT_EQ(team.stats.hp, 999);
    EXPECT_EQ(team.stats.rec, 999);

    MadeRecord<TokotonParam> endless(&allocator);
    EXPECT_EQ(endless->common.dummy, 0.3f);
    EXPECT_EQ(endless->hud.dangerInRemainingTime, 10.0f);
    EXPECT_EQ(endless->hud.timerShakeInterval, 10.0f);

    MadeRecord<GameConfigKeyBindParam> keys(&allocator);
    const KeyDirection& direction = keys->configKeyBindParam[8].keyBindParam[9].keyDirection[1];
    EXPECT_EQ(direction.key, InputKeyType::KEY_NONE);
    EXPECT_EQ(direction.direction, enmDirectionInputType::D_INPUT_NONE);

    MadeRecord<InputParam> input(&allocator);
    EXPECT_EQ(input->optionAdimitMouseMoveThreshould, 20);
    EXPECT_EQ(input->optionMouseParam.moveThreshould, 20);
    EXPECT_EQ(input->optionMouseParam.holdThreshould, 25);
    EXPECT_EQ(input->optionMouseParam.wheelThreshould, 10);
    EXPECT_TRUE(input->keyParams[21].keyNames[8].IsEmpty());
    EXPECT_TRUE(input->numericKeyPadFormats[8].IsEmpty());

    MadeRecord<DisconnectedDeviceNoticeParam> notice(&allocator);
    EXPECT_EQ(notice->numReps, 2);
}

TEST_F(ParamDefaultsTest, DisplayAndOtherRecords) {
    MadeRecord<UIAbilityDuelParam> duel(&allocator);
    EXPECT_EQ(duel->gaugeSpeed, 0.25f);
    EXPECT_EQ(duel->gaugeChangeStartFrame, 30);
    EXPECT_EQ(duel->missionOrderDispSec, 1.0f);
    EXPECT_TRUE(duel->damageSeName.IsEmpty());
    EXPECT_TRUE(duel->damageHitSeName.IsEmpty());
    EXPECT_TRUE(duel->alertParams[2].seName.IsEmpty());
    EXPECT_EQ(duel->skillNameDrawPosParams[37].posType, SkillNameDrawPosType::NONE);
    EXPECT_EQ(duel->bossSkillNameDrawPosParams[3].labelType, SkillNameDrawTextLabelType::EFFECT);

    MadeRecord<Gumo2KlotanParam> garbage(&allocator);
    EXPECT_EQ(garbage->attackDelayFrameKlo2Gumo, 1.0f);
    EXPECT_EQ(garbage->sameTimeEraseCountBonusTable[19].ojamaCount, 0u);

    MadeRecord<DevConfigParameters> dev(&allocator);
    EXPECT_TRUE(dev->gismoEnabled);
    EXPECT_FALSE(dev->reportEnabled);
    EXPECT_EQ(dev->replayMode, ReplayMode::REPLAY_MODE_OFF);

    MadeRecord<StaffRollParam> staff(&allocator);
    EXPECT_EQ(staff->bgm_total_seconds, 0.0f);
    EXPECT_EQ(staff->last_fade_out_frame, 0);
    EXPECT_EQ(staff->staff_name_disp_end_offset_frame, 0);
    EXPECT_TRUE(staff->staffs.IsEmpty());
    EXPECT_TRUE(staff->background_images.IsEmpty());
    EXPECT_TRUE(staff->left_character_names.IsEmpty());
    EXPECT_EQ(staff->right_character_names.GetAllocator(), &allocator);
}

}  // namespace
}  // namespace app::rfl
