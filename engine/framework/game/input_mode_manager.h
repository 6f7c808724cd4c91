#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_service.h"

namespace rk::fw {
class InputSource;
}

namespace rk::game {

class GameServiceClass;

enum class InputMode : int32_t { kGamepad = 0, kKeyboard = 1, kMouse = 2 };

class InputModeListener {
public:
    virtual ~InputModeListener() = default;
    virtual void OnInputModeChanged(InputMode mode) = 0;
};

// Decides which kind of device the player uses now, tells listeners when that changes,
// shows the cursor only in mouse mode and can hold the cursor in place.
class InputModeManager final : public GameService {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();
    static constexpr float kHoldSeconds = 0.5f;

    explicit InputModeManager(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const void* GetClass() const override;

    void OnAddedToGame() override;
    void UpdateService(const StepTiming& timing) override;
    void SetCursorRequest(bool lock);
    void AddListener(InputModeListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(InputModeListener* listener);
    [[nodiscard]] bool IsCursorShown() const { return cursorShown_; }

    // The mode of the process.
    [[nodiscard]] static InputMode GetCurrentMode();

private:
    std::vector<InputModeListener*> listeners_;
    fw::InputSource* devices_[3] = {};
    float holdTimer_ = 0.0f;
    uint8_t cursorLock_ = 0;
    uint8_t cursorLockValid_ = 0;
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
    bool cursorShown_ = false;
};

}  // namespace rk::game
