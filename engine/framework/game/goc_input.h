#pragma once
#include <cstdint>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/input_manager.h"

namespace rk::game {

class GOComponentClass;

struct GOCInputSetup {
    uint32_t enabled = 1;
    uint32_t playerIndex = 0;
    uint32_t priority = 0;
    uint32_t actionSlotCount = 0;
    uint32_t axisSlotCount = 0;
    uint32_t vectorSlotCount = 0;
};

// Gives its game object an input receiver, registered with the input manager while the
// component is attached.
class GOCInput final : public GOComponent, public InputListener {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GOComponentClass* GetStaticClass();

    explicit GOCInput(qel::fnd::IAllocator* allocator);
    ~GOCInput() override;
    [[nodiscard]] const ClassNode* GetClass() const override;

    // Called by the code that makes the component, before it is attached.
    void Setup(const GOCInputSetup& setup);
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override;
    [[nodiscard]] InputReceiver* GetReceiver() const { return receiver_; }
    // Whether an action slot takes its action from the receivers after it (the default of a
    // bound slot) or only watches it, so that every receiver sees it; nothing while the
    // component has no receiver.
    void SetActionSlotFlag(int32_t slot, bool consumes);

private:
    void DropReceiver();

    uint8_t enabled_ = 0;
    uint8_t playerIndex_ = 0;
    uint8_t priority_ = 0;
    uint8_t actionSlotCount_ = 0;
    uint8_t axisSlotCount_ = 0;
    uint8_t vectorSlotCount_ = 0;
    InputReceiver* receiver_ = nullptr;
};

}  // namespace rk::game
