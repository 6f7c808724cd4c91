#pragma once

namespace rk::vadrel {

// Doubly linked node of the renderer's hashed registries. A list head has the same shape:
// its `next` is the first element and the first element's `previous` is the head, so an
// element can unlink itself without knowing its list.
struct IntrusiveListNode {
    IntrusiveListNode* previous = nullptr;
    IntrusiveListNode* next = nullptr;

    [[nodiscard]] bool IsLinked() const { return previous != nullptr; }

    static void InsertAfter(IntrusiveListNode& head, IntrusiveListNode& node) {
        node.previous = &head;
        node.next = head.next;
        if (head.next != nullptr) {
            head.next->previous = &node;
        }
        head.next = &node;
    }

    static void Unlink(IntrusiveListNode& node) {
        if (node.previous != nullptr) {
            node.previous->next = node.next;
        }
        if (node.next != nullptr) {
            node.next->previous = node.previous;
        }
        node.previous = nullptr;
        node.next = nullptr;
    }

    // For records that sit in two lists at once.
    static void Unlink(IntrusiveListNode& first, IntrusiveListNode& second) {
        Unlink(first);
        Unlink(second);
    }
};

}  // namespace rk::vadrel
