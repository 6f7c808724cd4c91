#include "engine/ui/effect/goc_ui_effect.h"

#include <algorithm>
#include <utility>

#include "engine/core/transform/transform.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "engine/ui/effect/ui_effect_cast_walk.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/sprite/goc_sprite.h"

namespace rk::ui {
namespace {

constexpr uint16_t kUIEffectAlignment = 16;
constexpr const char* kEffectNameKey = "EFF_NAME";
constexpr const char* kSyncAlphaKey = "EFF_SYNC_ALPHA";
// Effects of a layout are placed where their cast is, once.
constexpr uint32_t kFixedPlacement = 6;
constexpr uint32_t kHiddenStopMode = 0;
constexpr uint8_t kOpaque = 255;
constexpr uint32_t kAlphaShift = 24;
// How far before and behind a flat layer its effects' particles may stray and still be drawn.
constexpr float kFlatLayerDepth = 4096.0f;
constexpr uint8_t kLastSortKey = 255;

const rk::game::GOComponentClass kUIEffectClass{"GOCUIEffect", &GOCUIEffect::kClassNode, nullptr,
                                                &rk::game::kEngineComponentFamily, sizeof(GOCUIEffect),
                                                &GOCUIEffect::Create, kUIEffectAlignment, nullptr};

bool IsComponentOf(const rk::game::GOComponent* component, const rk::game::GOComponentClass* record) {
    return component != nullptr && record->Matches(component->GetClassRecord());
}

bool CastAndAncestorsShown(const Orvanite::Cast& cast) {
    for (const Orvanite::Cast* current = &cast; current != nullptr; current = current->GetParent()) {
        if (current->IsHidden()) return false;
    }
    return true;
}

uint8_t CastAlpha(const Orvanite::Cast* cast) {
    return cast != nullptr ? static_cast<uint8_t>(cast->GetTransform().color >> kAlphaShift) : kOpaque;
}

}  // namespace

bool IsEffectCastVisible(const Orvanite::Cast& cast) {
    if (cast.GetTransform().display == 0) return false;
    // Each pass climbs from a cast to the reference cast that shows its layer; nesting is
    // bounded by the runtime, and so is this walk.
    const Orvanite::Cast* current = &cast;
    for (int32_t depth = 0; current != nullptr && depth <= Orvanite::kMaxReferenceDepth; ++depth) {
        if (!CastAndAncestorsShown(*current)) return false;
        const Orvanite::Layer* layer = current->GetLayer();
        if (layer == nullptr || layer->IsHidden()) return false;
        const Orvanite::Scene* scene = layer->GetScene();
        if (scene != nullptr && scene->IsHidden()) return false;
        current = layer->GetParentCast();
    }
    return current == nullptr;
}

qel::math::Quaternion EffectRotationFromAngles(float x, float y, float z) {
    const qel::math::Quaternion rx = qel::math::QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f, 0.0f}, x);
    const qel::math::Quaternion ry = qel::math::QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, y);
    const qel::math::Quaternion rz = qel::math::QuaternionFromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, z);
    return rk::math::MultiplyQuaternion(rz, rk::math::MultiplyQuaternion(ry, rx));
}

const rk::game::ClassNode GOCUIEffect::kClassNode{&rk::game::GOComponent::kClassNode};
const rk::game::GOComponentClass* GOCUIEffect::GetStaticClass() { return &kUIEffectClass; }

rk::game::GOComponent* GOCUIEffect::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCUIEffect(allocator) : nullptr;
}

GOCUIEffect::GOCUIEffect(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetClassRecord(&kUIEffectClass);
    SetFlags(kComponentFlags);
    // The object lists its components by phase only when they are attached, so the component
    // stays listed and its update does its work only while it has what it needs.
    SetUpdatePhase(kUpdatePhase, true);
}

GOCUIEffect::~GOCUIEffect() = default;

void GOCUIEffect::Setup(const void* setupRecord) {
    if (setupRecord != nullptr) stopMode_ = *static_cast<const uint8_t*>(setupRecord);
}

void GOCUIEffect::OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) {
    auto* other = static_cast<rk::game::GOComponent*>(argument);
    switch (event) {
        case kEventAttached:
            if (object != nullptr) {
                effectComponent_ = static_cast<rk::eff::GOCEffect*>(object->GetComponent(rk::eff::GOCEffect::GetStaticClass()));
                sprite_ = static_cast<GOCSprite*>(object->GetComponent(GOCSprite::GetStaticClass()));
            }
            if (sprite_ != nullptr) BuildBindings();
            break;
        case kEventDetached:
            StopAll(stopMode_);
            bindings_.clear();
            effectComponent_ = nullptr;
            sprite_ = nullptr;
            break;
        case kEventSiblingAttached:
            if (effectComponent_ == nullptr && IsComponentOf(other, rk::eff::GOCEffect::GetStaticClass())) {
                effectComponent_ = static_cast<rk::eff::GOCEffect*>(other);
            } else if (sprite_ == nullptr && IsComponentOf(other, GOCSprite::GetStaticClass())) {
                sprite_ = static_cast<GOCSprite*>(other);
                BuildBindings();
            }
            break;
        case kEventSiblingDetached:
            if (other != nullptr && other == effectComponent_) {
                effectComponent_ = nullptr;
            } else if (other != nullptr && other == sprite_) {
                // Their casts are gone with the sprite; left running, nothing would ever
                // stop them.
                StopAll(stopMode_);
                bindings_.clear();
                sprite_ = nullptr;
            }
            break;
        default:
            break;
    }
    RefreshUpdating();
}

void GOCUIEffect::RefreshUpdating() {
    updating_ = effectComponent_ != nullptr && sprite_ != nullptr && !bindings_.empty();
    if (updating_ && drawGroup_ == kNoDrawGroup) FindDrawGroup();
}

void GOCUIEffect::FindDrawGroup() {
    const auto* manager = static_cast<const rk::eff::EffectManager*>(GetService(rk::eff::EffectManager::GetStaticClass()));
    if (manager == nullptr) return;
    drawGroup_ = manager->FindDrawPass(sprite_->GetRenderGroup(), sprite_->GetDrawPriority());
}

void GOCUIEffect::BuildBindings() {
    const Orvanite::Project* project = sprite_ != nullptr ? sprite_->GetProject() : nullptr;
    if (project == nullptr) return;
    std::vector<std::pair<Orvanite::Cast*, std::string>> found;
    ForEachEffectCast(*project, [&found](Orvanite::Cast& cast) {
        const std::optional<Orvanite::UserDataValue> name = Orvanite::FindUserData(cast, kEffectNameKey);
        if (name.has_value() && name->IsString()) found.emplace_back(&cast, std::string(name->text));
    });
    bindings_.reserve(bindings_.size() + found.size());
    for (auto& [cast, name] : found) {
        UIEffectBinding& binding = bindings_.emplace_back();
        binding.effectName = std::move(name);
        binding.cast.Assign(cast, sprite_);
        const std::optional<Orvanite::UserDataValue> sync = Orvanite::FindUserData(*cast, kSyncAlphaKey);
        binding.syncAlpha = sync.has_value() ? static_cast<uint8_t>(sync->AsInt()) : 0;
    }
}

void GOCUIEffect::Update(uint32_t phase, const rk::game::StepTiming& /*timing*/) {
    if (phase != kUpdatePhase || !updating_) return;
    for (UIEffectBinding& binding : bindings_) {
        const Orvanite::Cast* cast = binding.cast.Get();
        if (cast != nullptr && IsEffectCastVisible(*cast)) {
            PlaceDrawingInCastScene(*cast);
            if (binding.effect.IsValid()) FollowCast(binding);
            if (binding.started == 0) StartEffect(binding);
        } else if (binding.started != 0) {
            StopEffect(binding, kHiddenStopMode);
        }
    }
}

void GOCUIEffect::RefreshTransform(UIEffectBinding& binding) const {
    Orvanite::Cast* cast = binding.cast.Get();
    if (cast == nullptr) return;
    const std::array<float, 3> position = cast->GetWorldPosition();
    const std::array<float, 3> rotation = cast->GetWorldRotation();
    const std::array<float, 3> scale = cast->GetWorldScale();
    binding.position = {position[0], position[1], position[2], 0.0f};
    binding.rotation = EffectRotationFromAngles(rotation[0], rotation[1], rotation[2]);
    binding.scale = {scale[0], scale[1], scale[2], 0.0f};
}

void GOCUIEffect::FollowCast(UIEffectBinding& binding) const {
    RefreshTransform(binding);
    binding.effect.SetTransform(qel::math::MakeRotationTranslationMatrix(binding.position, binding.rotation));
    binding.effect.SetScale(binding.scale);
    if (binding.syncAlpha != 0) binding.effect.SetAlpha(CastAlpha(binding.cast.Get()));
}

// The effects stand where their casts stand, in the scene's units, rather than in the space
// of the view's camera: a 3D layer's casts are seen through the scene's camera; a flat
// layer's are placed in scene units from the top-left corner, y growing downwards.
void GOCUIEffect::PlaceDrawingInCastScene(const Orvanite::Cast& cast) const {
    const Orvanite::Layer* layer = cast.GetLayer();
    const Orvanite::Scene* scene = layer != nullptr ? layer->GetScene() : nullptr;
    auto* manager = static_cast<rk::eff::EffectManager*>(GetService(rk::eff::EffectManager::GetStaticClass()));
    if (scene == nullptr || manager == nullptr) return;
    // Drawn right after the layout, under whatever is drawn over it.
    const uint8_t priority = sprite_->GetDrawPriority();
    const uint8_t sortKey = priority < kLastSortKey ? static_cast<uint8_t>(priority + 1) : kLastSortKey;
    if (layer->Is3D()) {
        const Orvanite::Camera& camera = scene->GetCameraObject();
        manager->SetDrawGroupPlacement(sprite_->GetRenderGroup(), camera.GetView(), camera.GetProjection(), sortKey);
        return;
    }
    const qel::math::Matrix44 flat = qel::math::MakeOrthographicMatrix(0.0f, scene->GetHeight(), 0.0f, scene->GetWidth(),
                                                                       -kFlatLayerDepth, kFlatLayerDepth);
    manager->SetDrawGroupPlacement(sprite_->GetRenderGroup(), qel::math::IdentityMatrix(), flat, sortKey);
}

void GOCUIEffect::StartEffect(UIEffectBinding& binding) {
    RefreshTransform(binding);
    rk::eff::EffectPlayDesc desc;
    desc.name = binding.effectName.c_str();
    desc.scaleFactor = binding.scale.x;
    desc.userValue = static_cast<uint32_t>(drawGroup_);
    desc.attachKind = kFixedPlacement;
    desc.transform.position = binding.position;
    desc.transform.rotation = binding.rotation;
    effectComponent_->PlayEffect(desc, &binding.effect);
    binding.effect.SetDrawGroup(sprite_->GetRenderGroup());
    binding.effect.Start();
    binding.started = 1;
    for (UIEffectListener* listener : listeners_) listener->OnEffectStarted(binding.effectName.c_str());
}

void GOCUIEffect::StopEffect(UIEffectBinding& binding, uint32_t mode) {
    if (binding.effect.IsValid()) {
        binding.effect.Stop(mode);
        for (UIEffectListener* listener : listeners_) listener->OnEffectStopped(binding.effectName.c_str());
    }
    binding.started = 0;
}

void GOCUIEffect::StopAll(uint32_t mode) {
    for (UIEffectBinding& binding : bindings_) StopEffect(binding, mode);
}

void GOCUIEffect::AddListener(UIEffectListener* listener) {
    if (listener != nullptr) listeners_.push_back(listener);
}

void GOCUIEffect::RemoveListener(UIEffectListener* listener) { std::erase(listeners_, listener); }

void GOCUIEffect::CollectEffectHandles(std::vector<EffectCast>& out) const {
    for (const UIEffectBinding& binding : bindings_) out.push_back({binding.effect, binding.cast.Get()});
}

}  // namespace rk::ui
