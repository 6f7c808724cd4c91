#include "src/app/ui_modules.h"

#include "engine/framework/game/error_viewer.h"
#include "engine/framework/game/game_manager.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/collision/ui_collision_world.h"

namespace app {
namespace {

// The layouts are made for this screen. The layout renderer fits it to the render size, which
// the UI manager follows each step; the pointer is read through the same fit.
constexpr uint32_t kLayoutWidth = 1280;
constexpr uint32_t kLayoutHeight = 720;
constexpr int32_t kFirstLanguage = 0;

template <typename Service>
Service* FindService(rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return static_cast<Service*>(manager->GetService(Service::GetStaticClass()));
}

template <>
fnd::AppResourceManager* FindService<fnd::AppResourceManager>(rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return static_cast<fnd::AppResourceManager*>(manager->GetService(fnd::AppResourceManager::GetClassRecordStatic()));
}

platform::gpu::Device* FindDevice(uint32_t* width, uint32_t* height) {
    rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    rk::gfx::RenderingEngine* engine = graphics != nullptr ? graphics->GetRenderingEngine() : nullptr;
    if (engine == nullptr) return nullptr;
    graphics->GetMainViewSize(width, height);
    return engine->GetDeviceHandle();
}

}  // namespace

void UiModules::FontStep::PreGameStep(rk::game::GameManager*, const rk::game::GameStepContext&) {
    if (modules_.fonts_ != nullptr) modules_.fonts_->Update();
}

bool UiModules::Start(rk::game::GameManager* manager, const char* languageCode, Painting painting) {
    Stop();
    started_ = true;
    manager_ = manager;
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gpu::Device* device = painting == Painting::kPaints ? FindDevice(&width, &height) : nullptr;
    if (painting == Painting::kPaints) StartFonts(device);
    StartTexts(languageCode);
    if (auto* world = FindService<rk::ui::UICollisionWorld>(manager)) {
        world->SetLayoutSize(static_cast<float>(kLayoutWidth), static_cast<float>(kLayoutHeight));
    }
    auto* ui = FindService<rk::ui::UIManager>(manager);
    // Nothing will draw the layouts of a run that never paints: they only play their frames.
    if (ui != nullptr) ui->SetProjectsDrawn(painting == Painting::kPaints);
    if (painting == Painting::kNever) return true;
    const bool ready = layouts_.Initialize(device, width != 0 ? width : kLayoutWidth, height != 0 ? height : kLayoutHeight);
    if (ui != nullptr) ui->SetModule(&layouts_);
    return ready;
}

// The fonts come first, so that the text database hears of every font as it reads the
// image's font aliases.
void UiModules::StartFonts(platform::gpu::Device* device) {
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    if (resources == nullptr) return;
    fonts_ = std::make_unique<rk::ui::ScalableFontLoader>(nullptr, device);
    textManager_.RegisterFontSets(*resources, *fonts_);
    if (manager_ != nullptr) manager_->AddGameStepListener(&fontStep_);
}

void UiModules::StartTexts(const char* languageCode) {
    if (rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance()) {
        texts_.Initialize(*resources, fonts_ != nullptr ? fonts_->GetRegistry() : nullptr);
    }
    const bool known = languageCode != nullptr && texts_.GetLanguageIndex(languageCode) >= 0;
    const rk::ui::TextLanguage* first = texts_.GetLanguages().GetByIndex(kFirstLanguage);
    if (known) texts_.SetLanguage(languageCode);
    else if (first != nullptr) texts_.SetLanguage(first->GetName());
    const text::TextServices services{FindService<rk::game::ErrorViewer>(manager_),
                                       FindService<fnd::AppResourceManager>(manager_)};
    if (rk::ui::TextVariableChain* globals = texts_.GetGlobalVariables()) {
        textManager_.Start(*globals, &texts_, services);
    }
    textInterface_ = std::make_shared<text::AppUITextInterface>(textManager_);
    if (auto* ui = FindService<rk::ui::UIManager>(manager_)) ui->SetTextInterface(textInterface_);
}

void UiModules::Stop() {
    if (!started_) return;
    started_ = false;
    if (auto* ui = FindService<rk::ui::UIManager>(manager_)) {
        if (ui->GetModule() == &layouts_) ui->SetModule(nullptr);
        if (ui->GetTextInterface() == textInterface_) ui->SetTextInterface(nullptr);
        ui->SetProjectsDrawn(true);
    }
    if (fonts_ != nullptr && manager_ != nullptr) manager_->RemoveGameStepListener(&fontStep_);
    manager_ = nullptr;
    textInterface_.reset();
    if (rk::ui::TextVariableChain* globals = texts_.GetGlobalVariables()) textManager_.Stop(*globals);
    // Font sets stop reaching the fonts even when the texts never gave their variables.
    textManager_.StopFontSets();
    texts_.Shutdown();
    fonts_.reset();
    layouts_.Shutdown();
}

}  // namespace app
