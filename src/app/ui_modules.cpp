#include "src/app/ui_modules.h"

#include "engine/framework/game/game_manager.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/resource/resource_manager.h"

namespace app {
namespace {

// The layouts are made for this screen; the UI manager follows the render size each step.
constexpr uint32_t kLayoutWidth = 1280;
constexpr uint32_t kLayoutHeight = 720;
constexpr int32_t kFirstLanguage = 0;

rk::ui::UIManager* FindUiManager(rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return static_cast<rk::ui::UIManager*>(manager->GetService(rk::ui::UIManager::GetStaticClass()));
}

platform::gpu::Device* FindDevice(uint32_t* width, uint32_t* height) {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine == nullptr) return nullptr;
    graphics->GetMainViewSize(width, height);
    return engine->GetDeviceHandle();
}

}  // namespace

bool UiModules::Start(rk::game::GameManager* manager, const char* languageCode, Painting painting) {
    Stop();
    started_ = true;
    manager_ = manager;
    if (rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance()) {
        texts_.Initialize(*resources);
    }
    const bool known = languageCode != nullptr && texts_.GetLanguageIndex(languageCode) >= 0;
    const rk::ui::TextLanguage* first = texts_.GetLanguages().GetByIndex(kFirstLanguage);
    if (known) texts_.SetLanguage(languageCode);
    else if (first != nullptr) texts_.SetLanguage(first->GetName());
    if (painting == Painting::kNever) return true;
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gpu::Device* device = FindDevice(&width, &height);
    const bool ready = layouts_.Initialize(device, width != 0 ? width : kLayoutWidth, height != 0 ? height : kLayoutHeight);
    if (rk::ui::UIManager* ui = FindUiManager(manager)) ui->SetModule(&layouts_);
    return ready;
}

void UiModules::Stop() {
    if (!started_) return;
    started_ = false;
    if (rk::ui::UIManager* ui = FindUiManager(manager_); ui != nullptr && ui->GetModule() == &layouts_) {
        ui->SetModule(nullptr);
    }
    manager_ = nullptr;
    texts_.Shutdown();
    layouts_.Shutdown();
}

}  // namespace app
