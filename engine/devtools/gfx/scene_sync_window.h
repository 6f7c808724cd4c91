#pragma once
#include <cstdint>
#include <vector>

#include "engine/devtools/panekol/control.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::fnd {
class ReferencedObject;
}

namespace rk::gfx {

class SceneSyncCameraPlugin;
class SceneSyncLogView;

// The scene-sync window that mirrors objects of an external scene editor into the game:
// it owns its plugins (made with its allocator, one reference each) and its log panel.
class SceneSyncWindow final : public panekol::Panel {
public:
    static constexpr const char* kLogSource = "SceneSync";

    explicit SceneSyncWindow(qel::fnd::IAllocator* allocator);
    ~SceneSyncWindow() override;
    SceneSyncWindow(const SceneSyncWindow&) = delete;
    SceneSyncWindow& operator=(const SceneSyncWindow&) = delete;

    // Makes the plugins; false, keeping those made, when the allocator gives no memory.
    bool CreatePlugins();
    [[nodiscard]] SceneSyncCameraPlugin* GetCameraPlugin() const { return camera_; }
    [[nodiscard]] uint64_t GetPluginCount() const { return plugins_.size(); }

    // Hands the entry to the log panel.
    void Log(int32_t level, const char* source, const char* message);
    [[nodiscard]] SceneSyncLogView& GetLogView() { return *log_; }

private:
    qel::fnd::IAllocator* allocator_;
    SceneSyncLogView* log_;
    SceneSyncCameraPlugin* camera_ = nullptr;
    std::vector<fnd::ReferencedObject*> plugins_;
};

}  // namespace rk::gfx
