#pragma once
#include <cstdint>

namespace rk::game {

class GameObjectClass;

// The spawn type of objects that are never spawned or despawned by distance.
inline constexpr int32_t kSpawnTypeEternal = 4;

// True when the class's "spawntype" property is "ETERNAL"; then the spawn type, when asked
// for, is set to kSpawnTypeEternal.
[[nodiscard]] bool IsEternalSpawn(const GameObjectClass* record, int32_t* spawnType = nullptr);

}  // namespace rk::game
