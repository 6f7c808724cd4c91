#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace panekol {

class Control;

// A saved window layout: a window's kind, size and dock as text attributes, and one child
// node per child control that keeps state. Counted: holders take a reference each.
class LayoutNode final : public rk::fnd::ReferencedObject {
public:
    // Null when the allocator gives no memory.
    [[nodiscard]] static LayoutNode* Make(qel::fnd::IAllocator* allocator);
    ~LayoutNode() override;

    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    // Replaces the value of a key already set.
    void SetAttribute(const std::string& key, std::string value);
    // Null for a key never set.
    [[nodiscard]] const std::string* FindAttribute(const std::string& key) const;
    [[nodiscard]] size_t GetAttributeCount() const { return attributes_.size(); }

    [[nodiscard]] qel::ut::Array<LayoutNode*>& GetChildren() { return children_; }
    [[nodiscard]] const qel::ut::Array<LayoutNode*>& GetChildren() const { return children_; }

    // Replaces the attributes and children with the window's present state; children of the
    // plain kind keep none and are dropped. False when a child node could not be made.
    bool Capture(const Control& window);
    // The window takes the saved size and dock, then each child the saved state of its own
    // child node, but only while the window still has as many children as were saved.
    void Apply(Control& window) const;

private:
    explicit LayoutNode(qel::fnd::IAllocator* allocator);

    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    qel::ut::Array<LayoutNode*> children_;
};

}  // namespace panekol

namespace rk::dbg {

// Releases the node at the position and closes the gap; the position then holds the node
// that followed.
uint64_t EraseLayoutNode(qel::ut::Array<panekol::LayoutNode*>& nodes, uint64_t position);
// Releases every node, last first; the buffer stays for reuse.
void ReleaseLayoutNodes(qel::ut::Array<panekol::LayoutNode*>& nodes);

}  // namespace rk::dbg
