#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {
class GameManager;
}

namespace app {

// The engine's input manager that the screens' UI objects read their named actions from: four
// players over the pads and the keyboard, with the application's maps in its four slots (the
// empty map, the interface map and, when "enable_game_mouse" is set, the mouse map). The
// devices are the engine's own, read from the platform's input backend each frame.
inline constexpr int32_t kUiInputPlayers = 4;
inline constexpr int32_t kUiInputMapSlots = 4;

// The program's platform configuration, carried inside it: the interface map binds the
// keyboard beside the pads.
inline constexpr const char kPlatformConfigFile[] = "project\\x64\\x64_engine_config.lua";

// Adds the input manager to the game and registers its maps. False when it cannot be made.
bool StartUiInput(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator);
// Takes the maps out of the game's input manager (if it is still there) and lets them go.
void StopUiInput(rk::game::GameManager* manager);

}  // namespace app
