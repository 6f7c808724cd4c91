#include "engine/core/container/rb_tree.h"

#include <utility>

namespace qel::ut {
namespace {

bool IsBlack(const TreeNode* node) { return node == nullptr || node->colour == TreeNode::kBlack; }

TreeNode* Minimum(TreeNode* node) {
    while (node->left != nullptr) {
        node = node->left;
    }
    return node;
}

TreeNode* Maximum(TreeNode* node) {
    while (node->right != nullptr) {
        node = node->right;
    }
    return node;
}

}  // namespace

bool TreeNode::IsHead(const TreeNode* node) {
    return node->colour == kRed && node->parent != nullptr && node->parent->parent == node;
}

TreeNode* TreeNode::Next(TreeNode* node) {
    if (IsHead(node) || (node->parent == nullptr && node->left == node)) {
        return node->left;
    }
    if (node->right != nullptr) {
        return Minimum(node->right);
    }
    TreeNode* parent = node->parent;
    while (node == parent->right) {
        node = parent;
        parent = parent->parent;
    }
    // Climbing from the largest node of a tree whose root has no right child ends with node
    // at the head and parent at the root; the head is then the answer.
    return node->right != parent ? parent : node;
}

TreeNode* TreeNode::Previous(TreeNode* node) {
    if (IsHead(node) || (node->parent == nullptr && node->left == node)) {
        return node->right;
    }
    if (node->left != nullptr) {
        return Maximum(node->left);
    }
    TreeNode* parent = node->parent;
    while (node == parent->left) {
        node = parent;
        parent = parent->parent;
    }
    // From the smallest node of a tree whose root has no left child the climb ends with
    // node at the head and parent at the root; the head is then the answer.
    return node->left != parent ? parent : node;
}

void RbTree::InitHead(TreeNode* head) {
    head->parent = nullptr;
    head->left = head;
    head->right = head;
    head->colour = TreeNode::kRed;
}

TreeNode* RbTree::RotateLeft(TreeNode* x, TreeNode* root) {
    TreeNode* y = x->right;
    x->right = y->left;
    if (y->left != nullptr) {
        y->left->parent = x;
    }
    y->parent = x->parent;
    if (x == root) {
        root = y;
    } else if (x == x->parent->left) {
        x->parent->left = y;
    } else {
        x->parent->right = y;
    }
    y->left = x;
    x->parent = y;
    return root;
}

TreeNode* RbTree::RotateRight(TreeNode* x, TreeNode* root) {
    TreeNode* y = x->left;
    x->left = y->right;
    if (y->right != nullptr) {
        y->right->parent = x;
    }
    y->parent = x->parent;
    if (x == root) {
        root = y;
    } else if (x == x->parent->right) {
        x->parent->right = y;
    } else {
        x->parent->left = y;
    }
    y->right = x;
    x->parent = y;
    return root;
}

void RbTree::InsertFixup(TreeNode* x, TreeNode* p, TreeNode* head, bool insertLeft) {
    x->parent = p;
    x->left = nullptr;
    x->right = nullptr;
    x->colour = TreeNode::kRed;
    if (p == head) {
        head->parent = x;
        head->left = x;
        head->right = x;
    } else if (insertLeft) {
        p->left = x;
        if (p == head->left) {
            head->left = x;
        }
    } else {
        p->right = x;
        if (p == head->right) {
            head->right = x;
        }
    }

    TreeNode* root = head->parent;
    while (x != root && x->parent->colour == TreeNode::kRed) {
        TreeNode* parent = x->parent;
        TreeNode* grand = parent->parent;
        if (parent == grand->left) {
            TreeNode* uncle = grand->right;
            if (!IsBlack(uncle)) {
                parent->colour = TreeNode::kBlack;
                uncle->colour = TreeNode::kBlack;
                grand->colour = TreeNode::kRed;
                x = grand;
                continue;
            }
            if (x == parent->right) {
                x = parent;
                root = RotateLeft(x, root);
                parent = x->parent;
            }
            parent->colour = TreeNode::kBlack;
            grand->colour = TreeNode::kRed;
            root = RotateRight(grand, root);
        } else {
            TreeNode* uncle = grand->left;
            if (!IsBlack(uncle)) {
                parent->colour = TreeNode::kBlack;
                uncle->colour = TreeNode::kBlack;
                grand->colour = TreeNode::kRed;
                x = grand;
                continue;
            }
            if (x == parent->left) {
                x = parent;
                root = RotateRight(x, root);
                parent = x->parent;
            }
            parent->colour = TreeNode::kBlack;
            grand->colour = TreeNode::kRed;
            root = RotateLeft(grand, root);
        }
    }
    root->colour = TreeNode::kBlack;
    head->parent = root;
}

void RbTree::Erase(TreeNode* z, TreeNode* head) {
    TreeNode* root = head->parent;
    TreeNode* y = z;
    TreeNode* x = nullptr;
    TreeNode* xParent = nullptr;

    if (z->left == nullptr) {
        x = z->right;
    } else if (z->right == nullptr) {
        x = z->left;
    } else {
        // Two children: the in-order predecessor takes z's place.
        y = Maximum(z->left);
        x = y->left;
    }

    if (y != z) {
        z->right->parent = y;
        y->right = z->right;
        if (y != z->left) {
            xParent = y->parent;
            if (x != nullptr) {
                x->parent = y->parent;
            }
            y->parent->right = x;
            y->left = z->left;
            z->left->parent = y;
        } else {
            xParent = y;
        }
        if (root == z) {
            root = y;
        } else if (z->parent->left == z) {
            z->parent->left = y;
        } else {
            z->parent->right = y;
        }
        y->parent = z->parent;
        std::swap(y->colour, z->colour);
        // z has both children, so it is neither the smallest nor the largest node.
    } else {
        xParent = z->parent;
        if (x != nullptr) {
            x->parent = z->parent;
        }
        if (root == z) {
            root = x;
        } else if (z->parent->left == z) {
            z->parent->left = x;
        } else {
            z->parent->right = x;
        }
        if (head->left == z) {
            head->left = z->right == nullptr ? z->parent : Minimum(x);
        }
        if (head->right == z) {
            head->right = z->left == nullptr ? z->parent : Maximum(x);
        }
    }

    // z now carries the colour that left the tree.
    if (z->colour == TreeNode::kBlack) {
        while (x != root && IsBlack(x)) {
            if (x == xParent->left) {
                TreeNode* w = xParent->right;
                if (!IsBlack(w)) {
                    w->colour = TreeNode::kBlack;
                    xParent->colour = TreeNode::kRed;
                    root = RotateLeft(xParent, root);
                    w = xParent->right;
                }
                if (IsBlack(w->left) && IsBlack(w->right)) {
                    w->colour = TreeNode::kRed;
                    x = xParent;
                    xParent = xParent->parent;
                } else {
                    if (IsBlack(w->right)) {
                        w->left->colour = TreeNode::kBlack;
                        w->colour = TreeNode::kRed;
                        root = RotateRight(w, root);
                        w = xParent->right;
                    }
                    w->colour = xParent->colour;
                    xParent->colour = TreeNode::kBlack;
                    if (w->right != nullptr) {
                        w->right->colour = TreeNode::kBlack;
                    }
                    root = RotateLeft(xParent, root);
                    break;
                }
            } else {
                TreeNode* w = xParent->left;
                if (!IsBlack(w)) {
                    w->colour = TreeNode::kBlack;
                    xParent->colour = TreeNode::kRed;
                    root = RotateRight(xParent, root);
                    w = xParent->left;
                }
                if (IsBlack(w->right) && IsBlack(w->left)) {
                    w->colour = TreeNode::kRed;
                    x = xParent;
                    xParent = xParent->parent;
                } else {
                    if (IsBlack(w->left)) {
                        w->right->colour = TreeNode::kBlack;
                        w->colour = TreeNode::kRed;
                        root = RotateLeft(w, root);
                        w = xParent->left;
                    }
                    w->colour = xParent->colour;
                    xParent->colour = TreeNode::kBlack;
                    if (w->left != nullptr) {
                        w->left->colour = TreeNode::kBlack;
                    }
                    root = RotateRight(xParent, root);
                    break;
                }
            }
        }
        if (x != nullptr) {
            x->colour = TreeNode::kBlack;
        }
    }
    head->parent = root;
    if (root != nullptr) {
        root->parent = head;
    }
    z->left = nullptr;
    z->right = nullptr;
    z->parent = nullptr;
}

}  // namespace qel::ut
