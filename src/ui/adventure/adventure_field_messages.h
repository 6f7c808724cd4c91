#pragma once
#include <cstdint>

#include "engine/core/message/message.h"
#include "src/system/app_message.h"

namespace app::adventure {

// The layer of the story's screens and of the map object that drives them: what the field
// asks or reports is sent there.
inline constexpr int32_t kAdventureScreenLayer = 3;

// Asks the story map whether a jump to the newest stage would move the cursor; the map
// sets the answer and changes nothing.
class MsgIsEnableLatestStageSkip final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8229;
    MsgIsEnableLatestStageSkip() : AppMessage(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    bool enabled = false;
};

// A button of the field's help guide was clicked: 0 the stage list, 1 the newest stage,
// 2 back, 3 decide.
class MsgInputHelpTouch final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8230;
    static constexpr uint32_t kButtonShortcut = 0;
    static constexpr uint32_t kButtonLatestStage = 1;
    static constexpr uint32_t kButtonBack = 2;
    static constexpr uint32_t kButtonDecide = 3;
    explicit MsgInputHelpTouch(uint32_t clicked) : AppMessage(kId), button(clicked) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    uint32_t button;
};

// Another open point of the field (or a joint) was clicked: the map moves the cursor there.
class MsgTouchMoveRequest final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8231;
    MsgTouchMoveRequest(bool toJoint, int32_t target) : AppMessage(kId), isJoint(toJoint), index(target) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    bool isJoint;
    int32_t index;  // the point (or joint) the click hit
};

// The point under the cursor was clicked: the map plays its stage.
class MsgTouchDecideStage final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = 8232;
    MsgTouchDecideStage() : AppMessage(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

}  // namespace app::adventure
