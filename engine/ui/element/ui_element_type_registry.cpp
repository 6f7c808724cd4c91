#include "engine/ui/element/ui_element_type_registry.h"

#include <array>

#include "engine/ui/element/ui_button_element.h"
#include "engine/ui/element/ui_list_view_element.h"
#include "engine/ui/element/ui_scissor_element.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"

namespace rk::ui {
namespace {

template <class T>
UIElement* MakeElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner) {
    return new (allocator) T(allocator, cast, owner);
}

constexpr std::array kElementTypes = {
    UIElementType{UIButtonElement::kPrefix, UIButtonElement::kTypeName, &MakeElement<UIButtonElement>},
    UIElementType{UIListViewElement::kPrefix, UIListViewElement::kTypeName, &MakeElement<UIListViewElement>},
    UIElementType{UIScissorElement::kPrefix, UIScissorElement::kTypeName, &MakeElement<UIScissorElement>},
    UIElementType{UITextElement::kPrefix, UITextElement::kTypeName, &MakeElement<UITextElement>},
};

}  // namespace

std::span<const UIElementType> GetElementTypes() { return kElementTypes; }

bool IsTextCast(const Orvanite::Cast& cast) {
    return cast.GetKind() == Orvanite::kCastKindImage && cast.GetName().starts_with(UITextElement::kPrefix);
}

UIElement* CreateElementFromCast(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner) {
    if (cast == nullptr || allocator == nullptr) return nullptr;
    for (const UIElementType& type : kElementTypes) {
        if (!cast->GetName().starts_with(type.prefix)) continue;
        UIElement* element = type.create(allocator, cast, owner);
        element->AddRef();
        element->SetTypeName(type.className);
        return element;
    }
    return nullptr;
}

}  // namespace rk::ui
