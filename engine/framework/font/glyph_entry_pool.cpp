#include "engine/framework/font/glyph_entry_pool.h"

#include "engine/core/memory/allocator.h"
#include "engine/framework/font/glyph_cache_entry.h"

namespace rk::font {

GlyphEntryPool::GlyphEntryPool(qel::fnd::IAllocator* allocator)
    : fnd::ReferencedObject(allocator), allocator_(allocator), free_(allocator) {
    qel::ut::RbTree::InitHead(&head_);
}

GlyphEntryPool::~GlyphEntryPool() {
    lock_.Enter();
    for (GlyphCacheEntry* entry : free_) {
        entry->Release();
    }
    free_.Clear();
    // In set order, each node back to the free-node list.
    for (qel::ut::TreeNode* at = qel::ut::TreeNode::Next(&head_); at != &head_;) {
        qel::ut::TreeNode* next = qel::ut::TreeNode::Next(at);
        auto* node = reinterpret_cast<Node*>(at);
        reinterpret_cast<GlyphCacheEntry*>(node->key)->Release();
        node->nextFree = freeNodes_;
        freeNodes_ = node;
        at = next;
    }
    qel::ut::RbTree::InitHead(&head_);
    outCount_ = 0;
    lock_.Leave();
    while (freeNodes_ != nullptr) {
        Node* next = freeNodes_->nextFree;
        allocator_->Free(freeNodes_);
        freeNodes_ = next;
    }
}

GlyphEntryPool::Node* GlyphEntryPool::TakeNode() {
    if (freeNodes_ != nullptr) {
        Node* node = freeNodes_;
        freeNodes_ = node->nextFree;
        return new (node) Node{};
    }
    void* storage = allocator_ != nullptr ? allocator_->Alloc(sizeof(Node), 8) : nullptr;
    if (storage == nullptr) {
        return nullptr;
    }
    ++nodesAllocated_;
    return new (storage) Node{};
}

void GlyphEntryPool::InsertOut(GlyphCacheEntry* entry) {
    const auto key = reinterpret_cast<uintptr_t>(entry);
    qel::ut::TreeNode* parent = &head_;
    qel::ut::TreeNode* at = head_.parent;
    bool left = true;
    while (at != nullptr) {
        const uintptr_t atKey = reinterpret_cast<Node*>(at)->key;
        if (atKey == key) {
            return;
        }
        parent = at;
        left = key < atKey;
        at = left ? at->left : at->right;
    }
    Node* node = TakeNode();
    if (node == nullptr) {
        return;
    }
    node->key = key;
    qel::ut::RbTree::InsertFixup(&node->tree, parent, &head_, left);
    ++outCount_;
}

GlyphCacheEntry* GlyphEntryPool::Acquire() {
    lock_.Enter();
    if (free_.IsEmpty() && free_.Reserve(kRefill)) {
        // A failed allocation ends the refill: whatever was made is handed out, and with
        // nothing made the caller gets null instead of a record nobody owns.
        for (uint64_t i = 0; i < kRefill; ++i) {
            void* storage = allocator_->Alloc(sizeof(GlyphCacheEntry), 8);
            if (storage == nullptr) {
                break;
            }
            auto* entry = new (storage, allocator_, fnd::ReferencedObject::kSizeFromConstructor) GlyphCacheEntry(allocator_);
            entry->AddRef();
            (void)free_.PushBack(entry);
            ++entriesMade_;
        }
    }
    GlyphCacheEntry* entry = nullptr;
    if (!free_.IsEmpty()) {
        entry = free_.Back();
        free_.PopBack();
        InsertOut(entry);
    }
    lock_.Leave();
    return entry;
}

void GlyphEntryPool::ReleaseEntry(GlyphCacheEntry* entry) {
    const auto key = reinterpret_cast<uintptr_t>(entry);
    lock_.Enter();
    qel::ut::TreeNode* at = head_.parent;
    while (at != nullptr && reinterpret_cast<Node*>(at)->key != key) {
        at = key < reinterpret_cast<Node*>(at)->key ? at->left : at->right;
    }
    if (at != nullptr && free_.PushBack(entry)) {
        qel::ut::RbTree::Erase(at, &head_);
        auto* node = reinterpret_cast<Node*>(at);
        node->nextFree = freeNodes_;
        freeNodes_ = node;
        --outCount_;
    }
    lock_.Leave();
}

uint64_t GlyphEntryPool::GetEntriesMade() {
    lock_.Enter();
    const uint64_t made = entriesMade_;
    lock_.Leave();
    return made;
}

uint64_t GlyphEntryPool::GetFreeCount() {
    lock_.Enter();
    const uint64_t count = free_.Count();
    lock_.Leave();
    return count;
}

uint64_t GlyphEntryPool::GetOutCount() {
    lock_.Enter();
    const uint64_t count = outCount_;
    lock_.Leave();
    return count;
}

}  // namespace rk::font
