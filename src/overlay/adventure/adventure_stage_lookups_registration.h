#pragma once

namespace app::adventure {

// Gives the match settings screen's story page the story's own look-ups of the stage being
// played (its numbers, record, clear-condition key and mode names).
void RegisterAdventureStageLookups();

}  // namespace app::adventure
