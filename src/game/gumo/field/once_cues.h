#pragma once
#include <cstdint>

namespace Gumo {

// Cues 9, 11, 12, 33, 47 and 48 play at most once per application frame, however many
// objects ask for them. True when the cue may play now (and marks it played); always true
// for the other cues.
bool ClaimOnceCue(uint32_t cue);
// Clears the once-per-frame marks; the game sequence calls it at the start of every frame.
void ResetOnceCues();

}  // namespace Gumo
