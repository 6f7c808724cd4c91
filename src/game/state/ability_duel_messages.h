#pragma once
#include <cstdint>

#include "engine/core/message/message.h"

namespace app::game {

// Asks the skill-battle display to play the animation of a used skill.
class MsgAbilityDuelPlayAbilityAnim final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8208;

    MsgAbilityDuelPlayAbilityAnim(uint32_t player, uint32_t skill, uint32_t flag)
        : Message(kId), player(player), skill(skill), flag(flag) {}

    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    uint32_t player;
    uint32_t skill;
    uint32_t flag;                  // 0 or 1, as the sender chooses
    uint32_t skillFirstByte = 255;  // the first byte of the skill's record, once the sender knows it
};

// Asks the skill-battle display for a skill's cut-in.
class MsgAbilityDuelPlayAbilityCutin final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8209;

    MsgAbilityDuelPlayAbilityCutin(uint32_t player, uint32_t value) : Message(kId), player(player), value(value) {}

    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    uint32_t player;
    uint32_t value;
};

}  // namespace app::game
