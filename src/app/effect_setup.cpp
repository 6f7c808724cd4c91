#include "src/app/effect_setup.h"

#include <memory>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/resource/resource/resource_manager.h"

namespace app {

bool StartEffectSystem(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator) {
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || resources == nullptr) return false;
    rk::game::GameService* service = rk::game::GameServiceClass::Instantiate(rk::eff::EffectManager::GetStaticClass(), allocator);
    if (service == nullptr) return false;
    auto* effects = static_cast<rk::eff::EffectManager*>(service);
    const bool started = effects->InitializeContext(std::make_unique<rk::eff::EffectRuntime>(), resources);
    manager->AddService(effects);
    return started;
}

}  // namespace app
