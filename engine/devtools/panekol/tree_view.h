#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/panekol/container_control.h"

namespace panekol {

// One node of a tree view: a label and the nodes below it, which it owns in the order they
// were appended.
class TreeNode {
public:
    explicit TreeNode(std::string text = {}) : text_(std::move(text)) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    [[nodiscard]] const std::string& GetText() const { return text_; }
    TreeNode* AppendChild(std::unique_ptr<TreeNode> child);
    // Releases every node below this one.
    void ClearChildren() { children_.clear(); }
    [[nodiscard]] const std::vector<std::unique_ptr<TreeNode>>& GetChildren() const { return children_; }
    [[nodiscard]] TreeNode* GetParent() const { return parent_; }
    void Expand() { expanded_ = true; }
    void Collapse() { expanded_ = false; }
    [[nodiscard]] bool IsExpanded() const { return expanded_; }

private:
    std::string text_;
    TreeNode* parent_ = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children_;
    bool expanded_ = false;
};

// A tree of labelled nodes under one root node, which the view keeps for its whole life.
class TreeView : public ScrollableControl {
public:
    static const ControlTypeInfo kTypeInfo;

    TreeView() : root_(std::make_unique<TreeNode>()) {}

    [[nodiscard]] const ControlTypeInfo* GetTypeInfo() const override { return &kTypeInfo; }
    [[nodiscard]] const char* GetClassName() const override { return "TreeView"; }

    [[nodiscard]] TreeNode* GetRoot() const { return root_.get(); }
    // Null, or a node of this view.
    void SetSelectedNode(TreeNode* node) { selected_ = node; }
    [[nodiscard]] TreeNode* GetSelectedNode() const { return selected_; }
    // Clears the selection when it lies below the root; the root stays.
    void ClearNodes();
    // Lays the shown nodes out again: the rows of the expanded nodes, top to bottom.
    void PerformLayout();
    // The rows the last layout gave, the root's children first; the root shows no row.
    [[nodiscard]] uint32_t GetVisibleRowCount() const { return visibleRows_; }

private:
    std::unique_ptr<TreeNode> root_;
    TreeNode* selected_ = nullptr;
    uint32_t visibleRows_ = 0;
};

}  // namespace panekol
