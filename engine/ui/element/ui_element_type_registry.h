#pragma once
#include <span>
#include <string_view>

namespace Orvanite {
class Cast;
}

namespace qel::fnd {
class IAllocator;
}

namespace rk::game {
class GOComponent;
}

namespace rk::ui {

class UIElement;

// One element type: the cast-name prefix that makes it and its factory.
struct UIElementType {
    std::string_view prefix;
    std::string_view className;
    UIElement* (*create)(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
};

// The element types in the order they are tried; fixed for the program's life.
[[nodiscard]] std::span<const UIElementType> GetElementTypes();

// The element of the first type whose prefix begins the cast's name, holding one reference
// for the caller, its type name set to the type's class name; null when no prefix matches.
// An image cast whose name begins with "sysf_": a cast that shows text.
[[nodiscard]] bool IsTextCast(const Orvanite::Cast& cast);
[[nodiscard]] UIElement* CreateElementFromCast(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);

}  // namespace rk::ui
