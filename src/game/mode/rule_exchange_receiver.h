#pragma once
#include <cstdint>

#include "src/game/match/netplay/net_play_receivers.h"

namespace Gumo::GameMode {

class Base;

// The running mode's side of the online rule exchange before the first game: the host fills
// the start record with its mode's settings, and every guest takes the host's settings in
// place of its own. A mode whose settings travel attaches one to the match's relay for as
// long as it lives.
class RuleExchangeReceiver : public NetPlayModeReceiver {
public:
    explicit RuleExchangeReceiver(Base* mode) : mode_(mode) {}

    bool FillStartRecord(uint8_t record[kRecordSize]) override;
    void ApplyStartRecord(const uint8_t record[kRecordSize]) override;

    // Becomes (or stops being) the current relay's receiver; nothing without a relay.
    void AttachToRelay();
    void DetachFromRelay();

private:
    Base* mode_;
};

}  // namespace Gumo::GameMode
