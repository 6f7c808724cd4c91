#include "engine/core/registration/singleton_node.h"

namespace qel::fnd {
namespace {

// Constant-initialised, so registrations made by any static initialiser find it ready.
constinit SingletonList gSingletons;

struct NodeQueue {
    SingletonNode* head = nullptr;
    SingletonNode* tail = nullptr;

    void Append(SingletonNode* node) {
        node->next = nullptr;
        if (tail == nullptr) {
            head = node;
        } else {
            tail->next = node;
        }
        tail = node;
    }
};

SingletonNode* Reverse(SingletonNode* head) {
    SingletonNode* reversed = nullptr;
    while (head != nullptr) {
        SingletonNode* next = head->next;
        head->next = reversed;
        reversed = head;
        head = next;
    }
    return reversed;
}

}  // namespace

void SingletonList::Register(SingletonNode& node) {
    SingletonNode** link = &head_;
    while (*link != nullptr && (*link)->order > node.order) {
        link = &(*link)->next;
    }
    node.next = *link;
    *link = &node;
}

bool SingletonList::CreateAll() {
    NodeQueue created;
    NodeQueue waiting;
    SingletonNode* node = head_;
    while (node != nullptr) {
        SingletonNode* next = node->next;
        if (node->instance == nullptr && node->create != nullptr) {
            node->instance = node->create();
        }
        if (node->instance == nullptr && node->create != nullptr) {
            waiting.Append(node);
        } else {
            created.Append(node);
        }
        node = next;
    }

    bool progress = true;
    while (waiting.head != nullptr && progress) {
        progress = false;
        NodeQueue stillWaiting;
        for (node = waiting.head; node != nullptr;) {
            SingletonNode* next = node->next;
            node->instance = node->create();
            if (node->instance != nullptr) {
                created.Append(node);
                progress = true;
            } else {
                stillWaiting.Append(node);
            }
            node = next;
        }
        waiting = stillWaiting;
    }

    // Whatever never succeeded stays registered behind the created ones.
    for (node = waiting.head; node != nullptr;) {
        SingletonNode* next = node->next;
        created.Append(node);
        node = next;
    }
    head_ = created.head;
    return waiting.head == nullptr;
}

void SingletonList::DestroyAll() {
    // Walk the list backwards without allocating: reverse it, destroy, restore it.
    head_ = Reverse(head_);
    for (SingletonNode* node = head_; node != nullptr; node = node->next) {
        if (node->destroy != nullptr && node->instance != nullptr) {
            node->destroy(node->instance);
            node->instance = nullptr;
        }
    }
    head_ = Reverse(head_);
}

SingletonList& GetSingletonList() { return gSingletons; }

bool CreateAllSingletons() { return gSingletons.CreateAll(); }

void DestroyAllSingletons() { gSingletons.DestroyAll(); }

}  // namespace qel::fnd
