#pragma once
#include <cstdint>

namespace Gumo::Main {

// The team set-up's operations the match sequence calls between the games of a skill-battle
// run: the boss's team built again, and a player's team made again from where it came from
// (player, adventure flag, single flag). The menus register them at start-up; without them the
// sequence keeps the teams it was given.
struct SkillBattleTeamHooks {
    void (*setupBossBattleTeams)() = nullptr;
    void (*applySkillBattleEntryToTeam)(uint32_t player, bool adventure, bool single) = nullptr;
};

// The registered hooks (null: none); the record must outlive every match.
void SetSkillBattleTeamHooks(const SkillBattleTeamHooks* hooks);
[[nodiscard]] const SkillBattleTeamHooks* GetSkillBattleTeamHooks();

}  // namespace Gumo::Main
