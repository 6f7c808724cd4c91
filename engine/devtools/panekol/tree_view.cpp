#include "engine/devtools/panekol/tree_view.h"

namespace panekol {

namespace {

uint32_t CountTreeViewRows(const TreeNode& node) {
    if (!node.IsExpanded()) return 0;
    uint32_t rows = 0;
    for (const std::unique_ptr<TreeNode>& child : node.GetChildren()) rows += 1 + CountTreeViewRows(*child);
    return rows;
}

}  // namespace

const ControlTypeInfo TreeView::kTypeInfo{"TreeView", &ScrollableControl::kTypeInfo};

TreeNode* TreeNode::AppendChild(std::unique_ptr<TreeNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

void TreeView::ClearNodes() {
    if (selected_ != root_.get()) selected_ = nullptr;
    root_->ClearChildren();
    visibleRows_ = 0;
}

void TreeView::PerformLayout() {
    visibleRows_ = CountTreeViewRows(*root_);
    LayoutChildren();
}

}  // namespace panekol
