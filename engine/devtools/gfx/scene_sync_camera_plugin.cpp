#include "engine/devtools/gfx/scene_sync_camera_plugin.h"

#include "engine/framework/game/game_manager.h"

namespace rk::gfx {

SceneSyncCameraPlugin::SceneSyncCameraPlugin(qel::fnd::IAllocator* allocator, SceneSyncWindow* owner) noexcept
    : ReferencedObject(allocator), owner_(owner), manager_(game::GameManager::GetInstance()) {
    if (manager_ != nullptr) manager_->AddGameManagerListener(this);
}

SceneSyncCameraPlugin::~SceneSyncCameraPlugin() {
    if (manager_ != nullptr) manager_->RemoveGameManagerListener(this);
}

bool SceneSyncCameraPlugin::HandleCommand(std::string_view command, bool syncInProgress) {
    if (command == kSyncBeginEndCommand) {
        syncing_ = syncInProgress ? 1 : 0;
        return true;
    }
    return command == kPropertyChangedCommand;
}

void SceneSyncCameraPlugin::OnServiceRemoved(game::GameService* service) {
    (void)service;
    syncing_ = 0;
}

void SceneSyncCameraPlugin::OnGameManagerDestroyed(game::GameManager* manager) {
    // A manager that goes first takes its listener list with it: nothing to leave later.
    if (manager == manager_) manager_ = nullptr;
}

}  // namespace rk::gfx
