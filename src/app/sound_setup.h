#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::fw {
class ModuleList;
}

namespace rk::game {
class GameManager;
}

namespace app {

// The program's sound: the kit and file-system modules with their configurations, the
// sound set-up with the categories "BGM", "VOICE" and "SE", the sound data, and the game
// world's sound manager.
void ConfigureSoundModules(rk::fw::ModuleList& list);
void StartSound(qel::fnd::IAllocator* allocator, rk::game::GameManager* manager);
void StopSound();

}  // namespace app
