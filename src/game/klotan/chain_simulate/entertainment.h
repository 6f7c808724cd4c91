#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Klotan {
class PlayfieldInterface;
namespace ChainSimulate {

// What the spin-slot finder reports: the four cells a T piece would take (cell index =
// row x width + column, rows from the bottom) and the lines it would clear.
struct SpinSlotResult {
    int32_t centre = 0;
    int32_t cells[3] = {0, 0, 0};
    uint8_t expectedLines = 0;
    uint8_t ready = 0;
};

// Finds a T-spin slot in a player's four-block stack from a small set of stack templates
// (each also mirrored); the match displays show the slot it finds.
class Entertainment : public TaskBase::WorkClass {
public:
    explicit Entertainment(Gumo::Player::GumoPlayerBase* owner);

    void Reset() { result_ = SpinSlotResult{}; }
    void Request();
    // One frame: when a search was requested, runs it on the owner's playfield.
    void Update();
    bool IsDone() const { return busy_ == 0; }
    const SpinSlotResult& GetResult() const { return result_; }

    // The search itself, on any playfield.
    static SpinSlotResult Search(const PlayfieldInterface& field);

private:
    Gumo::Player::GumoPlayerBase* owner_;
    SpinSlotResult result_;
    uint8_t busy_ = 0;
};

}  // namespace ChainSimulate
}  // namespace Klotan
