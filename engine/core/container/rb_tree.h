#pragma once
#include <cstdint>

namespace qel::ut {

// Node of a red-black tree; the element's data follows it. A tree is reached through a head
// node of the same layout: its parent is the root, its left the smallest node and its right
// the largest, and it is red while the root is always black, so a red node whose parent's
// parent is itself is the head. An empty tree's head has a null parent and points to
// itself left and right.
struct TreeNode {
    static constexpr uint8_t kRed = 0;
    static constexpr uint8_t kBlack = 1;

    TreeNode* left = nullptr;
    TreeNode* right = nullptr;
    TreeNode* parent = nullptr;
    uint8_t colour = kRed;

    // In-order successor; the head's successor is the smallest node, the largest node's is
    // the head.
    [[nodiscard]] static TreeNode* Next(TreeNode* node);
    // In-order predecessor; the head's predecessor is the largest node.
    [[nodiscard]] static TreeNode* Previous(TreeNode* node);
    [[nodiscard]] static bool IsHead(const TreeNode* node);
};

// The balancing operations beneath the engine's ordered containers. They link and unlink
// nodes the caller owns and never allocate.
class RbTree {
public:
    // Makes head the head of an empty tree.
    static void InitHead(TreeNode* head);
    [[nodiscard]] static bool IsEmpty(const TreeNode* head) { return head->parent == nullptr; }

    // Links node x as the left (or right) child of parent p, which must have no child on
    // that side, and rebalances. Inserting under the head itself starts an empty tree.
    static void InsertFixup(TreeNode* x, TreeNode* p, TreeNode* head, bool insertLeft);
    // Unlinks node z, rebalances and clears z's links.
    static void Erase(TreeNode* z, TreeNode* head);

    // Standard rotations; the returned root differs from the given one only when the rotated
    // node was the root. The head is not touched.
    [[nodiscard]] static TreeNode* RotateLeft(TreeNode* x, TreeNode* root);
    [[nodiscard]] static TreeNode* RotateRight(TreeNode* x, TreeNode* root);
};

}  // namespace qel::ut
