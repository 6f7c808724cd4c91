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
// Makes the kit and begins reading the sound data on a thread of its own, for the start-up's
// other loading to go on meanwhile; the start of sound then waits for the reads. Without it
// the start reads the data itself.
void BeginSound(qel::fnd::IAllocator* allocator);
void StartSound(qel::fnd::IAllocator* allocator, rk::game::GameManager* manager);
void StopSound();

}  // namespace app
