#pragma once
#include <string_view>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_listeners.h"

namespace rk::game {
class GameManager;
}

namespace rk::gfx {

class SceneSyncWindow;

// The scene-sync window's camera plugin. For its whole life it listens to the game
// manager, which it joins when made and leaves when it goes; a removed game service ends
// whatever synchronisation the external editor reported.
class SceneSyncCameraPlugin final : public fnd::ReferencedObject, public game::GameManagerListener {
public:
    static constexpr const char* kName = "Camera";
    static constexpr std::string_view kSyncBeginEndCommand = "NotifySyncBeginEnd";
    static constexpr std::string_view kPropertyChangedCommand = "NotifyPropertyChanged";

    // Joins the game manager there is, if any.
    SceneSyncCameraPlugin(qel::fnd::IAllocator* allocator, SceneSyncWindow* owner) noexcept;
    ~SceneSyncCameraPlugin() override;

    [[nodiscard]] const char* GetName() const { return kName; }
    [[nodiscard]] SceneSyncWindow* GetOwner() const { return owner_; }
    [[nodiscard]] bool IsSyncing() const { return syncing_ != 0; }
    // The game manager listened to; null once it went.
    [[nodiscard]] game::GameManager* GetListenedManager() const { return manager_; }

    // A command of the external editor: the sync begin-end notice carries whether a
    // synchronisation is in progress. False for a command the plugin does not know.
    bool HandleCommand(std::string_view command, bool syncInProgress);

    void OnServiceRemoved(game::GameService* service) override;
    void OnGameManagerDestroyed(game::GameManager* manager) override;

private:
    SceneSyncWindow* owner_;
    game::GameManager* manager_ = nullptr;
    uint8_t syncing_ = 0;
};

}  // namespace rk::gfx
