#pragma once
#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// The story records of the running program: the loaded stage parameters, the game state's
// story session and the primary user's progress entries (null without save data). The
// session's bytes are read in when the book opens and written back when it closes, so the
// look-ups never alias the game state's byte block.
class PrimaryAdventureBook {
public:
    PrimaryAdventureBook();
    ~PrimaryAdventureBook();
    PrimaryAdventureBook(const PrimaryAdventureBook&) = delete;
    PrimaryAdventureBook& operator=(const PrimaryAdventureBook&) = delete;

    [[nodiscard]] AdventureBook& Book() { return book_; }

private:
    AdventureSessionHead session_{};
    AdventureBook book_;
};

// Whether the story stage being played counts its match's time (the match scene asks).
[[nodiscard]] bool IsPrimaryStageTimed();

}  // namespace app::adventure
