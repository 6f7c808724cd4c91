#pragma once

namespace app {

// Registers everything a drawn match of the program is made of beyond the rules: the computer
// brains, the pause and result menu, the result dialogue, the four-block and the mixed
// displays, and the character-select scene that leads to a match. Every path that starts a
// match (the computer match, the screen tour) calls it first.
void RegisterMatchParts();

}  // namespace app
