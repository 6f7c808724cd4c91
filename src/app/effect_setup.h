#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {
class GameManager;
}

namespace app {

// Adds the particle effect system to the game: the effect manager service with its runtime,
// which finds effects among the resource manager's loaded effect files and draws them with the
// main pipeline's primitive programs once the device exists. The screens' UI objects made
// afterwards play the effects their layouts' casts name. False when it cannot be made.
bool StartEffectSystem(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator);

}  // namespace app
