#include "src/system/game/resident_group_loader.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service.h"

namespace app::game {
ResidentGroupLoader* ResidentGroupLoader::Find(const rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    for (rk::game::GameService* service : manager->GetServices()) {
        if (auto* loader = dynamic_cast<ResidentGroupLoader*>(service)) return loader;
    }
    return nullptr;
}

void ResidentGroupLoader::InstallFileNameResolver() const {
    if (installer_.install != nullptr) installer_.install(installer_.context);
}

}  // namespace app::game
