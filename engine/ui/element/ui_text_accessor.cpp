#include "engine/ui/element/ui_text_accessor.h"

#include "engine/ui/element/ui_element.h"

namespace rk::ui {
namespace {

// Depth first below (and including) the element: the first element that `accept` takes.
template <class Accept>
UIElement* FindDepthFirst(UIElement* element, Accept accept) {
    if (element == nullptr) return nullptr;
    if (accept(*element)) return element;
    for (UIElement* child : element->GetChildren()) {
        if (UIElement* found = FindDepthFirst(child, accept)) return found;
    }
    return nullptr;
}

template <class Action>
void VisitTargets(UIElement* element, Action& action) {
    if (element == nullptr) return;
    if (UITextTarget* target = element->AsTextTarget()) action(*target);
    for (UIElement* child : element->GetChildren()) VisitTargets(child, action);
}

bool AllReady(const UIElement* element) {
    if (!element->IsReady()) return false;
    for (const UIElement* child : element->GetChildren()) {
        if (!AllReady(child)) return false;
    }
    return true;
}

}  // namespace

UITextTarget* UITextAccessor::Find(std::string_view element) const {
    UIElement* found = FindDepthFirst(root_, [element](UIElement& e) {
        return e.AsTextTarget() != nullptr && (element.empty() || e.GetName() == element);
    });
    return found != nullptr ? found->AsTextTarget() : nullptr;
}

template <class Action>
void UITextAccessor::ForEach(Action action) const {
    VisitTargets(root_, action);
}

void UITextAccessor::SetLiteralText(std::string_view element, std::string_view utf8) {
    if (UITextTarget* target = Find(element)) target->SetLiteralText(utf8);
}

void UITextAccessor::SetText(std::string_view element, std::string_view key) {
    if (UITextTarget* target = Find(element)) target->SetText(key);
}

void UITextAccessor::SetTextWithStyle(std::string_view element, std::string_view key, std::string_view style) {
    if (UITextTarget* target = Find(element)) target->SetTextWithStyle(key, style);
}

void UITextAccessor::ClearText(std::string_view element) {
    if (UITextTarget* target = Find(element)) target->ClearText();
}

void UITextAccessor::SetVariableAll(std::string_view name, std::string_view value) {
    ForEach([&](UITextTarget& target) { target.SetVariable(name, value); });
}

void UITextAccessor::SetVariableTextAll(std::string_view name, const char16_t* text, size_t length) {
    ForEach([&](UITextTarget& target) { target.SetVariableText(name, text, length); });
}

void UITextAccessor::SetVariableKeyAll(std::string_view name, std::string_view key) {
    ForEach([&](UITextTarget& target) { target.SetVariableKey(name, key); });
}

void UITextAccessor::ClearVariablesAll() {
    ForEach([](UITextTarget& target) { target.ClearVariables(); });
}

void UITextAccessor::RefreshAll() {
    ForEach([](UITextTarget& target) { target.Refresh(); });
}

bool UITextAccessor::AreAllReady() const { return root_ == nullptr || AllReady(root_); }

}  // namespace rk::ui
