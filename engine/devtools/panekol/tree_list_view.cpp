#include "engine/devtools/panekol/tree_list_view.h"

#include <algorithm>
#include <cstdio>

namespace panekol {

TreeListViewItem* TreeListViewItem::AddChild(std::unique_ptr<TreeListViewItem> child) {
    if (child == nullptr) return nullptr;
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

TreeListViewItem* TreeListViewItem::FindChild(const std::string& name) const {
    for (const std::unique_ptr<TreeListViewItem>& child : children_) {
        if (child->GetName() == name) return child.get();
    }
    return nullptr;
}

std::unique_ptr<TreeListViewItem> TreeListViewItem::RemoveFromOwner() {
    return parent_ != nullptr ? parent_->Detach(this) : nullptr;
}

std::unique_ptr<TreeListViewItem> TreeListViewItem::Detach(TreeListViewItem* child) {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const std::unique_ptr<TreeListViewItem>& held) { return held.get() == child; });
    if (found == children_.end()) return nullptr;
    std::unique_ptr<TreeListViewItem> taken = std::move(*found);
    children_.erase(found);
    taken->parent_ = nullptr;
    return taken;
}

std::string FormatVariableValue(float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

std::string FormatVariableValue(int32_t value) {
    return std::to_string(value);
}

TreeListViewItem* TreeListView::AddItem(TreeListViewItem* parent, std::unique_ptr<TreeListViewItem> item) {
    return (parent != nullptr ? parent : root_.get())->AddChild(std::move(item));
}

void TreeListView::ClearItems() { root_ = std::make_unique<TreeListViewItem>(""); }

}  // namespace panekol
