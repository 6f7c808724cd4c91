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
    cast_ = cast;
    if (cast_ == nullptr) return;
    layer_ = cast_->GetKind() == Orvanite::kCastKindReference ? cast_->GetShownLayer() : cast_->GetLayer();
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
    for (Orvanite::Cast* child : cast_->GetChildren()) {
        if (child->GetName() == kHitCastName) {
            hit = child;
            break;
        }
    }
    if (hit == nullptr && layer_ != nullptr) hit = layer_->FindCast(kHitCastName);
    if (hit != nullptr && collider_ != nullptr) hitShape_ = collider_->AddCastQuadShape(kHitShapePriority, hit);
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

bool UIElement::IsCastShown() const { return cast_ != nullptr && !cast_->IsHidden() && cast_->GetTransform().display != 0; }

void UIElement::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (cast_ == nullptr) return;
    const bool wasShown = IsCastShown();
    cast_->SetHidden(!enabled);
    cast_->GetTransform().display = enabled ? 1 : 0;
    if (wasShown != enabled) OnEnabledChanged();
}

void UIElement::Visit(UIElementVisitor& visitor) {
    visitor.Enter(*this);
    for (UIElement* child : children_) child->Visit(visitor);
    visitor.Leave(*this);
}

}  // namespace rk::ui
