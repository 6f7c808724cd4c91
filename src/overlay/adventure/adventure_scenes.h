#pragma once

namespace app::adventure {

// Registers the story's scenes (the map and the dialogue) with the scene sequence, so that the
// menus' story entry opens them.
void RegisterAdventureScenes();

}  // namespace app::adventure
