#include "engine/ui/element/ui_scissor_element.h"

#include "engine/ui/orvanite/cast.h"

namespace rk::ui {

UIScissorElement::UIScissorElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner)
    : UIElement(allocator, cast, owner) {
    InstallHook();
}

UIScissorElement::~UIScissorElement() {
    Orvanite::Cast* cast = GetCast();
    if (cast != nullptr && cast->GetDrawHook() == &hook_) cast->SetDrawHook(nullptr);
}

void UIScissorElement::FireFirstDelegate() {
    UIElement::FireFirstDelegate();
    InstallHook();
}

bool UIScissorElement::IsClipping() const {
    const Orvanite::Cast* cast = GetCast();
    return cast != nullptr && cast->GetDrawHook() == &hook_;
}

void UIScissorElement::InstallHook() {
    Orvanite::Cast* cast = GetCast();
    if (cast == nullptr) return;
    if (IsEnabled()) {
        cast->SetDrawHook(&hook_);
    } else if (cast->GetDrawHook() == &hook_) {
        cast->SetDrawHook(nullptr);
    }
}

}  // namespace rk::ui
