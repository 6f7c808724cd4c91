#include "engine/ui/element/ui_element.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/sprite/goc_sprite.h"

namespace rk::ui {
namespace {

constexpr uint32_t kHitShapePriority = 0;

}  // namespace

UIElement::UIElement(qel::fnd::IAllocator* allocator, std::string_view name, rk::game::GOComponent* owner)
    : ReferencedObject(allocator), owner_(owner), name_(name) {
    if (owner_ != nullptr) {
        collider_ = static_cast<GOCUICollider*>(owner_->GetSiblingComponent(GOCUICollider::GetStaticClass()));
    }
}

UIElement::UIElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner)
    : UIElement(allocator, cast != nullptr ? cast->GetName() : std::string_view{}, owner) {
    if (cast == nullptr) return;
    Orvanite::Layer* layer = cast->GetKind() == Orvanite::kCastKindReference ? cast->GetShownLayer() : cast->GetLayer();
    GOCSprite* sprite = GetSprite();
    tracked_ = sprite != nullptr && sprite->GetProject() != nullptr;
    if (tracked_) {
        castHandle_.Assign(cast, sprite);
        layerHandle_.Bind(layer, sprite);
    } else {
        cast_ = cast;
        layer_ = layer;
    }
    AddHitShape();
}

UIElement::~UIElement() {
    if (hitShape_ != nullptr && collider_ != nullptr) collider_->RemoveShape(hitShape_);
    for (UIElement* child : children_) {
        child->parent_ = nullptr;
        child->Release();
    }
}

void UIElement::AddHitShape() {
    // The hit area under the element's own cast comes before one elsewhere in its layer.
    Orvanite::Cast* hit = nullptr;
    Orvanite::Layer* layer = GetLayer();
    for (Orvanite::Cast* child : GetCast()->GetChildren()) {
        if (child->GetName() == kHitCastName) {
            hit = child;
            break;
        }
    }
    if (hit == nullptr && layer != nullptr) hit = layer->FindCast(kHitCastName);
    if (hit != nullptr && collider_ != nullptr) hitShape_ = collider_->AddCastQuadShape(kHitShapePriority, hit);
    if (hitShape_ != nullptr && tracked_) hitShape_->TrackThrough(castHandle_.GetSprite());
}

rk::game::GameObject* UIElement::GetGameObject() const { return owner_ != nullptr ? owner_->GetOwner() : nullptr; }

GOCSprite* UIElement::GetSprite() const {
    return owner_ != nullptr ? static_cast<GOCSprite*>(owner_->GetSiblingComponent(GOCSprite::GetStaticClass())) : nullptr;
}

void UIElement::FireFirstDelegate() {
    if (firstDelegate) firstDelegate(*this);
}

void UIElement::OnEnabledChanged() {
    if (secondDelegate) secondDelegate(*this);
}

void UIElement::NotifyListeners(UIElementEvent& event) {
    for (UIElementListener* listener : listeners_) listener->OnElementEvent(event);
}

int32_t UIElement::CountActiveChildren() const {
    return static_cast<int32_t>(
        std::count_if(children_.begin(), children_.end(), [](const UIElement* child) { return child->IsSelectable(); }));
}

void UIElement::AddChild(UIElement* child) {
    if (child == nullptr) return;
    child->AddRef();
    child->parent_ = this;
    children_.push_back(child);
}

UIElement* UIElement::FindChild(std::string_view name) const {
    const auto found = std::find_if(children_.begin(), children_.end(), [name](const UIElement* c) { return c->name_ == name; });
    return found != children_.end() ? *found : nullptr;
}

void UIElement::AddListener(UIElementListener* listener) { listeners_.push_back(listener); }

void UIElement::RemoveListener(UIElementListener* listener) { std::erase(listeners_, listener); }

bool UIElement::IsCastShown() const {
    const Orvanite::Cast* cast = GetCast();
    return cast != nullptr && !cast->IsHidden() && cast->GetTransform().display != 0;
}

void UIElement::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Orvanite::Cast* cast = GetCast();
    if (cast == nullptr) return;
    const bool wasShown = IsCastShown();
    cast->SetHidden(!enabled);
    cast->GetTransform().display = enabled ? 1 : 0;
    if (wasShown != enabled) OnEnabledChanged();
}

void UIElement::Visit(UIElementVisitor& visitor) {
    visitor.Enter(*this);
    for (UIElement* child : children_) child->Visit(visitor);
    visitor.Leave(*this);
}

}  // namespace rk::ui
