#include "engine/framework/game/vibration_manager.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {
namespace {
GameService* MakeManager(qel::fnd::IAllocator* allocator) { return new (allocator) VibrationManager(allocator); }
const GameServiceClass kManagerClass{"VibrationManager", &MakeManager};
}  // namespace

const ClassNode VibrationManager::kClassNode{&GameService::kClassNode};
const GameServiceClass* VibrationManager::GetStaticClass() { return &kManagerClass; }
const void* VibrationManager::GetClass() const { return &kClassNode; }

VibrationManager::VibrationManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

void VibrationManager::OnAddedToGame() {
    if (GameManager* manager = GetManager()) manager->AddGameStepListener(this);
}

void VibrationManager::OnRemovedFromGame() {
    if (GameManager* manager = GetManager()) manager->RemoveGameStepListener(this);
}

void VibrationManager::PostGameStep(GameManager* /*manager*/, const GameStepContext& /*context*/) { PruneTargets(); }

void VibrationManager::PruneTargets() {
    std::erase_if(targets_, [](const VibrationTarget& target) { return !target.IsAlive(); });
}

}  // namespace rk::game
