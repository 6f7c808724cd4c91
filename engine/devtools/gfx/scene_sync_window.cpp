#include "engine/devtools/gfx/scene_sync_window.h"

#include <memory>

#include "engine/devtools/gfx/scene_sync_camera_plugin.h"
#include "engine/devtools/gfx/scene_sync_log_view.h"

namespace rk::gfx {

SceneSyncWindow::SceneSyncWindow(qel::fnd::IAllocator* allocator) : allocator_(allocator) {
    auto log = std::make_unique<SceneSyncLogView>();
    log->SetDock(panekol::Dock::kFill);
    log_ = static_cast<SceneSyncLogView*>(AddChild(std::move(log)));
}

SceneSyncWindow::~SceneSyncWindow() {
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it) (*it)->Release();
}

bool SceneSyncWindow::CreatePlugins() {
    if (camera_ != nullptr) return true;
    auto* camera = new (allocator_) SceneSyncCameraPlugin(allocator_, this);
    if (camera == nullptr) return false;
    camera->AddRef();
    plugins_.push_back(camera);
    camera_ = camera;
    return true;
}

void SceneSyncWindow::Log(int32_t level, const char* source, const char* message) {
    log_->AddEntry(level, source, message);
}

}  // namespace rk::gfx
