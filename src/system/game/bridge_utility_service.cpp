#include "src/system/game/bridge_utility_service.h"

#include "engine/framework/game/game_service_class.h"

namespace app::game {
namespace {
const rk::game::GameServiceClass kBridgeUtilityClass{"BridgeUtilityService", &BridgeUtilityService::Create};
}  // namespace

const rk::game::GameServiceClass* BridgeUtilityService::GetClassRecordStatic() { return &kBridgeUtilityClass; }

rk::game::GameService* BridgeUtilityService::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) BridgeUtilityService(allocator);
}

}  // namespace app::game
