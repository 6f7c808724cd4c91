#pragma once

#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// Builds the two teams of the current story stage's skill battle from its row of the story
// parameters (the player's members at their saved levels with the skills their levels give,
// the computer's as the row gives them) and stores them into the team table's story records.
// Nothing without such a row: the records stay as they were.
void SetupSkillBattleTeams(AdventureBook& book);
// The same for the running program's story, as the team set-up asks before a story team plays
// again.
void SaveStageResult();
// Lets the team set-up ask for SaveStageResult.
void RegisterAdventureStageTeams();

}  // namespace app::adventure
