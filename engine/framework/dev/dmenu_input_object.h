#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::game {

class InputManager;
class InputReceiver;

// The debug menu's input: binds the menu's actions on a receiver of player 0 and turns
// their states into one bit word per update.
class DmenuInputObject final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kActionCount = 7;
    // Action slots, in binding order.
    enum Action : uint32_t { kDecide, kCancel, kFastStep, kCursorUp, kCursorDown, kCursorLeft, kCursorRight };
    // Bits of GetInputBits.
    static constexpr uint32_t kBitDecide = 1u << 0;
    static constexpr uint32_t kBitCancel = 1u << 1;
    static constexpr uint32_t kBitUp = 1u << 2;
    static constexpr uint32_t kBitDown = 1u << 3;
    static constexpr uint32_t kBitLeft = 1u << 4;
    static constexpr uint32_t kBitRight = 1u << 5;
    static constexpr uint32_t kBitIncrease = 1u << 6;
    static constexpr uint32_t kBitIncreaseFast = 1u << 7;
    static constexpr uint32_t kBitDecrease = 1u << 8;
    static constexpr uint32_t kBitDecreaseFast = 1u << 9;

    // Makes the receiver "DmenuControl" (disabled), registers it with `manager` and binds
    // the actions. Without memory for the receiver the object stays inert.
    DmenuInputObject(qel::fnd::IAllocator* allocator, InputManager* manager);
    ~DmenuInputObject() override;

    void SetEnabled(bool enabled);
    // Reads the receiver's action values into the bit word.
    void Update();
    [[nodiscard]] uint32_t GetInputBits() const { return inputBits_; }
    [[nodiscard]] InputReceiver* GetReceiver() const { return receiver_; }

    // The bit word of the seven action values (input manager value bits), in slot order.
    [[nodiscard]] static uint32_t ComputeInputBits(const uint8_t values[kActionCount]);

private:
    InputReceiver* receiver_ = nullptr;
    uint32_t inputBits_ = 0;
};

}  // namespace rk::game
