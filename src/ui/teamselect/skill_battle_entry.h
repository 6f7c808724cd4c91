#pragma once
#include <cstdint>

namespace app::ui::teamselect {

// The team-table entry the boss's team is built in.
inline constexpr uint32_t kBossTeamEntry = 4;
// Every member of a boss team stands at this level, and so does the team.
inline constexpr uint8_t kBossTeamLevel = 99;
inline constexpr uint32_t kLessonSkillBattleKinds = 3;
inline constexpr uint8_t kNoLessonSkill = 0xFF;

// Writes the current story stage's two teams into the team table's story records; the story
// layer registers it at start-up. Without it a story team is taken as the table holds it.
using AdventureStageTeamWriter = void (*)();
void SetAdventureStageTeamWriter(AdventureStageTeamWriter writer);
[[nodiscard]] AdventureStageTeamWriter GetAdventureStageTeamWriter();

// Makes entry p again from where it came from, before the next game of a run: its saved team
// converted anew (the saved-team index and the control type kept), or, for a story team (the
// adventure flag and no saved team), the stage's team written anew. A team that came from
// another machine stays as it is. The entry then goes into the setup of player 0 (single) or p.
void ApplySkillBattleEntryToTeam(uint32_t player, bool adventure, bool single);

// Builds the boss's team in entry 4 from the current boss record and hands it to the boss's
// setup (the special setup) with the boss's level. Nothing without a boss record.
void SetupBossBattleTeams();

// Builds the skill-battle lesson's team (kind 0..2) from its parameter block into the lesson
// record, and player 0's style from it. Nothing without the block.
void SetupLessonSkillBattleMatch(uint32_t lessonKind);
// The skill of member 0..2 in the lesson block the session's lesson level names; 255 without
// parameters or for another member.
[[nodiscard]] uint8_t GetLessonSkillBattleParamByte(uint32_t member);

// The match core's calls into the team table, registered with it at start-up.
void RegisterSkillBattleTeamHooks();

}  // namespace app::ui::teamselect
