#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_object_handle.h"

namespace rk::ui {

// A button animator's listener: every sequence the animator starts reaches the button's game
// object at once as a UIButtonSequenceMessage carrying this messenger, so that the button's
// element (and anything else on the object) reacts before the first frame of it plays. The
// object is held by handle: once it is gone nothing is sent.
class ButtonSequenceMessenger final : public rk::fnd::ReferencedObject {
public:
    static constexpr uint32_t kNoValue = 0xFFFFFFFFu;

    ButtonSequenceMessenger(qel::fnd::IAllocator* allocator, rk::game::GameObjectHandle object)
        : ReferencedObject(allocator), object_(object) {}

    void OnSequence(uint32_t sequence);

    // The sequence being delivered; kNoValue outside a delivery.
    [[nodiscard]] uint32_t GetLastValue() const { return lastValue_; }
    [[nodiscard]] rk::game::GameObjectHandle GetObject() const { return object_; }

private:
    rk::game::GameObjectHandle object_;
    uint32_t lastValue_ = kNoValue;
};

}  // namespace rk::ui
