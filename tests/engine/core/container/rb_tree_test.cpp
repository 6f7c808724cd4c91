#include "engine/core/container/rb_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace qel::ut {
namespace {

struct Item {
    TreeNode node;  // first, so a node pointer is the item pointer
    int key;
};

int KeyOf(TreeNode* node) { return reinterpret_cast<Item*>(node)->key; }

// A minimal ordered set over the tree, the way the engine's ordered containers use it.
class IntTree {
public:
    IntTree() { RbTree::InitHead(&head_); }

    TreeNode* Insert(Item* item) {
        TreeNode* parent = &head_;
        TreeNode* cursor = head_.parent;
        bool left = true;
        while (cursor != nullptr) {
            parent = cursor;
            left = item->key < KeyOf(cursor);
            cursor = left ? cursor->left : cursor->right;
        }
        RbTree::InsertFixup(&item->node, parent, &head_, left);
        return &item->node;
    }

    std::vector<int> Forward() {
        std::vector<int> keys;
        for (TreeNode* n = TreeNode::Next(&head_); n != &head_; n = TreeNode::Next(n)) {
            keys.push_back(KeyOf(n));
        }
        return keys;
    }
    std::vector<int> Backward() {
        std::vector<int> keys;
        for (TreeNode* n = TreeNode::Previous(&head_); n != &head_; n = TreeNode::Previous(n)) {
            keys.push_back(KeyOf(n));
        }
        return keys;
    }

    // Checks the red-black rules and the head's links; returns the black height.
    int Check() {
        TreeNode* root = head_.parent;
        if (root == nullptr) {
            EXPECT_EQ(head_.left, &head_);
            EXPECT_EQ(head_.right, &head_);
            return 0;
        }
        EXPECT_EQ(root->colour, TreeNode::kBlack);
        EXPECT_EQ(root->parent, &head_);
        TreeNode* smallest = root;
        while (smallest->left != nullptr) smallest = smallest->left;
        TreeNode* largest = root;
        while (largest->right != nullptr) largest = largest->right;
        EXPECT_EQ(head_.left, smallest);
        EXPECT_EQ(head_.right, largest);
        return BlackHeight(root);
    }

    TreeNode head_;

private:
    static int BlackHeight(TreeNode* node) {
        if (node == nullptr) return 1;
        if (node->colour == TreeNode::kRed) {
            EXPECT_TRUE(node->left == nullptr || node->left->colour == TreeNode::kBlack);
            EXPECT_TRUE(node->right == nullptr || node->right->colour == TreeNode::kBlack);
        }
        if (node->left != nullptr) {
            EXPECT_EQ(node->left->parent, node);
            EXPECT_LT(KeyOf(node->left), KeyOf(node));
        }
        if (node->right != nullptr) {
            EXPECT_EQ(node->right->parent, node);
            EXPECT_GT(KeyOf(node->right), KeyOf(node));
        }
        const int left = BlackHeight(node->left);
        const int right = BlackHeight(node->right);
        EXPECT_EQ(left, right) << "at key " << KeyOf(node);
        return left + (node->colour == TreeNode::kBlack ? 1 : 0);
    }
};

TEST(RbTreeTest, AscendingInsertsStayBalancedAndWalkInOrder) {
    IntTree tree;
    Item items[7];
    for (int i = 0; i < 7; ++i) {
        items[i].key = i + 1;
        tree.Insert(&items[i]);
        tree.Check();
    }
    EXPECT_EQ(tree.Check(), 3);
    EXPECT_EQ(tree.Forward(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tree.Backward(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
}

TEST(RbTreeTest, SingleNodeWalksToTheHeadBothWays) {
    IntTree tree;
    EXPECT_EQ(TreeNode::Next(&tree.head_), &tree.head_);
    Item only{{}, 5};
    tree.Insert(&only);
    EXPECT_EQ(TreeNode::Next(&tree.head_), &only.node);
    EXPECT_EQ(TreeNode::Next(&only.node), &tree.head_);
    EXPECT_EQ(TreeNode::Previous(&only.node), &tree.head_);
    RbTree::Erase(&only.node, &tree.head_);
    EXPECT_TRUE(RbTree::IsEmpty(&tree.head_));
    tree.Check();
}

TEST(RbTreeTest, RandomInsertsAndErasesKeepTheRulesAndTheOrder) {
    std::mt19937 random(12345);
    constexpr int kKeys = 300;
    std::vector<Item> items(kKeys);
    std::vector<bool> inTree(kKeys, false);
    std::set<int> reference;
    IntTree tree;
    for (int step = 0; step < 3000; ++step) {
        const int key = static_cast<int>(random() % kKeys);
        items[key].key = key;
        if (inTree[key]) {
            RbTree::Erase(&items[key].node, &tree.head_);
            EXPECT_EQ(items[key].node.parent, nullptr);
            reference.erase(key);
        } else {
            tree.Insert(&items[key]);
            reference.insert(key);
        }
        inTree[key] = !inTree[key];
        if (step % 50 == 0) {
            tree.Check();
        }
    }
    tree.Check();
    EXPECT_EQ(tree.Forward(), std::vector<int>(reference.begin(), reference.end()));
    EXPECT_EQ(tree.Backward(), std::vector<int>(reference.rbegin(), reference.rend()));

    for (int key : std::vector<int>(reference.begin(), reference.end())) {
        RbTree::Erase(&items[key].node, &tree.head_);
    }
    EXPECT_TRUE(RbTree::IsEmpty(&tree.head_));
    tree.Check();
}

TEST(RbTreeTest, RotationReturnsANewRootOnlyWhenTheRootTurns) {
    // 2 with children 1 and 3, rooted under a plain parent node.
    TreeNode top, one, two, three;
    two.left = &one;
    two.right = &three;
    one.parent = &two;
    three.parent = &two;
    two.parent = &top;
    top.left = &two;

    EXPECT_EQ(RbTree::RotateLeft(&two, &top), &top);
    EXPECT_EQ(top.left, &three);
    EXPECT_EQ(three.left, &two);
    EXPECT_EQ(two.parent, &three);

    EXPECT_EQ(RbTree::RotateRight(&three, &three), &two);
    EXPECT_EQ(two.right, &three);
    EXPECT_EQ(two.parent, &top);
}

}  // namespace
}  // namespace qel::ut
