#include "engine/ui/sprite/goc_sprite.h"

#include <algorithm>
#include <utility>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite_listener.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/layer_duplicate.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

const rk::game::GOComponentClass kSpriteClass{"GOCSprite", &GOCSprite::kClassNode, nullptr,
                                              &rk::game::kEngineComponentFamily, sizeof(GOCSprite),
                                              &GOCSprite::Create, 16, nullptr};

constexpr uint32_t kUseManagerGroup = 0xFFFFFFFFu;

template <class T>
T* AsResource(void* argument, const fnd::ResourceTypeInfo* type) {
    auto* resource = static_cast<fnd::ManagedResource*>(argument);
    return resource != nullptr && resource->GetTypeInfo() == type ? static_cast<T*>(resource) : nullptr;
}

// The most viewports a context holds.
constexpr uint32_t kSavedViewports = 8;

// Draws the sprite into the pass's colour target; the layout renderer sets states behind
// the context's back, so the context is told to set its own again afterwards.
void DrawIntoPass(GOCSprite& sprite, void* drawState) {
    const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
    if (info == nullptr || info->context == nullptr || info->context->Native() == nullptr) return;
    vadrel::ImplGpu::RenderingContextGpu& context = *info->context;
    vadrel::RenderTargetSetDesc targets;
    context.GetRenderTargets(&targets);
    vadrel::Viewport viewports[kSavedViewports];
    const uint32_t viewportCount = context.GetViewports(viewports, kSavedViewports);
    OrvaniteDrawTarget target;
    target.context = context.Native();
    if (const auto* colour = dynamic_cast<const vadrel::ImplGpu::RenderTargetGpu*>(targets.colorTargets[0])) {
        target.view = colour->GetTargetView();
        target.width = colour->Info().width;
        target.height = colour->Info().height;
    }
    sprite.Draw(target);
    context.InvalidateStates();
    context.SetRenderTargets(targets);
    context.SetViewports(viewports, viewportCount);
}

}  // namespace

// What a reload keeps of each scene and layer, found again by name.
struct GOCSprite::SceneStates {
    struct LayerState {
        std::string name;
        bool hidden = true;
        int32_t animation = -1;
        float frame = 0.0f;
        bool paused = false;
    };
    struct SceneState {
        std::string name;
        bool hidden = false;
        std::vector<LayerState> layers;
    };
    std::string projectName;
    std::vector<SceneState> scenes;

    void Capture(const Orvanite::Project& project, const std::string& name) {
        projectName = name;
        scenes.clear();
        for (const auto& scene : project.GetScenes()) {
            SceneState state{std::string(scene->GetName()), scene->IsHidden(), {}};
            for (const auto& layer : scene->GetLayers()) {
                state.layers.push_back({std::string(layer->GetName()), layer->IsHidden(), layer->GetCurrentAnimationIndex(),
                                        layer->GetFrame(), layer->IsPaused()});
            }
            scenes.push_back(std::move(state));
        }
    }

    void Apply(Orvanite::Project& project) const {
        for (const SceneState& state : scenes) {
            Orvanite::Scene* scene = project.FindScene(state.name);
            if (scene == nullptr) continue;
            scene->SetHidden(state.hidden);
            for (const LayerState& saved : state.layers) {
                Orvanite::Layer* layer = scene->FindLayer(saved.name);
                if (layer == nullptr) continue;
                if (saved.animation >= 0 && layer->SetAnimationIndex(static_cast<uint32_t>(saved.animation))) {
                    layer->SetFrame(saved.frame);
                }
                layer->SetPaused(saved.paused);
                layer->SetHidden(saved.hidden);
                layer->Update(0.0f);
            }
        }
    }
};

// The render item: draws its sprite in every pass of its render list.
class GOCSprite::SpriteRenderable final : public rk::gfnd::Renderable {
public:
    SpriteRenderable(qel::fnd::IAllocator* allocator, GOCSprite* sprite) : Renderable(allocator), sprite_(sprite) {}
    void Render(int32_t /*viewIndex*/, void* drawState) override {
        if (sprite_ != nullptr) DrawIntoPass(*sprite_, drawState);
    }
    void Forget() { sprite_ = nullptr; }

private:
    GOCSprite* sprite_;
};

const rk::game::ClassNode GOCSprite::kClassNode{&rk::game::GOComponent::kClassNode};
const rk::game::GOComponentClass* GOCSprite::GetStaticClass() { return &kSpriteClass; }

rk::game::GOComponent* GOCSprite::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCSprite(allocator) : nullptr;
}

GOCSprite::GOCSprite(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetClassRecord(&kSpriteClass);
    SetFlags(kFlagAttachEvent | kFlagDetachEvent | kFlagResourceEvents);
    SetUpdatePhase(kUpdatePhase, true);
}

GOCSprite::~GOCSprite() {
    NotifyDestroyed();
    ReleaseControllers();
    DropRenderItem();
}

void GOCSprite::DropRenderItem() {
    if (renderItem_ == nullptr) return;
    renderItem_->Forget();
    renderItem_->Detach();
    renderItem_->Release();
    renderItem_ = nullptr;
}

UIManager* GOCSprite::GetUIManager() const { return static_cast<UIManager*>(GetService(UIManager::GetStaticClass())); }

void GOCSprite::Setup(const SetupDesc& desc) {
    UIManager* manager = GetUIManager();
    DropRenderItem();
    renderItem_ = new (GetAllocator()) SpriteRenderable(GetAllocator(), this);
    renderItem_->AddRef();
    const uint32_t group = desc.renderGroup != kUseManagerGroup ? desc.renderGroup
                           : manager != nullptr               ? manager->GetRenderGroup()
                                                              : UIManager::kDefaultRenderGroup;
    renderItem_->SetName(desc.name);
    renderItem_->SetListIndex(static_cast<uint8_t>(group));
    renderItem_->SetSortKey(desc.drawPriority);
    renderItem_->SetValue(static_cast<uint16_t>(desc.renderPriority));
    if (rk::gfnd::GraphicsContext* graphics = rk::gfnd::GraphicsContext::GetInstance()) graphics->AddRenderable(renderItem_);
    if (desc.controllerCapacity > controllers_.capacity()) controllers_.reserve(desc.controllerCapacity);
    SetUpdatePriority(kUpdatePhase, static_cast<int8_t>(desc.updatePriority));
    flags_ |= kFlagUpdate | kFlagDraw;
    if (desc.project == nullptr || manager == nullptr) return;
    WarmUpGlyphs(*manager, *desc.project);
    std::unique_ptr<ProjectInstance> instance = manager->CreateProject(*desc.project);
    if (instance == nullptr) return;
    const bool replacing = instance_ != nullptr;
    instance_ = std::move(instance);
    projectName_ = desc.project->GetName() != nullptr ? desc.project->GetName() : "";
    projectLoaded_ = true;
    sceneStates_ = std::make_unique<SceneStates>();
    // Handles into the instance just let go look their objects up in the new one.
    if (replacing) NotifyProjectChanged();
}

// The glyphs are made ready for drawing: a project nobody draws needs none.
void GOCSprite::WarmUpGlyphs(const UIManager& manager, ResOrvaniteProject& resource) {
    if (manager.AreProjectsDrawn()) resource.WarmUpGlyphs(manager.GetTextInterface(), manager.GetDisplay());
}

void GOCSprite::NotifyProjectChanged() {
    const std::vector<GOCSpriteListener*> listeners = listeners_;
    for (GOCSpriteListener* listener : listeners) listener->OnProjectChanged(this);
}

Orvanite::Project* GOCSprite::GetProject() const { return instance_ != nullptr ? instance_->project.get() : nullptr; }

Orvanite::Layer* GOCSprite::FindLayer(std::string_view sceneName, std::string_view layerName) const {
    Orvanite::Project* project = GetProject();
    Orvanite::Scene* scene = project != nullptr ? project->FindScene(sceneName) : nullptr;
    return scene != nullptr ? scene->FindLayer(layerName) : nullptr;
}

LayerController* GOCSprite::GetLayerController(uint16_t id) const {
    const auto found = std::find_if(controllers_.begin(), controllers_.end(), [id](const LayerController* c) { return c->GetId() == id; });
    return found != controllers_.end() ? *found : nullptr;
}

LayerController* GOCSprite::CreateLayerController(std::string_view sceneName, std::string_view layerName, uint16_t id) {
    if (GetProject() == nullptr) return nullptr;
    return GetOrCreateController(FindLayer(sceneName, layerName), id);
}

LayerController* GOCSprite::GetOrCreateController(Orvanite::Layer* layer, uint16_t id) {
    if (LayerController* found = GetLayerController(id)) {
        const Orvanite::Layer* bound = found->GetLayer();
        if (layer == nullptr || bound == nullptr || bound->GetName() != layer->GetName()) return nullptr;
        found->Stop();
        return found;
    }
    auto* controller = new (GetAllocator()) LayerController(GetAllocator(), this, layer, id);
    controller->AddRef();
    controllers_.push_back(controller);
    return controller;
}

LayerController* GOCSprite::DuplicateLayer(Orvanite::Layer* layer, uint16_t id) {
    Orvanite::Layer* copy = rk::ui::DuplicateLayer(layer, id);
    if (copy == nullptr) return nullptr;
    // The copy is named for the id at once, so a controller of that id already bound to an
    // earlier copy is refused like any other layer.
    LayerController* controller = GetOrCreateController(copy, id);
    if (controller == nullptr) return nullptr;
    controller->MarkDuplicatedLayer(true);
    controller->SetDuplicatedLayerName(copy->GetName());
    return controller;
}

LayerController* GOCSprite::DuplicateLayerOf(LayerController* controller, uint16_t id) {
    return controller != nullptr ? DuplicateLayer(controller->GetLayer(), id) : nullptr;
}

LayerController* GOCSprite::DuplicateLayerByName(std::string_view sceneName, std::string_view layerName, uint16_t id) {
    return DuplicateLayer(FindLayer(sceneName, layerName), id);
}

void GOCSprite::DestroyDuplicatedLayer(LayerController* controller) {
    if (std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end()) return;
    RemoveDuplicatedLayer(controller->GetLayer());
    ReleaseController(controller);
}

void GOCSprite::ReleaseController(LayerController* controller) {
    const size_t removed = std::erase(controllers_, controller);
    for (size_t i = 0; i < removed; ++i) controller->Release();
}

void GOCSprite::ReleaseControllers() {
    for (LayerController* controller : controllers_) {
        if (controller->IsDuplicatedLayer()) {
            RemoveDuplicatedLayer(controller->GetLayer());
            controller->MarkDuplicatedLayer(false);
        }
        controller->Release();
    }
    controllers_.clear();
    instance_.reset();
    projectName_.clear();
    projectLoaded_ = false;
    sceneStates_.reset();
}

void GOCSprite::SetSceneVisible(std::string_view sceneName, bool visible) {
    Orvanite::Project* project = GetProject();
    if (Orvanite::Scene* scene = project != nullptr ? project->FindScene(sceneName) : nullptr) scene->SetHidden(!visible);
}

uint8_t GOCSprite::GetDrawPriority() const { return renderItem_ != nullptr ? renderItem_->GetSortKey() : 0; }

void GOCSprite::SetDrawPriority(uint8_t priority) {
    if (renderItem_ == nullptr || renderItem_->GetSortKey() == priority) return;
    // The group is kept sorted on insertion: leave it and come back in order.
    rk::gfnd::RenderableGroup* group = renderItem_->GetGroup();
    renderItem_->Detach();
    renderItem_->SetSortKey(priority);
    if (group != nullptr) group->Insert(renderItem_);
}

rk::gfnd::Renderable* GOCSprite::GetRenderItem() const { return renderItem_; }

uint8_t GOCSprite::GetRenderGroup() const { return renderItem_ != nullptr ? renderItem_->GetListIndex() : 0; }

void GOCSprite::AddListener(GOCSpriteListener* listener) {
    if (listener != nullptr) listeners_.push_back(listener);
}

void GOCSprite::RemoveListener(GOCSpriteListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void GOCSprite::NotifyDestroyed() {
    const std::vector<GOCSpriteListener*> listeners = std::move(listeners_);
    listeners_.clear();
    for (GOCSpriteListener* listener : listeners) listener->OnSpriteDestroyed(this);
}

void GOCSprite::Draw(const OrvaniteDrawTarget& target) {
    UIManager* manager = GetUIManager();
    if (instance_ == nullptr || manager == nullptr || (flags_ & kFlagDraw) == 0) return;
    const rk::game::GameObject* object = GetOwner();
    if (object == nullptr || object->GetLayer() < 0 || !manager->IsLayerDrawn(static_cast<uint32_t>(object->GetLayer()))) return;
    if (drawOverride_) {
        drawOverride_(this, target, callbackContext_);
        return;
    }
    if (preDraw_) preDraw_(callbackContext_);
    manager->DrawProject(target, *instance_);
    if (postDraw_) postDraw_(callbackContext_);
}

void GOCSprite::Step(float deltaTime) {
    if ((flags_ & (kFlagUpdate | kFlagUpdateOnce)) == 0) return;
    // Walked over copies: a delegate or listener may add or release controllers and
    // listeners. The copies are made in buffers the sprite keeps from frame to frame, taken
    // out while in use, so a step within a step fills empty ones of its own.
    std::vector<LayerController*> controllers = std::exchange(stepControllers_, {});
    controllers.assign(controllers_.begin(), controllers_.end());
    for (LayerController* controller : controllers) controller->UpdateQueue();
    if (Orvanite::Project* project = GetProject()) project->Update(deltaTime);
    for (LayerController* controller : controllers_) controller->UpdateFollow();
    std::vector<GOCSpriteListener*> listeners = std::exchange(stepListeners_, {});
    listeners.assign(listeners_.begin(), listeners_.end());
    for (GOCSpriteListener* listener : listeners) listener->OnSpriteUpdated(this);
    controllers.clear();
    listeners.clear();
    stepControllers_ = std::move(controllers);
    stepListeners_ = std::move(listeners);
    ClearFlag(kFlagUpdateOnce);
}

void GOCSprite::Update(uint32_t phase, const rk::game::StepTiming& timing) {
    if (phase == kUpdatePhase) Step(timing.deltaTime);
}

void GOCSprite::OnGOCEvent(uint32_t event, rk::game::GameObject* /*object*/, void* argument) {
    switch (event) {
        case kEventAttached:
            if (UIManager* manager = GetUIManager()) manager->NotifySpriteAdded(this);
            break;
        case kEventDetached:
            if (UIManager* manager = GetUIManager()) manager->NotifySpriteRemoved(this);
            ReleaseControllers();
            NotifyDestroyed();
            break;
        case kEventResourceAdded:
            if (auto* project = AsResource<ResOrvaniteProject>(argument, ResOrvaniteProject::GetTypeInfo())) {
                OnProjectUnloading(*project);
            }
            break;
        case kEventResourceRemoved:
            if (auto* project = AsResource<ResOrvaniteProject>(argument, ResOrvaniteProject::GetTypeInfo())) {
                OnProjectLoaded(*project);
            } else if (auto* texture = AsResource<fnd::ManagedResource>(argument, rk::gfnd::ResTexture::GetTypeInfo())) {
                OnTextureLoaded(*texture);
            }
            break;
        default:
            break;
    }
}

void GOCSprite::OnProjectUnloading(const ResOrvaniteProject& resource) {
    if (!projectLoaded_ || resource.GetName() == nullptr || projectName_ != resource.GetName()) return;
    projectLoaded_ = false;
    if (sceneStates_ != nullptr && GetProject() != nullptr) sceneStates_->Capture(*GetProject(), projectName_);
    // The instance reads the resource's data, which is about to change.
    instance_.reset();
}

void GOCSprite::OnProjectLoaded(ResOrvaniteProject& resource) {
    UIManager* manager = GetUIManager();
    if (projectLoaded_ || manager == nullptr || resource.GetName() == nullptr || projectName_ != resource.GetName()) return;
    WarmUpGlyphs(*manager, resource);
    std::unique_ptr<ProjectInstance> instance = manager->CreateProject(resource);
    if (instance == nullptr) return;
    // The resource's tables are filled again when it resolves; this instance starts empty
    // and takes each texture as it loads.
    std::vector<std::unique_ptr<OrvaniteTextureTable>> tables;
    for (const Orvanite::TextureList& list : instance->project->GetTextureLists()) {
        tables.push_back(std::make_unique<OrvaniteTextureTable>(list.GetCount()));
    }
    instance->SetTables(std::move(tables));
    instance_ = std::move(instance);
    for (LayerController* controller : controllers_) {
        const OrvaniteLayerHandle& handle = controller->GetLayerHandle();
        if (!controller->IsDuplicatedLayer() || handle.GetProjectName() != instance_->project->GetName()) continue;
        Orvanite::Scene* scene = instance_->project->FindScene(handle.GetSceneName());
        Orvanite::Layer* original = scene != nullptr ? scene->FindLayerById(handle.GetLayerId()) : nullptr;
        if (original == nullptr) continue;
        std::shared_ptr<Orvanite::Layer> copy = original->Clone();
        copy->SetName(handle.GetLayerName());
        scene->AddLayer(std::move(copy));
    }
    NotifyProjectChanged();
    projectLoaded_ = true;
    if (sceneStates_ != nullptr && sceneStates_->projectName == projectName_) sceneStates_->Apply(*instance_->project);
}

void GOCSprite::OnTextureLoaded(const rk::fnd::ManagedResource& texture) {
    if (!projectLoaded_ || instance_ == nullptr || texture.GetName() == nullptr) return;
    platform::gpu::ShaderResourceView* view = GetTextureView(static_cast<const rk::gfnd::ResTexture*>(&texture));
    const auto& lists = instance_->project->GetTextureLists();
    for (size_t l = 0; l < lists.size() && l < instance_->tables.size(); ++l) {
        for (uint32_t t = 0; t < lists[l].GetCount(); ++t) {
            if (lists[l].GetTextureName(t) == texture.GetName()) instance_->tables[l]->SetTexture(t, view, lists[l].GetTextureFlags(t));
        }
    }
}

}  // namespace rk::ui
