#pragma once
#include <cstdint>
#include <string>

class InputActionMap;

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {
class GameManager;
}

// The application's named actions: menu and interface actions on the pad (and the keyboard
// when the user asks for it), the mouse actions of matches, and an empty map.
namespace app::input {

inline constexpr uint32_t kPadMask = 1;
inline constexpr uint32_t kKeyboardMask = 2;
inline constexpr uint32_t kMouseMask = 0xFFFFFFFFu;
inline constexpr uint32_t kDummyMask = 0;

enum class ActionMapKind : int32_t { kEmpty = 0, kInterface = 1, kMouse = 3 };

// Replaces the map of that kind in the game manager's input manager.
void SetupActionMap(rk::game::GameManager* manager, int32_t kind);
// Takes every map set up out of the game manager's input manager (when it has one) and lets
// them go, so that nothing holds them past the game.
void ReleaseActionMaps(rk::game::GameManager* manager);
[[nodiscard]] InputActionMap* CreateUIActionMap(qel::fnd::IAllocator* allocator, bool useKeyboard);
void AddKeyboardBindings(InputActionMap* map);
[[nodiscard]] InputActionMap* CreateMouseActionMap(qel::fnd::IAllocator* allocator);
// The interface action names the developer tools list; false for an index out of range.
bool GetInputTypeName(std::string* item, int32_t index);

}  // namespace app::input
