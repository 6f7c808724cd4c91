#pragma once
#include <cstdint>

#include "engine/core/message/message.h"
#include "src/system/tunable_hash.h"

namespace app::game {

// Identifiers of the game-mode sequence, hashed like the named tunables.
constexpr uint32_t kSequenceNext = HashTunableName("next");
constexpr uint32_t kSequenceShutdown = HashTunableName("shutdown");
constexpr uint32_t kTinyFsmExtensionId = HashTunableName("GameModeTinyFsmExtension");
static_assert(kSequenceNext == 3377907u);
static_assert(kSequenceShutdown == 1978140246u);
static_assert(kTinyFsmExtensionId == 816565492u);

// Posted by a game mode when it has finished: the identifier of the next step, or 0.
class MsgAdvanceSequence final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8218;
    explicit MsgAdvanceSequence(uint32_t next) : Message(kId), nextId(next) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    uint32_t nextId;
};

// A request to shut the running mode down (the platform's quit request).
constexpr uint32_t kMsgRequestShutdownId = 8455;

}  // namespace app::game
