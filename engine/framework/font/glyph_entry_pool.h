#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/rb_tree.h"
#include "engine/core/object/referenced_object.h"
#include "platform/os/critical_section.h"

namespace rk::font {

class GlyphCacheEntry;

// The glyph records of the scalable font engine, made 128 at a time and recycled: free
// entries wait in an array, handed-out ones are remembered in an ordered set so that the
// pool can release every entry it made exactly once when it goes. The pool keeps its
// reference to an entry whether it is free or out.
class GlyphEntryPool : public fnd::ReferencedObject {
public:
    static constexpr uint64_t kRefill = 128;

    explicit GlyphEntryPool(qel::fnd::IAllocator* allocator);
    ~GlyphEntryPool() override;

    // The last free entry (refilling 128 first when none is free); null only when a refill
    // could not make a single entry.
    [[nodiscard]] GlyphCacheEntry* Acquire();
    // Takes a handed-out entry back onto the free array; an entry the pool did not hand out
    // is left alone.
    void ReleaseEntry(GlyphCacheEntry* entry);

    [[nodiscard]] uint64_t GetEntriesMade();
    [[nodiscard]] uint64_t GetFreeCount();
    [[nodiscard]] uint64_t GetOutCount();

private:
    // A set node: tree links, then the entry's address as the key.
    struct Node {
        qel::ut::TreeNode tree;
        uintptr_t key;
        Node* nextFree;
    };

    [[nodiscard]] Node* TakeNode();
    void InsertOut(GlyphCacheEntry* entry);

    qel::fnd::IAllocator* allocator_;
    uint64_t entriesMade_ = 0;
    qel::ut::Array<GlyphCacheEntry*> free_;
    qel::ut::TreeNode head_;
    uint64_t outCount_ = 0;
    Node* freeNodes_ = nullptr;
    uint64_t nodesAllocated_ = 0;
    platform::os::CriticalSection lock_;
};

}  // namespace rk::font
