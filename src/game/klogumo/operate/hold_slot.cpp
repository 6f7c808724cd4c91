#include "src/game/klogumo/operate/hold_slot.h"

#include <utility>

namespace KloGumo::Operate {

HoldSlot::Outcome HoldSlot::TryHold(FallingRecord* current, bool holdPressed, bool holdDisabled) {
    if (!current || !holdPressed || holdDisabled || used_) return Outcome::kRefused;
    used_ = 1;
    if (held_.IsEmpty()) {
        held_ = *current;
        return Outcome::kTakeNext;
    }
    std::swap(held_, *current);
    return Outcome::kSwapped;
}

}  // namespace KloGumo::Operate
