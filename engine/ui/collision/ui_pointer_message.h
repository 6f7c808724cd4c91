#pragma once
#include <cstdint>

#include "engine/core/message/message.h"
#include "engine/ui/collision/ui_shape.h"

namespace rk::ui {

// A pointer event for the game object that owns a hit shape's collider. It is delivered
// later in the frame, so it carries the shape's identity by value: a receiver compares that
// with its own shape instead of reaching through a shape that may have gone meanwhile.
class UIPointerMessage final : public rk::fnd::Message {
public:
    static constexpr uint32_t kPressed = 0x600;   // the button went down over the hovered shape
    static constexpr uint32_t kTapped = 0x603;    // the hovered shape was tapped
    static constexpr uint32_t kEntered = 0x605;   // the shape became the hovered shape
    static constexpr uint32_t kLeft = 0x606;      // the hover left the shape, or input was locked

    UIPointerMessage(uint32_t id, const UIShape& shape)
        : Message(id), shape_(&shape), collider_(shape.GetCollider()), userValue_(shape.GetUserValue()),
          kindId_(shape.GetKindId()) {}

    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    // True when the message is about that shape (same collider and user value).
    [[nodiscard]] bool IsFor(const UIShape* shape) const {
        return shape != nullptr && shape->GetCollider() == collider_ && shape->GetUserValue() == userValue_;
    }
    // Only to compare with: the shape may be gone by the time the message arrives.
    [[nodiscard]] const UIShape* GetShapeAddress() const { return shape_; }
    [[nodiscard]] const GOCUICollider* GetCollider() const { return collider_; }
    [[nodiscard]] const void* GetUserValue() const { return userValue_; }
    [[nodiscard]] uint32_t GetKindId() const { return kindId_; }

private:
    const UIShape* shape_;
    const GOCUICollider* collider_;
    const void* userValue_;
    uint32_t kindId_;
};

}  // namespace rk::ui
