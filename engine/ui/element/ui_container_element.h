#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/element/ui_element.h"

namespace rk::ui {

// A named group of elements and of further containers, for screens that look elements up by
// name within a part of the tree. It holds a reference on each element and child container;
// the first entry of a name is the one found.
class UIContainerElement final : public UIElement {
public:
    static constexpr std::string_view kTypeName = "container";
    using Query = std::function<bool(const UIElement&)>;

    // Registers with the parent (which then holds a reference) when one is given.
    UIContainerElement(qel::fnd::IAllocator* allocator, rk::game::GOComponent* owner, Orvanite::Cast* cast,
                       UIContainerElement* parent);
    ~UIContainerElement() override;

    void AddElement(UIElement* element);
    // This container's own first, then each child container depth first.
    [[nodiscard]] UIContainerElement* FindContainer(std::string_view name) const;
    [[nodiscard]] UIElement* FindElement(std::string_view name) const;
    [[nodiscard]] UIElement* FindElementWith(const Query& query) const;
    // Enter for the container, Enter and Leave for each element, each child container, Leave.
    void VisitContainer(UIElementVisitor& visitor);

    [[nodiscard]] UIContainerElement* GetParentContainer() const { return parent_; }
    [[nodiscard]] const std::vector<UIContainerElement*>& GetContainers() const { return containers_; }
    [[nodiscard]] const std::vector<UIElement*>& GetElements() const { return elements_; }

private:
    void AddContainer(UIContainerElement* child);
    void ForgetContainer(UIContainerElement* child);

    UIContainerElement* parent_;
    std::vector<UIContainerElement*> containers_;
    std::unordered_map<std::string, UIContainerElement*> containerNames_;
    std::vector<UIElement*> elements_;
    std::unordered_map<std::string, UIElement*> elementNames_;
};

}  // namespace rk::ui
