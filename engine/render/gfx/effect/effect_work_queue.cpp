#include "engine/render/gfx/effect/effect_work_queue.h"

namespace rk::eff {

EffectWorkQueue::EffectWorkQueue() { Reset(); }

EffectWorkQueue::Node* EffectWorkQueue::TakeNode() {
    if (usedNodes_ == nodes_.size()) nodes_.push_back(std::make_unique<Node>());
    Node* node = nodes_[usedNodes_++].get();
    node->item = nullptr;
    node->back = nullptr;
    node->next.store(nullptr, std::memory_order_relaxed);
    return node;
}

void EffectWorkQueue::Reset() {
    usedNodes_ = 0;
    tail_ = TakeNode();
    head_.store(tail_, std::memory_order_release);
    count_.store(0, std::memory_order_release);
}

void EffectWorkQueue::Push(EffectWorkItem* item) {
    if (item == nullptr) return;
    Node* last = TakeNode();
    last->back = tail_;
    tail_->item = item;
    count_.fetch_add(1, std::memory_order_acq_rel);
    // The item is in place before a popping job can see the new last node.
    tail_->next.store(last, std::memory_order_release);
    tail_ = last;
}

EffectWorkItem* EffectWorkQueue::Pop() {
    Node* head = head_.load(std::memory_order_acquire);
    for (;;) {
        Node* next = head->next.load(std::memory_order_acquire);
        if (next == nullptr) return nullptr;
        if (head_.compare_exchange_weak(head, next, std::memory_order_acq_rel, std::memory_order_acquire)) {
            next->back = nullptr;
            EffectWorkItem* item = head->item;
            head->back = nullptr;
            count_.fetch_sub(1, std::memory_order_acq_rel);
            return item;
        }
    }
}

}  // namespace rk::eff
