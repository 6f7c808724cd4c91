#pragma once
#include <cstdint>

namespace Gumo::Input {

// The player's input object: its per-frame update and the seat's controller feedback.
class IInput {
public:
    virtual ~IInput() = default;
    virtual void Update() = 0;
    virtual void SetFeedback(uint16_t /*code*/) {}
    virtual void SetFeedbackChannel(uint32_t /*channel*/, uint16_t /*code*/, uint8_t /*flag*/) {}
    virtual bool HasBufferedInput() const { return false; }
};

}  // namespace Gumo::Input
