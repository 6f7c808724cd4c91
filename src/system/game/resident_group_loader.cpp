#include "src/system/game/resident_group_loader.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service.h"

namespace app::game {
namespace {

ResidentGroupLoader::FileNameResolverInstaller g_resolverInstaller = nullptr;

}  // namespace

ResidentGroupLoader* ResidentGroupLoader::Find(const rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    for (rk::game::GameService* service : manager->GetServices()) {
        if (auto* loader = dynamic_cast<ResidentGroupLoader*>(service)) return loader;
    }
    return nullptr;
}

void ResidentGroupLoader::SetFileNameResolverInstaller(FileNameResolverInstaller installer) {
    g_resolverInstaller = installer;
}

void ResidentGroupLoader::InstallFileNameResolver() {
    if (g_resolverInstaller != nullptr) g_resolverInstaller();
}

}  // namespace app::game
