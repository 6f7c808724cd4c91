#pragma once
#include <cstdint>

#include "src/game/klogumo/operate/falling_record.h"

namespace KloGumo::Operate {

// The hold slot of the mixed operation: once per piece the current piece is put aside, and
// either the held one comes back or, with the slot empty, the next piece is taken.
class HoldSlot {
public:
    enum class Outcome : uint8_t {
        kRefused,   // no hold this frame: the piece plays on
        kTakeNext,  // the piece went into the empty slot; the caller starts the next piece
        kSwapped,   // the held piece is now the current one; the caller sets it up
    };

    // A piece starts from the queue (not one set up by a hold): it may be held once.
    void OnPieceStart() { used_ = 0; }
    Outcome TryHold(FallingRecord* current, bool holdPressed, bool holdDisabled);
    [[nodiscard]] const FallingRecord& GetHeld() const { return held_; }
    [[nodiscard]] FallingRecord& GetHeld() { return held_; }
    [[nodiscard]] bool WasUsed() const { return used_ != 0; }

private:
    FallingRecord held_;
    uint8_t used_ = 0;
};

}  // namespace KloGumo::Operate
