#include "engine/framework/game/input_mode_manager.h"

#include <algorithm>

#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/step_timing.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"
#include "platform/window/window.h"

namespace rk::game {
namespace {

GameService* MakeInputModeManager(qel::fnd::IAllocator* allocator) { return new (allocator) InputModeManager(allocator); }
const GameServiceClass kInputModeManagerClass{"InputModeManager", &MakeInputModeManager};

InputMode g_mode = InputMode::kGamepad;

}  // namespace

const ClassNode InputModeManager::kClassNode{&GameService::kClassNode};
const GameServiceClass* InputModeManager::GetStaticClass() { return &kInputModeManagerClass; }
const void* InputModeManager::GetClass() const { return &kClassNode; }
InputMode InputModeManager::GetCurrentMode() { return g_mode; }

InputModeManager::InputModeManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

void InputModeManager::OnAddedToGame() {
    if (const fw::InputDeviceService* devices = fw::GetFrameworkServices().input) {
        devices_[0] = devices->GetSourceByPort(0);
        devices_[1] = devices->GetKeyboardSource();
        devices_[2] = devices->GetMouseSource();
    }
    g_mode = devices_[0] == nullptr ? InputMode::kKeyboard : InputMode::kGamepad;
}

void InputModeManager::RemoveListener(InputModeListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void InputModeManager::SetCursorRequest(bool lock) {
    cursorLock_ = lock ? 1 : 0;
    if (!lock) {
        cursorLockValid_ = 0;
        return;
    }
    const fw::InputSource* mouse = devices_[2];
    cursorLockValid_ = mouse != nullptr && mouse->GetCursorPosition(&cursorX_, &cursorY_) ? 1 : 0;
}

void InputModeManager::UpdateService(const StepTiming& timing) {
    if (holdTimer_ > 0.0f) {
        holdTimer_ -= timing.deltaTime;
    } else {
        const auto current = static_cast<int32_t>(g_mode);
        const fw::InputSource* active = devices_[current];
        if (active == nullptr || !active->WasUsedThisFrame()) {
            for (int32_t mode = 0; mode < 3; ++mode) {
                if (mode == current || devices_[mode] == nullptr || !devices_[mode]->WasUsedThisFrame()) continue;
                g_mode = static_cast<InputMode>(mode);
                holdTimer_ = kHoldSeconds;
                for (InputModeListener* listener : listeners_) listener->OnInputModeChanged(g_mode);
                break;
            }
        }
    }
    const bool show = cursorLock_ == 0 && g_mode == InputMode::kMouse;
    if (show != cursorShown_ || platform::window::IsCursorVisible() != show) {
        cursorShown_ = show;
        platform::window::SetCursorVisible(show);
    }
    if (cursorLockValid_ != 0 && devices_[2] != nullptr) devices_[2]->SetCursorPosition(cursorX_, cursorY_);
}

}  // namespace rk::game
