#include "engine/ui/manager/ui_manager.h"

#include <algorithm>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/graphics.h"
#include "engine/ui/manager/ui_manager_item.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

rk::game::GameService* MakeManager(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) UIManager(allocator) : nullptr;
}
const rk::game::GameServiceClass kManagerClass{"UIManager", &MakeManager};

constexpr const char* kDefaultActionNames[kUIActionCount] = {"UICursorUp", "UICursorDown", "UICursorLeft",
                                                             "UICursorRight", "UIDecide", "UICancel",
                                                             "UIPageUp", "UIPageDown"};
// The group setting the application passes to its UI objects.
constexpr uint32_t kApplicationSettingB = 40;
// Layer flag bits 4 to 7: the layer writes a mask.
constexpr uint32_t kMaskWriteBits = 0xF0;

}  // namespace

// Module.

OrvaniteModule::~OrvaniteModule() { Shutdown(); }

bool OrvaniteModule::Initialize(platform::gpu::Device* device, uint32_t screenWidth, uint32_t screenHeight) {
    Shutdown();
    screen_ = {screenWidth, screenHeight};
    if (device == nullptr) return false;
    shaders_ = std::make_unique<OrvaniteShaderSet>();
    ready_ = shaders_->Create(device);
    return ready_;
}

void OrvaniteModule::Shutdown() {
    shaders_.reset();
    ready_ = false;
}

// Manager.

const rk::game::ClassNode UIManager::kClassNode{&rk::game::GameService::kClassNode};
const rk::game::GameServiceClass* UIManager::GetStaticClass() { return &kManagerClass; }
const void* UIManager::GetClass() const { return &kClassNode; }

UIManager::SetupDesc UIManager::MakeDefaultSetup() {
    SetupDesc desc;
    desc.settingB = kApplicationSettingB;
    std::copy(std::begin(kDefaultActionNames), std::end(kDefaultActionNames), desc.actionNames.begin());
    return desc;
}

UIManager::UIManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

UIManager::~UIManager() {
    for (UIManagerItem* item : items_) {
        item->OnDetach(*this);
        item->Release();
    }
}

void UIManager::OnAddedToGame() {
    if (GetManager() != nullptr) GetManager()->AddGameStepListener(this);
}

void UIManager::OnRemovedFromGame() {
    if (GetManager() != nullptr) GetManager()->RemoveGameStepListener(this);
}

void UIManager::PreGameStep(rk::game::GameManager* /*manager*/, const rk::game::GameStepContext& /*context*/) {
    const rk::gfx::Graphics* graphics = rk::gfx::Graphics::GetInstance();
    if (graphics == nullptr) return;
    uint32_t width = 0;
    uint32_t height = 0;
    graphics->GetRenderSize(&width, &height);
    if (width != 0 && height != 0) display_->screen = {width, height};
}

void UIManager::SetModule(const OrvaniteModule* module) {
    module_ = module;
    if (module == nullptr) return;
    const Orvanite::ScreenSize screen = module->GetScreenSize();
    if (screen.width != 0 && screen.height != 0) display_->screen = screen;
}

void UIManager::Setup(const SetupDesc& desc) {
    settingA_ = desc.settingA;
    settingB_ = desc.settingB;
    renderGroup_ = desc.renderGroup;
    textInterface_ = desc.textInterface;
    settingC_ = desc.settingC;
    for (uint32_t i = 0; i < kUIActionCount; ++i) {
        actionNames_[i] = desc.actionNames[i] != nullptr ? desc.actionNames[i] : "";
    }
    extraActionName_ = desc.extraActionName != nullptr ? desc.extraActionName : "";
}

const char* UIManager::GetActionName(uint32_t action) const {
    return action < kUIActionCount && !actionNames_[action].empty() ? actionNames_[action].c_str() : nullptr;
}

const char* UIManager::GetExtraActionName() const { return extraActionName_.empty() ? nullptr : extraActionName_.c_str(); }

std::unique_ptr<ProjectInstance> UIManager::CreateProject(const ResOrvaniteProject& resource) const {
    const Orvanite::LayoutData* data = resource.GetLayoutData();
    return data != nullptr ? MakeInstance(resource, Orvanite::Project::CreateFromData(*data)) : nullptr;
}

std::unique_ptr<ProjectInstance> UIManager::CreateSceneProject(const ResOrvaniteProject& resource,
                                                               std::string_view sceneName) const {
    const Orvanite::LayoutData* data = resource.GetLayoutData();
    return data != nullptr ? MakeInstance(resource, Orvanite::Project::CreateWithScene(*data, sceneName)) : nullptr;
}

std::unique_ptr<ProjectInstance> UIManager::MakeInstance(const ResOrvaniteProject& resource,
                                                         std::unique_ptr<Orvanite::Project> project) const {
    if (project == nullptr) return nullptr;
    auto instance = std::make_unique<ProjectInstance>();
    instance->project = std::move(project);
    instance->project->SetDrawn(projectsDrawn_);
    instance->project->SetDisplay(display_);
    std::vector<std::unique_ptr<OrvaniteTextureTable>> tables;
    for (const auto& table : resource.GetTextureTables()) tables.push_back(OrvaniteTextureTable::Clone(*table));
    instance->SetTables(std::move(tables));
    for (const auto& scene : instance->project->GetScenes()) {
        scene->SetHidden(false);
        // A layer is shown by playing it (or through a reference cast); mask writers draw
        // from the start.
        for (const auto& layer : scene->GetLayers()) {
            if ((layer->GetFlags() & kMaskWriteBits) == 0) layer->SetHidden(true);
        }
    }
    return instance;
}

void UIManager::DrawProject(const OrvaniteDrawTarget& target, const ProjectInstance& instance,
                            const qel::math::Matrix44* transform) const {
    const OrvaniteShaderSet* shaders = module_ != nullptr ? module_->GetShaders() : nullptr;
    if ((flags_ & kFlagDrawProjects) == 0 || shaders == nullptr || instance.project == nullptr) return;
    OrvaniteRenderer renderer(*shaders, GetLayerMasks());
    renderer.SetTextureTables(instance.tableList.data(), static_cast<uint32_t>(instance.tableList.size()));
    renderer.SetClipping((flags_ & kFlagScissor) != 0);
    renderer.SetScreenSize(display_->screen);
    const UIDrawContext context{&target, &renderer};
    for (UIManagerListener* listener : listeners_) listener->OnPreDraw(context);
    if (!renderer.Begin(target)) return;
    if (transform != nullptr) renderer.SetTransform(*transform);
    instance.project->Draw(renderer, nullptr);
    renderer.Flush();
    renderer.End();
}

void UIManager::AddItem(UIManagerItem* item) {
    if (item == nullptr) return;
    item->AddRef();
    items_.push_back(item);
    item->OnAttach(*this);
    for (UIManagerListener* listener : listeners_) listener->OnItemAdded(item);
}

void UIManager::AddListener(UIManagerListener* listener) {
    if (listener != nullptr) listeners_.push_back(listener);
}

void UIManager::RemoveListener(UIManagerListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void UIManager::NotifySpriteAdded(GOCSprite* sprite) {
    for (UIManagerListener* listener : listeners_) listener->OnSpriteAdded(sprite);
}

void UIManager::NotifySpriteRemoved(GOCSprite* sprite) {
    for (UIManagerListener* listener : listeners_) listener->OnSpriteRemoved(sprite);
}

void UIManager::NotifyTextObjectAdded(TextObject* text) {
    for (UIManagerListener* listener : listeners_) listener->OnTextObjectAdded(text);
}

void UIManager::NotifyTextObjectRemoved(TextObject* text) {
    for (UIManagerListener* listener : listeners_) listener->OnTextObjectRemoved(text);
}

}  // namespace rk::ui
