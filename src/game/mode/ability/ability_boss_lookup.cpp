#include "src/game/mode/ability/ability_boss_lookup.h"

#include <algorithm>

#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/game_config.h"

namespace app::ability {

namespace {

constexpr uint8_t kBossLookupDifficultyCount = 4;
constexpr int8_t kBossLookupStyleCount = 2;
constexpr int32_t kBossLookupResultCount = 15;
constexpr uint16_t kBossLookupHandicap = 2;
constexpr uint16_t kBossLookupComputerId = 1;
constexpr uint16_t kBossLookupKeptControl = 0xFF80;
constexpr uint16_t kBossLookupLevelShift = 2;
constexpr uint16_t kBossLookupLevelLowBits = 0x3;
constexpr uint16_t kBossLookupLevelMask = 0x3FFF;
constexpr int32_t kBossLookupStoryContext = 8;

}  // namespace

const app::rfl::AbilityBossParam* CurrentBossParams() {
    if (const app::rfl::AbilityBossParam* own = Gumo::ModeContext::Current().abilityBossParams) return own;
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    return config ? config->GetAbilityBossParam() : nullptr;
}

const app::rfl::BossData* GetBossParamById(const app::rfl::AbilityBossParam* params, int32_t id) {
    if (!params || id < 0 || id >= kBossIdCount) return nullptr;
    return &params->boss.bossData[id];
}

int32_t CurrentBossId(const GameState::MatchSettings& settings) {
    const auto played = static_cast<int32_t>(settings.gameIndex);
    const int32_t k = std::clamp(played, 0, kBossRunLength - 1);
    return settings.bossIds[k];
}

const app::rfl::BossData* GetBossParam(const app::rfl::AbilityBossParam* params,
                                       const GameState::MatchSettings& settings) {
    if (!params) return nullptr;
    const int32_t id = CurrentBossId(settings);
    if (id == kBossTestId) return &params->boss.bossTest;
    return GetBossParamById(params, id);
}

uint16_t GetBossComLevel(const app::rfl::AbilityBossParam* params, const app::rfl::BossData& boss) {
    const app::rfl::BossDifficultyParam* difficulty = GetBossDifficultyParam(params, boss.difficulty);
    if (!difficulty || boss.style < 0 || boss.style >= kBossLookupStyleCount) return 0;
    return difficulty->comLevel[boss.style];
}

const app::rfl::BossDifficultyParam* GetBossDifficultyParam(const app::rfl::AbilityBossParam* params,
                                                           uint8_t difficulty) {
    if (!params || difficulty >= kBossLookupDifficultyCount) return nullptr;
    return &params->difficultyParams[difficulty];
}

const app::rfl::AdventureAbilityBattleDropItem* GetDropItemParam(const app::rfl::AbilityBossParam* params,
                                                                int32_t resultId) {
    if (!params || resultId < 0 || resultId >= kBossLookupResultCount) return nullptr;
    return &params->resultParams[resultId];
}

const app::rfl::AdventureCommonParam* CurrentAdventureParams() {
    if (const app::rfl::AdventureCommonParam* own = Gumo::ModeContext::Current().adventureParams) return own;
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    return config ? config->GetAdventureCommonParam() : nullptr;
}

const app::rfl::AdventureAbilityBattleDropItem* FindStoryStageDropItem(const app::rfl::AdventureCommonParam* params,
                                                                      const StoryStageKey& stage) {
    if (!params || stage.chapterNo < 0 || stage.stageNo < 0) return nullptr;
    for (const app::rfl::AdventureAbilityBattleParam& battle : params->abilityBattleParam) {
        if (battle.chapterNo == stage.chapterNo && battle.stageNo == stage.stageNo && battle.stageType == stage.stageType) {
            return &battle.dropItemData;
        }
    }
    return nullptr;
}

const app::rfl::AdventureAbilityBattleDropItem* GetCurrentDropItem(const app::rfl::AbilityBossParam* params,
                                                                  const GameState::MatchSettings& settings,
                                                                  const app::rfl::AdventureCommonParam* story,
                                                                  const StoryStageKey& stage) {
    if (settings.playContext == kBossLookupStoryContext) return FindStoryStageDropItem(story, stage);
    const app::rfl::BossData* boss = GetBossParam(params, settings);
    return boss ? GetDropItemParam(params, boss->resultParamId) : nullptr;
}

const app::rfl::AdventureAbilityBattleDropItem* GetCurrentDropItem(const app::rfl::AbilityBossParam* params,
                                                                  const GameState::MatchSettings& settings) {
    const Gumo::ModeContext::StoryStage& stage = Gumo::ModeContext::Current().storyStage;
    return GetCurrentDropItem(params, settings, CurrentAdventureParams(),
                              StoryStageKey{stage.chapterNo, stage.stageNo, stage.stageType});
}

const app::rfl::BossBattleBaseParam& GetBossBattleBaseParam(const app::rfl::AbilityBossParam* params) {
    static const app::rfl::BossBattleBaseParam kBossLookupDefaultBase{};
    return params ? params->battleBaseParam : kBossLookupDefaultBase;
}

void SetupBossPlayer(const app::rfl::AbilityBossParam* params, const GameState::MatchSettings& settings,
                     GameState::PlayerSetup& bossSetup) {
    const app::rfl::BossData* boss = GetBossParam(params, settings);
    if (!boss) return;
    GameState::PlayerSetup setup = bossSetup;
    setup.characterId = static_cast<uint8_t>(boss->charaId);
    setup.control = static_cast<uint16_t>((setup.control & kBossLookupKeptControl) | kBossLookupHandicap |
                                          (kBossLookupComputerId << 3));
    const uint16_t level = GetBossComLevel(params, *boss);
    setup.gumoLevel = static_cast<uint16_t>((level << kBossLookupLevelShift) | (setup.gumoLevel & kBossLookupLevelLowBits));
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kBossLookupLevelMask) | (level & kBossLookupLevelMask));
    bossSetup = setup;
}

}  // namespace app::ability
