#pragma once
#include <cstdint>

#include "src/game/scene_sequence.h"

// The scene sequence's defaults, registered with it as the program starts (the library
// that builds this file passes it on to every program that links it).
// What each scene id makes: a legacy task through its creation function, or for the title,
// the character select, the game settings and the two story modes a game object (the task
// then serves only when no object could be made), and the UI packages loaded before it.
namespace SceneTable {

[[nodiscard]] SceneTaskCreator DefaultTaskCreator(uint32_t id);
[[nodiscard]] const rk::game::GameObjectClass* DefaultObjectClass(uint32_t id);
// Null-terminated; an empty list for an id without packages or outside the table.
[[nodiscard]] const char* const* Packages(uint32_t id);

}  // namespace SceneTable
