#pragma once

namespace app::adventure {

// Registers the story's books with the result dialogue, so that the dialogue of a story match
// rates the stage being played and keeps its progress entry, the session's result bytes and
// the automatic difficulty in the story's records.
void RegisterAdventureResultBooks();

}  // namespace app::adventure
