#include "engine/framework/game/spawn_type.h"

#include <cstring>

#include "engine/framework/game/game_object_class.h"

namespace rk::game {

bool IsEternalSpawn(const GameObjectClass* record, int32_t* spawnType) {
    if (record == nullptr) {
        return false;
    }
    const char* value = record->FindProperty("spawntype");
    if (value == nullptr || std::strcmp(value, "ETERNAL") != 0) {
        return false;
    }
    if (spawnType != nullptr) {
        *spawnType = kSpawnTypeEternal;
    }
    return true;
}

}  // namespace rk::game
