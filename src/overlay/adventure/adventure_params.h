#pragma once

namespace app::rfl {
struct AdventureCommonParam;
struct AdventureManzaiParam;
struct AdventureMapParam;
}  // namespace app::rfl

namespace app::adventure {

// The story's parameter records: the game configuration's when it holds them, else the loaded
// parameter files of those names; null when neither has a record that passes its check.
[[nodiscard]] const app::rfl::AdventureCommonParam* FindAdventureCommonParam();
[[nodiscard]] const app::rfl::AdventureManzaiParam* FindAdventureManzaiParam();
[[nodiscard]] const app::rfl::AdventureMapParam* FindAdventureMapParam();

// Writes the primary user's main save record (the story's progress, its flags and the map's
// last place are part of it), committed; false when the save could not be written.
bool WritePrimaryMainRecord();

}  // namespace app::adventure
