#pragma once
#include <cstdint>

#include "src/ui/gumo2pwindialogue/adventure_session.h"

namespace app::ui {

// The story's books of the stage being played, as the result dialogue of a story match keeps
// them. The story layer registers them at start-up; without them (or without a stage being
// played) a story dialogue keeps a session of its own, which rates nothing.
struct StoryResultBooks {
    // Reads the stage being played, its progress entry, the session's star and won bytes and
    // the automatic difficulty into the session; false (nothing read) when the story plays no
    // stage or there is no place to read it into.
    bool (*open)(adventure::AdventureSession* session) = nullptr;
    // Writes back what the dialogue changed: the progress entry, the star and won bytes and
    // the automatic difficulty value.
    void (*keep)(const adventure::AdventureSession& session) = nullptr;
    // Opens what the acknowledged result opened in a chapter (1 to 10; others do nothing).
    void (*unlockNextStages)(int32_t chapter) = nullptr;
};

// The registered books (null: none); the record must outlive every result dialogue.
void SetStoryResultBooks(const StoryResultBooks* books);
[[nodiscard]] const StoryResultBooks* GetStoryResultBooks();

}  // namespace app::ui
