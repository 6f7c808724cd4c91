#pragma once
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Player {

// The blob player: the base with the controller feedback of its seat.
class GumoPlayer : public GumoPlayerBase {
public:
    using GumoPlayerBase::GumoPlayerBase;
    void RequestPadFeedback(uint16_t code) override;
    void RequestPadFeedbackEx(uint32_t channel, uint16_t code, uint8_t flag) override;

private:
    bool FeedbackAllowed() const;
};

}  // namespace Gumo::Player
