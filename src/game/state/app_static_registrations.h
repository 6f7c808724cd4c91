#pragma once
#include <span>

namespace rk::game {
class GameServiceClass;
}

namespace app {

// The class records of the application's game services built so far in the layers up to
// this one, in the application's registration order. The services of the out-game layers
// keep their records with their classes.
[[nodiscard]] std::span<const rk::game::GameServiceClass* const> GetApplicationServiceClasses();

// Keeps the application's static registrations (the parameter types, the game
// configuration singleton, the services) in a program that links this layer as a library:
// the program calls it once at start.
void LinkApplicationStatics();

}  // namespace app
