#pragma once
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class ItemAllocator;
class ModelInstance;

// An object that can sit in item trees: one item per tree, linked through the items'
// object-list nodes.
class ItemTreeObject : public RefCountObject {
public:
    IntrusiveListNode items;
};

// One object's place in one tree: a child of its parent item, with the object's tag and a
// mask that views select by.
struct Item {
    static constexpr uint32_t kHoldsObject = 1;

    IntrusiveListNode sibling;   // in the parent's child list
    IntrusiveListNode children;  // head: `next` is the first child, the most recently attached
    IntrusiveListNode objectNode;  // in the object's item list, or the pool's free list
    uint32_t flags;
    uint32_t mask;
    uint64_t tag;
    ItemTreeObject* object;
    ItemAllocator* pool;
};

class ItemAllocator : public RefCountObject {
public:
    // A cleared item, or null when none is free.
    [[nodiscard]] virtual Item* Allocate() = 0;
    virtual void Free(Item* item) = 0;
};

// A tree of items whose records come from one block allocated with the pool, so scenes
// attach and detach objects every frame without the heap.
class ItemPool final : public ItemAllocator {
public:
    // A pool (count 0) with `count` free items; null when the renderer heap cannot hold it.
    [[nodiscard]] static ItemPool* Create(uint32_t count);
    ~ItemPool() override;

    [[nodiscard]] Item* Allocate() override;
    void Free(Item* item) override;

    // The object's item in the allocator's tree: the existing one unchanged, or a new item
    // at the head of the parent's children (the root's when `parent` is null). A non-zero
    // low byte of `flags` makes the item hold a reference on the object. Null when the
    // pool has no free item.
    [[nodiscard]] static Item* Attach(ItemPool* pool, ItemTreeObject* object, Item* parent, uint64_t flags,
                                      uint32_t mask, uint64_t tag);
    // Returns every item below `item` (the root when null) to its pool, deepest first.
    static void DetachChildren(ItemPool* pool, Item* item);
    // Removes each of the object's items, with its subtree, from its tree.
    static void DetachObject(ItemTreeObject* object);
    // Model instances that draw, depth first, children before their parent; an item whose
    // mask shares no bit with `mask` hides its subtree. Returns the count written.
    [[nodiscard]] static uint32_t CollectModelInstances(ItemPool* pool, ModelInstance** out, uint32_t capacity,
                                                        uint32_t mask);

    [[nodiscard]] Item& Root() { return root_; }
    [[nodiscard]] uint32_t GetFreeCount() const;

private:
    ItemPool() = default;
    [[nodiscard]] Item* Items();

    Item root_{};
    IntrusiveListNode freeList_;
};

}  // namespace rk::vadrel
