#pragma once

namespace app::adventure {

// Registers the story's scenes (the map and the dialogue) with the scene sequence, so that the
// menus' story entry opens them, and the story's automatic-difficulty question with the main
// menu, which asks it on a save's first story choice.
void RegisterAdventureScenes();

}  // namespace app::adventure
