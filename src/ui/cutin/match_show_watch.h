#pragma once
#include <cstdint>

namespace Gumo::P2P {

// What a cut-in request reads of the running match before it shows anything.
struct ShowFacts {
    bool cutInsAllowed = true;   // the manager's cut-in switch
    bool replaySeeking = false;  // a viewed replay seeks ahead to a frame
    uint32_t framesToJump = 0;   // the seek target minus the manager's play frames, wrapping
};

class ShowWatch {
public:
    virtual ~ShowWatch() = default;
    [[nodiscard]] virtual ShowFacts Read() const = 0;
};

// The current blob manager's and replay player's answers. It only reads.
class MatchShowWatch final : public ShowWatch {
public:
    [[nodiscard]] ShowFacts Read() const override;
};

}  // namespace Gumo::P2P
