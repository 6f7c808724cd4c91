#include "engine/ui/element/ui_container_element.h"

#include <algorithm>

namespace rk::ui {
namespace {

constexpr size_t kContainerReserve = 4;
constexpr size_t kElementReserve = 8;

}  // namespace

UIContainerElement::UIContainerElement(qel::fnd::IAllocator* allocator, rk::game::GOComponent* owner, Orvanite::Cast* cast,
                                       UIContainerElement* parent)
    : UIElement(allocator, cast, owner), parent_(parent) {
    SetTypeName(kTypeName);
    containers_.reserve(kContainerReserve);
    elements_.reserve(kElementReserve);
    if (parent_ != nullptr) parent_->AddContainer(this);
}

UIContainerElement::~UIContainerElement() {
    for (UIContainerElement* child : containers_) {
        child->parent_ = nullptr;
        child->Release();
    }
    for (UIElement* element : elements_) element->Release();
    if (parent_ != nullptr) parent_->ForgetContainer(this);
}

void UIContainerElement::AddContainer(UIContainerElement* child) {
    child->AddRef();
    containers_.push_back(child);
    containerNames_.emplace(child->GetName(), child);
}

void UIContainerElement::ForgetContainer(UIContainerElement* child) {
    std::erase(containers_, child);
    std::erase_if(containerNames_, [child](const auto& entry) { return entry.second == child; });
}

void UIContainerElement::AddElement(UIElement* element) {
    if (element == nullptr) return;
    element->AddRef();
    elements_.push_back(element);
    elementNames_.emplace(element->GetName(), element);
}

UIContainerElement* UIContainerElement::FindContainer(std::string_view name) const {
    if (const auto found = containerNames_.find(std::string(name)); found != containerNames_.end()) return found->second;
    for (const UIContainerElement* child : containers_) {
        if (UIContainerElement* found = child->FindContainer(name)) return found;
    }
    return nullptr;
}

UIElement* UIContainerElement::FindElement(std::string_view name) const {
    if (const auto found = elementNames_.find(std::string(name)); found != elementNames_.end()) return found->second;
    for (const UIContainerElement* child : containers_) {
        if (UIElement* found = child->FindElement(name)) return found;
    }
    return nullptr;
}

UIElement* UIContainerElement::FindElementWith(const Query& query) const {
    const auto found = std::find_if(elements_.begin(), elements_.end(), [&query](const UIElement* e) { return query(*e); });
    if (found != elements_.end()) return *found;
    for (const UIContainerElement* child : containers_) {
        if (UIElement* match = child->FindElementWith(query)) return match;
    }
    return nullptr;
}

void UIContainerElement::VisitContainer(UIElementVisitor& visitor) {
    visitor.Enter(*this);
    for (UIElement* element : elements_) {
        visitor.Enter(*element);
        visitor.Leave(*element);
    }
    for (UIContainerElement* child : containers_) child->VisitContainer(visitor);
    visitor.Leave(*this);
}

}  // namespace rk::ui
