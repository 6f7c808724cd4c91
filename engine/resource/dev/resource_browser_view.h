#pragma once
#include <cstdint>

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// The developer resource browser's view: offers resources to its panes, walking into pack
// files and run-time archives for the ones its filter accepts.
class ResourceBrowserView {
public:
    // The list and detail panes the view fills; the developer GUI implements them.
    class Pane {
    public:
        virtual ~Pane() = default;
        virtual void AddResource(ManagedResource* resource, ManagedResource* parent) = 0;
        virtual void Clear() {}
        virtual void Select(ManagedResource* resource) { (void)resource; }
        virtual void Refresh() {}
    };

    ResourceBrowserView(const ResourceTypeInfo* type, Pane* list, Pane* detail)
        : type_(type), list_(list), detail_(detail) {}
    virtual ~ResourceBrowserView() = default;

    // The default filter accepts resources of the view's type.
    [[nodiscard]] virtual bool Accepts(const ManagedResource* resource) const;

    // An accepted resource goes to the panes; otherwise a pack's or archive's contents are
    // offered in turn (the pack as their parent).
    void AddResource(ManagedResource* resource, ManagedResource* parent);
    // An accepted resource goes to the panes; otherwise its contents are offered to the
    // view's add slot (AddResource).
    void AddChildren(ManagedResource* resource);

    void Clear();
    void Select(ManagedResource* resource);
    void Refresh();

private:
    void AddContents(ManagedResource* container, uint32_t depth);
    void AddAt(ManagedResource* resource, ManagedResource* parent, uint32_t depth);

    const ResourceTypeInfo* type_;
    Pane* list_;
    Pane* detail_;
};

}  // namespace rk::fnd
