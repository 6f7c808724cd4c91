#pragma once
#include <cstdint>

#include "engine/core/message/message.h"
#include "src/system/app_message.h"
#include "src/ui/adventure/adventure_field_messages.h"

namespace app::adventure {

// A story dialogue scene has ended (played out, skipped, or there was nothing to play).
class MsgAdventureManzaiManzaiFinished final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8236;
    MsgAdventureManzaiManzaiFinished() : AppMessage(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

// The story map is done: a stage was chosen, or the player left the story.
class MsgAdventureMapFinishMapMode final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8227;
    explicit MsgAdventureMapFinishMapMode(bool cancelledByPlayer) : AppMessage(kId), cancelled(cancelledByPlayer) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    bool cancelled;
};

// The layer of the story's mode objects, which these messages are sent to.
inline constexpr int32_t kAdventureModeLayer = 6;
// The step phase the story's objects update in, the menus' first one.
inline constexpr uint8_t kAdventureUpdatePhase = 0x1;

}  // namespace app::adventure
