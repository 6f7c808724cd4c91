#pragma once
#include <cstdint>

namespace app::adventure {

// The record of the story stage being played, for the match rules: the stage of the session's
// loaded chapter that the session's stage code and type name, as the stage start left it
// (with the computer's adjusted levels); null when the session holds no such stage.
[[nodiscard]] const uint8_t* FindRulesStageRecord();

// Registers it as the game state's current story stage, so that a story match takes the
// stage's falling speeds, goal and limits.
void RegisterAdventureRulesStage();

}  // namespace app::adventure
