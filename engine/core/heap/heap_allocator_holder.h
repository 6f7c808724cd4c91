#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class ThreadSafeTlsfHeapAllocator;

// Holds a thread-safe heap allocator made from the holder's own allocator. The engine
// heap "tarvenol" is published through one process-wide holder; deleting a holder
// destroys its heap and gives the heap's memory and object back to that allocator.
class HeapAllocatorHolder final : public BaseObject {
public:
    HeapAllocatorHolder() = default;
    ~HeapAllocatorHolder() override;

    [[nodiscard]] ThreadSafeTlsfHeapAllocator* GetHeapAllocator() const { return heapAllocator_; }
    // The holder takes over `heapAllocator`, which must come from the holder's allocator.
    void SetHeapAllocator(ThreadSafeTlsfHeapAllocator* heapAllocator) {
        heapAllocator_ = heapAllocator;
    }

private:
    ThreadSafeTlsfHeapAllocator* heapAllocator_ = nullptr;
};

// Builds the engine heap "tarvenol" of `size` bytes inside `parent` and publishes it,
// deleting the holder published before. On failure nothing is left behind in `parent`,
// no holder is published and false is returned.
bool CreateEngineHeap(qel::fnd::IAllocator* parent, uint64_t size);
// The published engine heap holder, or null.
[[nodiscard]] HeapAllocatorHolder* GetEngineHeapHolder();
// Deletes the published holder and publishes none.
void DestroyEngineHeap();

}  // namespace rk::fnd
