#include "src/game/match/main/skill_battle_team_hooks.h"

namespace Gumo::Main {
namespace {
const SkillBattleTeamHooks* g_skillBattleTeamHooks = nullptr;
}  // namespace

void SetSkillBattleTeamHooks(const SkillBattleTeamHooks* hooks) { g_skillBattleTeamHooks = hooks; }

const SkillBattleTeamHooks* GetSkillBattleTeamHooks() { return g_skillBattleTeamHooks; }

}  // namespace Gumo::Main
