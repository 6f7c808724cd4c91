#pragma once
#include <cstdint>

namespace qel::ut {

// The link an element embeds to sit in a LinkedList. A node that is not in a list has both
// links null, so an element can tell whether it is linked.
struct ListNode {
    ListNode* next = nullptr;
    ListNode* prev = nullptr;

    [[nodiscard]] bool IsLinked() const { return next != nullptr; }
};

// Intrusive doubly linked list closed by its own sentinel node; linking and unlinking
// never allocate. The list knows where the link sits inside an element (the link offset),
// so its iterators hand out elements rather than nodes. The sentinel points into the list
// object itself, so a list is neither copied nor moved.
template <class T>
class LinkedList {
public:
    class Iterator {
    public:
        Iterator() = default;
        Iterator(ListNode* node, uint32_t linkOffset) : node_(node), linkOffset_(linkOffset) {}

        [[nodiscard]] ListNode* Node() const { return node_; }
        T* operator*() const { return ElementOf(node_, linkOffset_); }
        T* operator->() const { return ElementOf(node_, linkOffset_); }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        Iterator& operator--() {
            node_ = node_->prev;
            return *this;
        }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        ListNode* node_ = nullptr;
        uint32_t linkOffset_ = 0;
    };

    LinkedList() { ResetSentinel(); }
    explicit LinkedList(uint32_t linkOffset) : linkOffset_(linkOffset) { ResetSentinel(); }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    void SetLinkOffset(uint32_t linkOffset) { linkOffset_ = linkOffset; }
    [[nodiscard]] uint32_t GetLinkOffset() const { return linkOffset_; }
    [[nodiscard]] uint64_t Count() const { return count_; }
    [[nodiscard]] bool IsEmpty() const { return count_ == 0; }

    Iterator begin() { return Iterator(sentinel_.next, linkOffset_); }
    Iterator end() { return Iterator(&sentinel_, linkOffset_); }
    T* Front() { return IsEmpty() ? nullptr : ElementOf(sentinel_.next, linkOffset_); }
    T* Back() { return IsEmpty() ? nullptr : ElementOf(sentinel_.prev, linkOffset_); }

    [[nodiscard]] ListNode* NodeOf(T* element) const {
        return reinterpret_cast<ListNode*>(reinterpret_cast<char*>(element) + linkOffset_);
    }

    // Links node before the position's node; returns an iterator at node.
    Iterator Insert(Iterator position, ListNode* node) {
        ListNode* before = position.Node();
        node->next = before;
        node->prev = before->prev;
        before->prev->next = node;
        before->prev = node;
        ++count_;
        return Iterator(node, linkOffset_);
    }
    Iterator Insert(Iterator position, T* element) { return Insert(position, NodeOf(element)); }
    void PushBack(T* element) { Insert(end(), NodeOf(element)); }
    void PushFront(T* element) { Insert(begin(), NodeOf(element)); }

    // Unlinks node and clears its links; returns an iterator at the node that followed.
    Iterator Erase(ListNode* node) {
        ListNode* following = node->next;
        node->prev->next = following;
        following->prev = node->prev;
        node->next = nullptr;
        node->prev = nullptr;
        --count_;
        return Iterator(following, linkOffset_);
    }
    Iterator Erase(T* element) { return Erase(NodeOf(element)); }
    // Unlinks the iterator's node (the range from it up to its old successor).
    Iterator EraseRange(Iterator it) { return Erase(it.Node()); }

    // Unlinks every node, clearing each node's links.
    void Clear() {
        ListNode* node = sentinel_.next;
        while (node != &sentinel_) {
            ListNode* following = node->next;
            node->next = nullptr;
            node->prev = nullptr;
            --count_;
            node = following;
        }
        ResetSentinel();
    }

private:
    static T* ElementOf(ListNode* node, uint32_t linkOffset) {
        return reinterpret_cast<T*>(reinterpret_cast<char*>(node) - linkOffset);
    }

    void ResetSentinel() {
        sentinel_.next = &sentinel_;
        sentinel_.prev = &sentinel_;
    }

    uint64_t count_ = 0;
    uint32_t linkOffset_ = 0;
    ListNode sentinel_;
};

}  // namespace qel::ut
