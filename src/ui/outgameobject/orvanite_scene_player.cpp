#include "src/ui/outgameobject/orvanite_scene_player.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/manager/ui_object_setup.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/graphic/graphic.h"
#include "src/ui/outgame_context.h"

namespace app::ui {
namespace {

constexpr uint32_t kRenderPriority = 2;
constexpr uint32_t kUpdatePriority = 2;

bool IsRefLayerName(std::string_view name) { return name.substr(0, OrvaniteScenePlayer::kRefLayerPrefix.size()) == OrvaniteScenePlayer::kRefLayerPrefix; }

}  // namespace

SceneLayerRef::SceneLayerRef(Orvanite::Layer* layer, rk::ui::LayerController* controller)
    : layer_(layer), controller_(controller) {
    if (controller_ != nullptr) controller_->AddRef();
}

SceneLayerRef::SceneLayerRef(const SceneLayerRef& other) : SceneLayerRef(other.layer_, other.controller_) {}

SceneLayerRef& SceneLayerRef::operator=(const SceneLayerRef& other) {
    if (this != &other) *this = SceneLayerRef(other);
    return *this;
}

SceneLayerRef::SceneLayerRef(SceneLayerRef&& other) noexcept : layer_(other.layer_), controller_(other.controller_) {
    other.layer_ = nullptr;
    other.controller_ = nullptr;
}

SceneLayerRef& SceneLayerRef::operator=(SceneLayerRef&& other) noexcept {
    if (this != &other) {
        Reset();
        std::swap(layer_, other.layer_);
        std::swap(controller_, other.controller_);
    }
    return *this;
}

SceneLayerRef::~SceneLayerRef() { Reset(); }

void SceneLayerRef::Reset() {
    if (controller_ != nullptr) controller_->Release();
    controller_ = nullptr;
    layer_ = nullptr;
}

bool SceneLayerRef::IsAnimationEnded() const { return layer_ == nullptr || layer_->HasEnded(); }

OrvaniteCastRef SceneLayerRef::GetCast(std::string_view name) const {
    return OrvaniteCastRef(layer_ != nullptr ? layer_->FindCast(name) : nullptr);
}

OrvaniteScenePlayer::OrvaniteScenePlayer(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* project,
                                         const char* sceneName, bool deferComposition, const char* componentName)
    : owner_(owner), sceneName_(sceneName) {
    sprite_ = static_cast<rk::ui::GOCSprite*>(owner->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite_ == nullptr) return;
    owner->AddComponent(sprite_);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project;
    desc.name = componentName;
    desc.drawPriority = kDrawPriority;
    desc.renderPriority = kRenderPriority;
    desc.updatePriority = kUpdatePriority;
    sprite_->Setup(desc);
    // The particle effects the layout's casts name play beside the sprite.
    rk::ui::AttachLayoutEffects(owner);
    Orvanite::Project* instance = sprite_->GetProject();
    scene_ = instance != nullptr && sceneName != nullptr ? instance->FindScene(sceneName) : nullptr;
    if (scene_ != nullptr) {
        for (const auto& layer : scene_->GetLayers()) {
            if (IsRefLayerName(layer->GetName())) continue;
            (void)sprite_->CreateLayerController(sceneName, layer->GetName(), nextControllerId_++);
        }
    }
    if (!deferComposition) CreateCompositionAll(componentName);
}

rk::game::GameObject* OrvaniteScenePlayer::GetOwner() const { return owner_.Get(); }

void OrvaniteScenePlayer::CreateCompositionAll(const char* componentName) {
    std::vector<std::string_view> names;
    Orvanite::Project* project = sprite_ != nullptr ? sprite_->GetProject() : nullptr;
    if (project != nullptr) {
        for (const auto& scene : project->GetScenes()) names.push_back(scene->GetName());
    }
    CreateCompositionForScenes(names, componentName, true);
}

void OrvaniteScenePlayer::CreateCompositionForScenes(const std::vector<std::string_view>& sceneNames,
                                                     const char* componentName, bool start) {
    rk::game::GameObject* owner = owner_.Get();
    if (owner == nullptr || sprite_ == nullptr) return;
    auto* composition =
        static_cast<rk::ui::GOCUIComposition*>(owner->CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    if (componentName != nullptr) composition->SetName(componentName);
    owner->AddComponent(composition);
    composition_ = composition;
    composition->BuildElementsFromScenes(sprite_->GetProject(), sceneNames);
    for (OrvanitePlayerListener* listener : listeners_) listener->OnCompositionCreated();
    if (start) composition->StartElements();
}

void OrvaniteScenePlayer::CreateCompositionForScene(std::string_view sceneName, bool start) {
    CreateCompositionForScenes({sceneName}, nullptr, start);
}

void OrvaniteScenePlayer::RemoveComponents() {
    rk::game::GameObject* owner = owner_.Get();
    if (owner == nullptr) return;
    if (sprite_ != nullptr) owner->RemoveComponent(sprite_);
    if (composition_ != nullptr) owner->RemoveComponent(composition_);
    sprite_ = nullptr;
    composition_ = nullptr;
    scene_ = nullptr;
}

void OrvaniteScenePlayer::SetDrawPriority(uint8_t priority) {
    if (sprite_ != nullptr) sprite_->SetDrawPriority(priority);
}

void OrvaniteScenePlayer::AddPlayerListener(OrvanitePlayerListener* listener) { listeners_.push_back(listener); }

void OrvaniteScenePlayer::RemovePlayerListener(OrvanitePlayerListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

SceneLayerRef OrvaniteScenePlayer::GetLayer(std::string_view name) const {
    if (sprite_ == nullptr) return {};
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        Orvanite::Layer* layer = controller->GetLayer();
        if (layer != nullptr && layer->GetName() == name) return SceneLayerRef(layer, controller);
    }
    return {};
}

rk::ui::LayerController* OrvaniteScenePlayer::GetLayerController(std::string_view name) const {
    if (sprite_ == nullptr) return nullptr;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        if (controller->GetLayerHandle().GetLayerName() == name) return controller;
    }
    return nullptr;
}

rk::ui::OrvaniteLayerHandle OrvaniteScenePlayer::GetLayerHandle(std::string_view name) const {
    rk::ui::LayerController* controller = GetLayerController(name);
    return controller != nullptr ? controller->GetLayerHandle() : rk::ui::OrvaniteLayerHandle();
}

Orvanite::Layer* OrvaniteScenePlayer::FindLayer(std::string_view name) const {
    rk::ui::LayerController* controller = GetLayerController(name);
    return controller != nullptr ? controller->GetLayer() : nullptr;
}

SceneLayerRef OrvaniteScenePlayer::GetRefCastLayer(std::string_view layerName, std::string_view castName) const {
    return FindRefCastIn(layerName, false, castName);
}

SceneLayerRef OrvaniteScenePlayer::FindRefCastLayer(std::string_view castName) const {
    return FindRefCastIn({}, true, castName);
}

SceneLayerRef OrvaniteScenePlayer::FindRefCastIn(std::string_view layerName, bool anyLayer,
                                                 std::string_view castName) const {
    if (sprite_ == nullptr) return {};
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        Orvanite::Layer* layer = controller->GetLayer();
        if (layer == nullptr || (!anyLayer && layer->GetName() != layerName)) continue;
        Orvanite::Cast* cast = layer->FindCast(castName);
        if (cast != nullptr && cast->GetShownLayer() != nullptr) return SceneLayerRef(cast->GetShownLayer(), nullptr);
    }
    return {};
}

void OrvaniteScenePlayer::SetAnimationAllById(uint32_t id, bool force) {
    if (sprite_ == nullptr) return;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        Orvanite::Layer* layer = controller->GetLayer();
        if (layer == nullptr) continue;
        const int32_t before = layer->GetCurrentAnimationIndex();
        const float frame = layer->GetFrame();
        // Selecting the running animation again would rewind it; without force it keeps going.
        if (layer->SetAnimationById(id) && !force && layer->GetCurrentAnimationIndex() == before) layer->SetFrame(frame);
    }
}

void OrvaniteScenePlayer::SetAnimationAllByName(std::string_view name, bool force) {
    if (sprite_ == nullptr) return;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        Orvanite::Layer* layer = controller->GetLayer();
        if (layer == nullptr || layer->GetAnimationIndex(name) < 0) continue;
        if (!force && layer->GetCurrentAnimationName() == name) continue;
        layer->SetAnimation(name);
    }
}

void OrvaniteScenePlayer::SetVisibleAll(bool visible) {
    if (sprite_ == nullptr) return;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) controller->SetVisible(visible);
}

bool OrvaniteScenePlayer::AreAllLayersEnded() const {
    if (sprite_ == nullptr) return true;
    return std::all_of(sprite_->GetControllers().begin(), sprite_->GetControllers().end(), [](const rk::ui::LayerController* c) {
        const Orvanite::Layer* layer = c->GetLayer();
        return layer == nullptr || layer->HasEnded();
    });
}

void OrvaniteScenePlayer::Pose(const SceneLayerRef& ref, std::string_view animation, bool withFrame, float frame) {
    Orvanite::Layer* layer = ref.Get();
    if (layer == nullptr || layer->GetAnimationIndex(animation) < 0) return;
    const int32_t previous = layer->GetCurrentAnimationIndex();
    const float previousFrame = layer->GetFrame();
    layer->SetAnimation(animation);
    if (withFrame) layer->SetFrame(frame);
    layer->Update(0.0f);
    if (previous >= 0) {
        layer->SetAnimationIndex(static_cast<uint32_t>(previous));
        layer->SetFrame(previousFrame);
    }
}

void OrvaniteScenePlayer::PoseLayerAnimation(const SceneLayerRef& layer, std::string_view animation) {
    Pose(layer, animation, false, 0.0f);
}

void OrvaniteScenePlayer::PoseLayerAnimationAtFrame(const SceneLayerRef& layer, std::string_view animation, float frame) {
    Pose(layer, animation, true, frame);
}

void OrvaniteScenePlayer::PoseLayerAnimationStart(std::string_view layerName, std::string_view animation) {
    Pose(GetLayer(layerName), animation, false, 0.0f);
}

void OrvaniteScenePlayer::ApplyLayerAnimationAtFrame(std::string_view layerName, std::string_view animation, float frame) {
    rk::ui::LayerController* controller = GetLayerController(layerName);
    if (controller != nullptr) (void)controller->ApplyAnimationAtFrame(animation, frame);
}

void OrvaniteScenePlayer::ApplyRefCastAnimationAtFrame(const char* castName, std::string_view layerName,
                                                        std::string_view animation, float frame) {
    rk::ui::LayerController* controller = GetLayerController(layerName);
    if (controller == nullptr || sprite_ == nullptr) return;
    const auto cached = std::find_if(refCasts_.begin(), refCasts_.end(),
                                     [castName](const RefCastEntry& e) { return std::string_view(e.castName) == castName; });
    if (cached != refCasts_.end()) {
        rk::ui::LayerController* shown = sprite_->GetLayerController(cached->controllerId);
        if (shown != nullptr) (void)shown->ApplyAnimationAtFrame(animation, frame);
        return;
    }
    rk::ui::LayerController* shown = controller->GetRefCastLayer(castName, nextControllerId_);
    if (shown == nullptr) return;
    (void)shown->ApplyAnimationAtFrame(animation, frame);
    refCasts_.push_back({castName, nextControllerId_++});
}

void OrvaniteScenePlayer::PlayLayerSequence(std::string_view layerName, std::string_view first, std::string_view second) {
    rk::ui::LayerController* controller = GetLayerController(layerName);
    if (controller == nullptr) return;
    controller->SetVisible(true);
    controller->ClearQueue();
    if (controller->HasAnimation(first)) controller->QueueAnimation(first);
    if (controller->HasAnimation(second)) controller->QueueAnimation(second);
    controller->PlayQueue();
}

void OrvaniteScenePlayer::JumpToEnd(std::string_view layerName) {
    SceneLayerRef layer = GetLayer(layerName);
    if (!layer.IsNull() && layer.Get()->GetCurrentAnimationIndex() >= 0) layer.Get()->SetFrame(layer.Get()->GetEndFrame());
}

void OrvaniteScenePlayer::JumpToEndAll(std::string_view exceptAnimation) {
    if (sprite_ == nullptr) return;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        Orvanite::Layer* layer = controller->GetLayer();
        if (layer == nullptr || layer->GetCurrentAnimationIndex() < 0) continue;
        if (!exceptAnimation.empty() && layer->GetCurrentAnimationName() == exceptAnimation) continue;
        layer->SetFrame(layer->GetEndFrame());
    }
}

template <typename Action>
void OrvaniteScenePlayer::ForEachSceneLayerController(Action action) const {
    if (sprite_ == nullptr) return;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        if (!IsRefLayerName(controller->GetLayerHandle().GetLayerName())) action(controller);
    }
}

void OrvaniteScenePlayer::SetScaleAll(float scale) {
    ForEachSceneLayerController([scale](rk::ui::LayerController* controller) { controller->SetLayerScale({scale, scale, scale}); });
}

void OrvaniteScenePlayer::SetUserDataAll(void* data) {
    ForEachSceneLayerController([data](rk::ui::LayerController* controller) { controller->SetUserData(data); });
}

bool OrvaniteScenePlayer::ReplaceListTexture(std::string_view entryName, const rk::gfnd::ResTexture* texture,
                                             const char* listName) {
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    if (instance == nullptr) return false;
    return rk::ui::GOCUIComposition::SetCastTexture(texture, *instance, listName != nullptr ? listName : "", entryName);
}

bool OrvaniteScenePlayer::ReplaceListTextureByIndex(uint16_t index, const rk::gfnd::ResTexture* texture,
                                                    const char* listName) {
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    if (instance == nullptr) return false;
    return rk::ui::GOCUIComposition::SetCastTextureByIndex(texture, *instance, listName != nullptr ? listName : "", index);
}

// A copy shares its original's layer id, so the controller of the very layer comes first.
void OrvaniteScenePlayer::RemoveLayer(SceneLayerRef* layer) {
    if (sprite_ == nullptr || layer == nullptr || layer->IsNull()) return;
    rk::ui::LayerController* match = nullptr;
    for (rk::ui::LayerController* controller : sprite_->GetControllers()) {
        const Orvanite::Layer* own = controller->GetLayer();
        if (own == layer->Get()) {
            match = controller;
            break;
        }
        if (match == nullptr && own != nullptr && own->GetLayerId() == layer->Get()->GetLayerId()) match = controller;
    }
    if (match == nullptr) return;
    sprite_->ReleaseController(match);
    layer->Reset();
}

rk::ui::LayerController* OrvaniteScenePlayer::AddLayerController(const SceneLayerRef& layer) {
    if (sprite_ == nullptr || layer.IsNull()) return nullptr;
    return sprite_->GetOrCreateController(layer.Get(), static_cast<uint16_t>(sprite_->GetControllers().size()));
}

void OrvaniteScenePlayer::ApplyRenderParams() const {
    Graphic* graphic = OutgameContext::CurrentGraphic();
    if (graphic == nullptr) return;
    constexpr float kRadiansPerUnit = 2.0f * std::numbers::pi_v<float> / 65536.0f;
    const RenderParams& p = renderParams_;
    graphic->RotateZ(-static_cast<float>(p.rotation) * kRadiansPerUnit);
    const float mirrorX = (p.flags & kMirrorX) != 0 ? -1.0f : 1.0f;
    const float mirrorY = (p.flags & kMirrorY) != 0 ? -1.0f : 1.0f;
    graphic->Scale(p.scale[0] * mirrorX, p.scale[1] * mirrorY, 1.0f);
    graphic->Translate(-p.position[0], p.position[1], 0.0f);
}

SceneLayerRef OrvaniteScenePlayer::DuplicateLayer(const SceneLayerRef& layer) { return Duplicate(layer, nullptr, false); }

SceneLayerRef OrvaniteScenePlayer::DuplicateLayerAtEnd(const SceneLayerRef& layer) { return Duplicate(layer, nullptr, true); }

SceneLayerRef OrvaniteScenePlayer::DuplicateLayerNamed(const SceneLayerRef& layer, std::string_view newName) {
    return Duplicate(layer, &newName, false);
}

SceneLayerRef OrvaniteScenePlayer::DuplicateLayerAtEndNamed(const SceneLayerRef& layer, std::string_view newName) {
    return Duplicate(layer, &newName, true);
}

SceneLayerRef OrvaniteScenePlayer::Duplicate(const SceneLayerRef& layer, const std::string_view* newName, bool atEnd) {
    Orvanite::Layer* source = layer.Get();
    Orvanite::Scene* scene = source != nullptr ? source->GetScene() : nullptr;
    if (sprite_ == nullptr || scene == nullptr) return {};
    std::shared_ptr<Orvanite::Layer> copy = source->Clone();
    if (copy == nullptr) return {};
    if (newName != nullptr) copy->SetName(std::string(*newName));
    const auto& layers = scene->GetLayers();
    const auto original = std::find_if(layers.begin(), layers.end(), [source](const auto& l) { return l.get() == source; });
    Orvanite::Layer* added = copy.get();
    if (atEnd || original == layers.end()) {
        scene->AddLayer(std::move(copy));
    } else {
        scene->AddLayerAt(static_cast<size_t>(original - layers.begin()) + 1, std::move(copy));
    }
    // The controller is bound to the copy itself: under the original's name a lookup by name
    // would find the original first.
    const SceneLayerRef bare(added, nullptr);
    return SceneLayerRef(added, AddLayerController(bare));
}

namespace {

void FadeCastStep(Orvanite::Layer* layer, std::string_view castName) {
    Orvanite::Cast* cast = layer != nullptr ? layer->FindCast(castName) : nullptr;
    if (cast == nullptr) return;
    Orvanite::Transform& transform = cast->GetTransform();
    const uint32_t alpha = transform.color >> 24;
    const uint32_t faded = alpha >= OrvaniteScenePlayer::kEventFadeStep ? alpha - OrvaniteScenePlayer::kEventFadeStep : 0;
    transform.SetColor((transform.color & 0x00FFFFFFu) | (faded << 24));
}

}  // namespace

void OrvaniteScenePlayer::OnLayerEventFadePos(Orvanite::Layer* layer) { FadeCastStep(layer, "pos"); }

void OrvaniteScenePlayer::OnLayerEventFadeRot(Orvanite::Layer* layer) { FadeCastStep(layer, "rot"); }

}  // namespace app::ui
