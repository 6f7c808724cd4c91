#pragma once
#include <cstdint>

#include "engine/core/message/message.h"

namespace app::fnd {

// The base of the application's own messages: only the identifier; each kind adds its
// payload (and its Clone, so that a posted copy keeps the payload).
class AppMessage : public rk::fnd::Message {
public:
    explicit AppMessage(uint32_t id) : rk::fnd::Message(id) {}
};

}  // namespace app::fnd
