#pragma once
#include <cstdint>

#include "engine/core/message/message.h"

namespace rk::game {

// Asks a game object to kill itself; the object sets `done` when it did. Messages with this
// id must be of this class.
class MsgKill final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 256;

    MsgKill() : Message(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    uint8_t done = 0;
};

// Carries a payload to every component of the receiving object that asked for message
// events, whatever their message masks. Messages with this id must be of this class.
class MsgComponentEvent final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 768;

    explicit MsgComponentEvent(void* payload = nullptr) : Message(kId), payload(payload) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    void* payload;
};

}  // namespace rk::game
