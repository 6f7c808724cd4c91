#pragma once

#include <cstdint>
#include <span>

#include "src/game/state/save_blocks.h"
#include "src/game/state/team_data.h"

namespace app::rfl {
struct AdventureAbilityBattleDropItem;
struct LevelUpParam;
}  // namespace app::rfl

namespace Ability {

// What a battle's experience pass reads and writes: the battle's result record, the level-up
// table, the share of a character outside the team, the saved progress of every character,
// the team that played (player 0's) and the unlock test of a character.
struct BattleExperienceSources {
    const app::rfl::AdventureAbilityBattleDropItem* drop = nullptr;
    const app::rfl::LevelUpParam* levelUp = nullptr;
    float noEntryRate = 0.5f;
    std::span<CharacterSkillProgress> progress;
    const TeamData* team = nullptr;
    bool (*hasCharacter)(int32_t character) = nullptr;
};

// The battle being played: its drop record, the loaded parameters, the primary user's save,
// player 0's team and the unlock data.
[[nodiscard]] BattleExperienceSources CurrentBattleExperienceSources();

// Gives every character the player has its share of the battle's experience (the winner's or
// the loser's of the drop record) and stores the new totals and level bytes in the saved
// progress; adds to `levelledOutsideTeam` (when given) one for each character outside the
// team that levelled up. False, changing nothing, without a drop record or a level-up table.
bool AddBattleExperience(int32_t* levelledOutsideTeam, bool won, const BattleExperienceSources& sources);
// The same on the current battle and the primary user's save.
bool AddBattleExperience(int32_t* levelledOutsideTeam, bool won);

}  // namespace Ability
