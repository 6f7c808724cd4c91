#pragma once

namespace app::adventure {

// Registers the story's scenes (the map and the dialogue) with the scene sequence, so that the
// menus' story entry opens them, the story's automatic-difficulty question with the main
// menu, which asks it on a save's first story choice, and the one-point tutorial with the
// match settings screen, which shows it the first time a rule is met in the story, and the
// story's books with the result dialogue of a story match, and the stages' dialogues with the
// gallery's story page.
void RegisterAdventureScenes();

}  // namespace app::adventure
