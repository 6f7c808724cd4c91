#pragma once

#include <cstdint>

#include "src/game/state/game_state.h"

namespace app::rfl {
struct AbilityBossParam;
struct AdventureAbilityBattleDropItem;
struct AdventureCommonParam;
struct BossBattleBaseParam;
struct BossData;
struct BossDifficultyParam;
}  // namespace app::rfl

namespace app::ability {

constexpr int32_t kBossTestId = -1;
constexpr int32_t kBossIdCount = 72;
constexpr int32_t kBossRunLength = 10;

// The boss parameters the match plays with: the match's own record, else the loaded file's;
// null when neither exists.
[[nodiscard]] const app::rfl::AbilityBossParam* CurrentBossParams();

// The record of a boss id 0..71; null for any other id or without parameters.
[[nodiscard]] const app::rfl::BossData* GetBossParamById(const app::rfl::AbilityBossParam* params, int32_t id);
// The boss id of the current battle of the run: the run's ten ids indexed by the number of
// battles already played (clamped to the run).
[[nodiscard]] int32_t CurrentBossId(const GameState::MatchSettings& settings);
// The boss of the current battle: id -1 the test boss, 0..71 their record, else null.
[[nodiscard]] const app::rfl::BossData* GetBossParam(const app::rfl::AbilityBossParam* params,
                                                     const GameState::MatchSettings& settings);
// The computer level of a boss by its difficulty and style; 0 when either is "none".
[[nodiscard]] uint16_t GetBossComLevel(const app::rfl::AbilityBossParam* params, const app::rfl::BossData& boss);
[[nodiscard]] const app::rfl::BossDifficultyParam* GetBossDifficultyParam(const app::rfl::AbilityBossParam* params,
                                                                         uint8_t difficulty);
[[nodiscard]] const app::rfl::AdventureAbilityBattleDropItem* GetDropItemParam(
    const app::rfl::AbilityBossParam* params, int32_t resultId);
// A story stage of the skill battle: its chapter, number and type as the story parameters
// list them.
struct StoryStageKey {
    int32_t chapterNo = -1;
    int32_t stageNo = -1;
    int32_t stageType = -1;
};
// The story parameters the match plays with: the match's own, else the loaded file's.
[[nodiscard]] const app::rfl::AdventureCommonParam* CurrentAdventureParams();
// The drop record of a story skill battle stage; null when no stage of the list matches.
[[nodiscard]] const app::rfl::AdventureAbilityBattleDropItem* FindStoryStageDropItem(
    const app::rfl::AdventureCommonParam* params, const StoryStageKey& stage);
// The result record of the battle being played: in story play the current stage's, otherwise
// the current boss's; null when there is none.
[[nodiscard]] const app::rfl::AdventureAbilityBattleDropItem* GetCurrentDropItem(
    const app::rfl::AbilityBossParam* params, const GameState::MatchSettings& settings,
    const app::rfl::AdventureCommonParam* story, const StoryStageKey& stage);
// The same with the match's story parameters and stage.
[[nodiscard]] const app::rfl::AdventureAbilityBattleDropItem* GetCurrentDropItem(
    const app::rfl::AbilityBossParam* params, const GameState::MatchSettings& settings);
// The boss battle's base values (the record's defaults without parameters).
[[nodiscard]] const app::rfl::BossBattleBaseParam& GetBossBattleBaseParam(const app::rfl::AbilityBossParam* params);
[[nodiscard]] constexpr bool IsBossSkillKind(uint32_t kind) { return kind <= 3; }

// Writes the current boss into the boss seat's setup: its character, handicap 2, computer
// id 1 and the boss's computer level. Does nothing when there is no boss record.
void SetupBossPlayer(const app::rfl::AbilityBossParam* params, const GameState::MatchSettings& settings,
                     GameState::PlayerSetup& bossSetup);

}  // namespace app::ability
