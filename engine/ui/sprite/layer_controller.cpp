#include "engine/ui/sprite/layer_controller.h"

#include <cmath>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/sprite/goc_sprite.h"

namespace rk::ui {
namespace {

// Play operations start from the animation's start (its end when reversed).
constexpr float kFrameFromStart = -1.0f;

uint32_t ReverseBytes(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

int32_t ToRotationUnits(float radians) { return static_cast<int32_t>(std::lround(radians * Orvanite::kRadiansToUnits)); }

bool HasSize(const Orvanite::Cast* cast) {
    return cast->GetKind() == Orvanite::kCastKindImage || cast->GetKind() == Orvanite::kCastKindSlice;
}

}  // namespace

LayerController::LayerController(qel::fnd::IAllocator* allocator, GOCSprite* sprite, Orvanite::Layer* layer, uint16_t id)
    : ReferencedObject(allocator), sprite_(sprite), layer_(layer, sprite), id_(id) {
    BindPositionCast();
}

LayerController::~LayerController() { endDelegate_ = nullptr; }

void LayerController::BindPositionCast() {
    Orvanite::Layer* layer = layer_.Get();
    // A layer shown by a reference cast is placed by that cast, not by its own "pos".
    Orvanite::Cast* cast = layer != nullptr && layer->GetParentCast() == nullptr ? layer->FindCast(kPositionCastName) : nullptr;
    positionCast_.Assign(cast, cast != nullptr ? sprite_ : nullptr);
}

bool LayerController::StartLayerAnimation(uint32_t index, float frame, bool reverse) {
    Orvanite::Layer* layer = layer_.Get();
    if (layer == nullptr) return false;
    const bool selected = layer->SetAnimationIndex(index);
    layer->SetReverse(reverse);
    layer->SetHidden(false);
    layer->SetPaused(false);
    if (selected) layer->SetFrame(frame >= 0.0f ? frame : (reverse ? layer->GetEndFrame() : layer->GetStartFrame()));
    layer->Update(0.0f);
    return selected;
}

int32_t LayerController::GetAnimationIndex(std::string_view name) const {
    const Orvanite::Layer* layer = layer_.Get();
    return layer != nullptr ? layer->GetAnimationIndex(name) : -1;
}

bool LayerController::PlayAnimation(std::string_view name) { return PlayAnimationWithCallback(name, nullptr); }

bool LayerController::PlayAnimationWithCallback(std::string_view name, const EndDelegate& delegate) {
    const int32_t index = GetAnimationIndex(name);
    if (index < 0) return false;
    layer_.Get()->SetPaused(true);
    ClearQueue();
    endDelegate_ = delegate;
    return StartLayerAnimation(static_cast<uint32_t>(index), kFrameFromStart, false);
}

void LayerController::QueueAnimation(std::string_view name) {
    const int32_t index = GetAnimationIndex(name);
    if (index >= 0 && queue_.size() < kMaxQueuedAnimations) queue_.push_back(static_cast<uint32_t>(index));
}

void LayerController::PlayQueue() { PlayQueueWithCallback(nullptr); }

void LayerController::PlayQueueWithCallback(const EndDelegate& delegate) {
    if (queue_.empty()) return;
    queuePosition_ = 0;
    StartQueueEntry(0, delegate);
}

void LayerController::StartQueueEntry(size_t entry, const EndDelegate& delegate) {
    // The delegate may be this controller's own: copy it before clearing.
    EndDelegate copy = delegate;
    endDelegate_ = std::move(copy);
    StartLayerAnimation(queue_[entry], kFrameFromStart, false);
}

void LayerController::ClearQueue() {
    // The storage stays: buttons queue their sequences again at every move of a menu.
    queue_.clear();
    queuePosition_ = -1;
    endDelegate_ = nullptr;
}

void LayerController::Stop() {
    ClearQueue();
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetPaused(true);
}

void LayerController::StopAnimation() {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetPaused(true);
    queuePosition_ = -1;
}

bool LayerController::IsCurrentAnimation(std::string_view name) const {
    const Orvanite::Layer* layer = layer_.Get();
    return layer != nullptr && layer->GetCurrentAnimationName() == name;
}

bool LayerController::IsAnimationEnd() const {
    const Orvanite::Layer* layer = layer_.Get();
    if (layer == nullptr || layer->IsLooping()) return false;
    return layer->IsReverse() ? layer->GetFrame() <= layer->GetStartFrame() : layer->GetEndFrame() <= layer->GetFrame();
}

bool LayerController::IsAnimationSettled() const {
    const Orvanite::Layer* layer = layer_.Get();
    if (layer == nullptr) return false;
    if (queuePosition_ < 0) return layer->IsLooping() || IsAnimationEnd();
    return IsLastQueuedRunning(true);
}

bool LayerController::IsLastQueuedRunning(bool loopRequired) const {
    if (queue_.empty() || queuePosition_ != static_cast<int32_t>(queue_.size()) - 1) return false;
    const Orvanite::Layer* layer = layer_.Get();
    return !loopRequired || (layer != nullptr && layer->IsLooping());
}

bool LayerController::IsVisible() const {
    const Orvanite::Layer* layer = layer_.Get();
    return layer != nullptr && !layer->IsHidden();
}

float LayerController::GetFrame() const {
    const Orvanite::Layer* layer = layer_.Get();
    return layer != nullptr ? layer->GetFrame() : 0.0f;
}

void LayerController::SetFrame(float frame) {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetFrame(frame);
}

void LayerController::SetSpeed(float speed) {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetSpeed(speed);
}

void LayerController::SetVisible(bool visible) {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetHidden(!visible);
}

void LayerController::SetLayerPosition(const Vector3& position) {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetPosition(position[0], position[1], position[2]);
}

void LayerController::SetLayerScale(const Vector3& scale) {
    if (Orvanite::Layer* layer = layer_.Get()) layer->SetScale(scale[0], scale[1], scale[2]);
}

bool LayerController::ApplyAnimation(std::string_view name, float frame, bool byRatio, float ratio) {
    Orvanite::Layer* layer = layer_.Get();
    if (layer == nullptr) return false;
    const int32_t savedIndex = layer->GetCurrentAnimationIndex();
    const float savedFrame = layer->GetFrame();
    const int32_t index = layer->GetAnimationIndex(name);
    if (byRatio && index >= 0) {
        layer->SetAnimationIndex(static_cast<uint32_t>(index));
        layer->Update(0.0f);
        frame = ratio * layer->GetEndFrame();
    }
    // A name the layer lacks still shows, unpauses and re-evaluates the layer.
    const bool started = StartLayerAnimation(index >= 0 ? static_cast<uint32_t>(index) : UINT32_MAX, frame, false);
    if (savedIndex >= 0) {
        // The posed values stay until the restored animation drives those tracks again.
        layer->SetAnimationIndex(static_cast<uint32_t>(savedIndex));
        layer->SetFrame(savedFrame);
    }
    return started;
}

bool LayerController::ApplyAnimationAtIntFrame(std::string_view name, uint32_t frame) {
    return ApplyAnimation(name, static_cast<float>(frame), false, 0.0f);
}

bool LayerController::ApplyAnimationAtFrame(std::string_view name, float frame) { return ApplyAnimation(name, frame, false, 0.0f); }

bool LayerController::ApplyAnimationAtRatio(std::string_view name, float ratio) { return ApplyAnimation(name, 0.0f, true, ratio); }

Orvanite::Cast* LayerController::FindCastDeep(std::string_view name) const {
    const Orvanite::Layer* layer = layer_.Get();
    return layer != nullptr ? layer->FindCast(name) : nullptr;
}

OrvaniteCastHandle LayerController::GetCast(std::string_view name) const { return OrvaniteCastHandle(FindCastDeep(name), sprite_); }

bool LayerController::GetCastWorldPosition(std::string_view name, Vector3* out) const {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    *out = cast->GetWorldPosition();
    return true;
}

bool LayerController::GetCastWorldRotation(std::string_view name, Vector3* out) const {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    *out = cast->GetWorldRotation();
    return true;
}

bool LayerController::GetCastColor(std::string_view name, uint32_t* out) const {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    *out = ReverseBytes(cast->GetTransform().color);
    return true;
}

bool LayerController::SetCastColor(std::string_view name, uint32_t color) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    cast->GetTransform().SetColor(ReverseBytes(color));
    return true;
}

bool LayerController::GetCastSize(std::string_view name, std::array<float, 2>* out) const {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr || !HasSize(cast)) return false;
    *out = {cast->GetWidth(), cast->GetHeight()};
    return true;
}

bool LayerController::GetCastWorldSize(std::string_view name, std::array<float, 2>* out) const {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr || !HasSize(cast)) return false;
    *out = cast->GetWorldSize();
    return true;
}

bool LayerController::SetCastPosition(std::string_view name, const Vector3& position) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    cast->GetTransform().SetPosition(position[0], position[1], position[2]);
    return true;
}

bool LayerController::SetCastRotation(std::string_view name, const Vector3& rotation) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    cast->GetTransform().SetRotation(ToRotationUnits(rotation[0]), ToRotationUnits(rotation[1]), ToRotationUnits(rotation[2]));
    return true;
}

bool LayerController::SetCastCropIndex(std::string_view name, int32_t slot, int32_t index) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr || cast->GetKind() != Orvanite::kCastKindImage || (slot != 0 && slot != 1)) return false;
    cast->SetCropIndexAt(slot, index);
    return true;
}

bool LayerController::SetCastText(std::string_view name, const char* text) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr || text == nullptr) return false;
    cast->SetText(text);
    return true;
}

bool LayerController::SetCastVisible(std::string_view name, bool visible) {
    Orvanite::Cast* cast = FindCastDeep(name);
    if (cast == nullptr) return false;
    cast->SetHidden(!visible);
    cast->GetTransform().display = visible ? 1 : 0;
    return true;
}

LayerController* LayerController::GetRefCastLayer(std::string_view name, uint16_t id) const {
    return GetRefCastLayerOf(FindCastDeep(name), id);
}

LayerController* LayerController::GetRefCastLayerOf(Orvanite::Cast* referenceCast, uint16_t id) const {
    if (referenceCast == nullptr || referenceCast->GetKind() != Orvanite::kCastKindReference || sprite_ == nullptr) return nullptr;
    return sprite_->GetOrCreateController(referenceCast->GetShownLayer(), id);
}

void LayerController::SetFollowCast(const OrvaniteCastHandle& cast) {
    followCast_.Reset();
    if (!cast.Resolves()) {
        followCast_.SetSprite(nullptr);
        return;
    }
    followCast_ = cast;
    followCast_.SetOwner(this);
}

void LayerController::SetFollowCastFrom(Orvanite::Cast* cast) { followCast_.Assign(cast, cast != nullptr ? sprite_ : nullptr); }

void LayerController::MarkDuplicatedLayer(bool duplicated) {
    flags_ = duplicated ? (flags_ | kFlagDuplicated) : (flags_ & ~kFlagDuplicated);
}

void LayerController::SetDuplicatedLayerName(std::string_view name) {
    Orvanite::Layer* layer = layer_.Get();
    if (!IsDuplicatedLayer() || layer == nullptr) return;
    layer->SetName(name);
    layer_.Rebind(layer);
    positionCast_.Bind(positionCast_.Get());
}

void LayerController::FireEndDelegate() {
    if (!endDelegate_) return;
    const std::string name(layer_.Get() != nullptr ? layer_.Get()->GetCurrentAnimationName() : std::string_view());
    endDelegate_(this, name.c_str());
}

void LayerController::AdvanceQueue() {
    ++queuePosition_;
    if (queuePosition_ < static_cast<int32_t>(queue_.size())) {
        FireEndDelegate();
        StartQueueEntry(static_cast<size_t>(queuePosition_), endDelegate_);
        return;
    }
    queuePosition_ = -1;
    // Cleared before the call: the delegate may start something new on this controller.
    EndDelegate delegate = std::move(endDelegate_);
    endDelegate_ = nullptr;
    if (delegate) {
        const std::string name(layer_.Get() != nullptr ? layer_.Get()->GetCurrentAnimationName() : std::string_view());
        delegate(this, name.c_str());
    }
}

void LayerController::UpdateQueue() {
    if (!IsAnimationEnd()) return;
    if (queuePosition_ >= 0) {
        AdvanceQueue();
        return;
    }
    if (!endDelegate_) return;
    EndDelegate delegate = std::move(endDelegate_);
    endDelegate_ = nullptr;
    const std::string name(layer_.Get()->GetCurrentAnimationName());
    delegate(this, name.c_str());
}

void LayerController::UpdateFollow() {
    Orvanite::Layer* layer = layer_.Get();
    if (layer == nullptr) return;
    Orvanite::Cast* position = positionCast_.Get();
    if (Orvanite::Cast* follow = followCast_.Get()) {
        follow->UpdateParentChain();
        const Orvanite::Transform& world = follow->GetTransform();
        const Vector3 at = follow->GetWorldPositionCached();
        const Vector3 scale = follow->GetWorldScaleCached();
        const Vector3 turn = follow->GetWorldRotationCached();
        if (position != nullptr) {
            Orvanite::Transform& local = position->GetTransform();
            const bool same = local.position[0] == at[0] && local.position[1] == at[1] && local.position[2] == at[2] &&
                              local.scale[0] == scale[0] && local.scale[1] == scale[1] && local.scale[2] == scale[2] &&
                              local.rotation[0] == ToRotationUnits(turn[0]) && local.rotation[1] == ToRotationUnits(turn[1]) &&
                              local.rotation[2] == ToRotationUnits(turn[2]) && local.color == world.worldColor &&
                              local.color2 == world.worldColor2;
            if (same) return;
            local.SetPosition(at[0], at[1], at[2]);
            local.SetScale(scale[0], scale[1], scale[2]);
            local.SetRotation(ToRotationUnits(turn[0]), ToRotationUnits(turn[1]), ToRotationUnits(turn[2]));
            local.SetColor(world.worldColor);
            local.SetColor2(world.worldColor2);
            layer->Update(0.0f);
            return;
        }
        layer->SetPosition(at[0], at[1], at[2]);
        layer->SetRotation(turn[0], turn[1], turn[2]);
        layer->SetScale(scale[0], scale[1], scale[2]);
        layer->SetColor(world.worldColor);
        layer->SetColor2(world.worldColor2);
        if (layer->IsRootDirty()) layer->Update(0.0f);
        return;
    }
    if (followPosition_ == nullptr) return;
    const Vector3& at = *followPosition_;
    if (position != nullptr) {
        position->GetTransform().SetPosition(at[0], at[1], at[2]);
        layer->Update(0.0f);
        return;
    }
    layer->SetPosition(at[0], at[1], at[2]);
    if (layer->IsRootDirty()) layer->Update(0.0f);
}

bool IsCastShown(const Orvanite::Cast* cast) {
    if (cast == nullptr) return false;
    // Reference nesting is bounded by the runtime, so is this walk.
    while (cast != nullptr) {
        for (const Orvanite::Cast* at = cast; at != nullptr; at = at->GetParent()) {
            if (at->IsHidden() || at->GetTransform().worldDisplay == 0) return false;
        }
        const Orvanite::Layer* layer = cast->GetLayer();
        if (layer == nullptr || layer->IsHidden() || layer->GetScene() == nullptr || layer->GetScene()->IsHidden()) return false;
        cast = layer->GetParentCast();
    }
    return true;
}

}  // namespace rk::ui
