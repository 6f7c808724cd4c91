#include "engine/core/heap/freelist_heap_common_base.h"

#include <cstddef>

#include "engine/core/heap/heap_poison.h"

namespace qel::fnd {

struct FreelistHeapCommonBase::FreeBlock {
    HeapBase* owner;
    uint64_t size;  // bytes of the whole free block
    FreeBlock* next;
    FreeBlock* prev;
    FreeBlock* parent;
    FreeBlock* left;
    FreeBlock* right;
    uint16_t priority;  // a parent's priority is never larger than its children's
};
namespace {

struct UsedHeader {
    HeapBase* owner;
    uint64_t size;  // header and usable bytes
    uint64_t zero;
    uint32_t gap;   // bytes of the block in front of the header
    char tag[4];
};
static_assert(sizeof(UsedHeader) == FreelistHeapCommonBase::kHeaderSize);
static_assert(offsetof(UsedHeader, size) == 8);
static_assert(offsetof(UsedHeader, gap) == 24);

bool IsPowerOfTwo(uint64_t value) { return (value & (value - 1)) == 0; }

uint64_t RoundUp(uint64_t value, uint64_t alignment) {
    if (IsPowerOfTwo(alignment)) return (value + alignment - 1) & ~(alignment - 1);
    const uint64_t rest = value % alignment;
    return rest == 0 ? value : value + (alignment - rest);
}

uint64_t RoundDown(uint64_t value, uint64_t alignment) {
    if (IsPowerOfTwo(alignment)) return value & ~(alignment - 1);
    return value - value % alignment;
}

// Alignment rounded up to whole words; an alignment of 0 asks for nothing special.
uint64_t WordAlignment(uint32_t alignment) {
    return alignment == 0 ? 8 : RoundUp(alignment, 8);
}

uintptr_t AddressOf(const void* block) { return reinterpret_cast<uintptr_t>(block); }

ENGINE_HEAP_BOOKKEEPING const UsedHeader* HeaderOf(const void* user) {
    return reinterpret_cast<const UsedHeader*>(AddressOf(user) -
                                               FreelistHeapCommonBase::kHeaderSize);
}

}  // namespace

FreelistHeapCommonBase::FreelistHeapCommonBase(const char* name) : HeapBase(name) {}

FreelistHeapCommonBase::~FreelistHeapCommonBase() {
    if (initialized_ != 0) UnpoisonHeapMemory(reinterpret_cast<void*>(start_), end_ - start_);
}

uint16_t FreelistHeapCommonBase::NextPriority() {
    uint32_t x = randomState_;
    x ^= x >> 9;
    x ^= x << 1;
    x ^= x >> 7;
    randomState_ = x;
    return static_cast<uint16_t>(x);
}

ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::MakeFreeBlock(FreeBlock* block,
                                                                   uint64_t size) {
    static_assert(sizeof(FreeBlock) <= kMinFreeBlockSize);
    block->owner = this;
    block->size = size;
    block->next = nullptr;
    block->prev = nullptr;
    block->parent = nullptr;
    block->left = nullptr;
    block->right = nullptr;
    block->priority = NextPriority();
}

bool FreelistHeapCommonBase::InitializeFreeList(void* memory, uint64_t size) {
    if (memory == nullptr || AddressOf(memory) % 8 != 0 || size < kMinFreeBlockSize) {
        return false;
    }
    PoisonHeapMemory(memory, size);
    FreeBlock* block = static_cast<FreeBlock*>(memory);
    MakeFreeBlock(block, size);
    head_ = tail_ = root_ = block;
    start_ = AddressOf(memory);
    end_ = start_ + size;
    freeBytes_ = size;
    lowestFreeBytes_ = size;
    allocatedBlocks_ = 0;
    freeBlockCount_ = 1;
    initialized_ = 1;
    return true;
}

// Makes `child` the parent of its parent, keeping the address order.
ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::RotateAboveParent(FreeBlock* child) {
    FreeBlock* parent = child->parent;
    FreeBlock* grandparent = parent->parent;
    if (parent->left == child) {
        parent->left = child->right;
        if (child->right != nullptr) child->right->parent = parent;
        child->right = parent;
    } else {
        parent->right = child->left;
        if (child->left != nullptr) child->left->parent = parent;
        child->left = parent;
    }
    parent->parent = child;
    child->parent = grandparent;
    if (grandparent == nullptr) {
        root_ = child;
    } else if (grandparent->left == parent) {
        grandparent->left = child;
    } else {
        grandparent->right = child;
    }
}

ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::RotateUp(FreeBlock* child) {
    while (child->parent != nullptr && child->priority < child->parent->priority) {
        RotateAboveParent(child);
    }
}

// `block` lies between `anchor` and the anchor's list successor.
ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::InsertAfter(FreeBlock* anchor,
                                                                 FreeBlock* block) {
    if (anchor->right == nullptr) {
        anchor->right = block;
        block->parent = anchor;
    } else {
        // The successor is the leftmost block of the anchor's right subtree.
        anchor->next->left = block;
        block->parent = anchor->next;
    }
    RotateUp(block);
    block->prev = anchor;
    block->next = anchor->next;
    if (anchor->next != nullptr) {
        anchor->next->prev = block;
    } else {
        tail_ = block;
    }
    anchor->next = block;
    ++freeBlockCount_;
}

ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::InsertBefore(FreeBlock* anchor,
                                                                  FreeBlock* block) {
    if (anchor->left == nullptr) {
        anchor->left = block;
        block->parent = anchor;
    } else {
        anchor->prev->right = block;
        block->parent = anchor->prev;
    }
    RotateUp(block);
    block->next = anchor;
    block->prev = anchor->prev;
    if (anchor->prev != nullptr) {
        anchor->prev->next = block;
    } else {
        head_ = block;
    }
    anchor->prev = block;
    ++freeBlockCount_;
}

ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::Remove(FreeBlock* block) {
    while (block->left != nullptr || block->right != nullptr) {
        FreeBlock* child;
        if (block->right == nullptr) {
            child = block->left;
        } else if (block->left == nullptr) {
            child = block->right;
        } else {
            child = block->left->priority < block->right->priority ? block->left : block->right;
        }
        RotateAboveParent(child);
    }
    if (block->parent == nullptr) {
        root_ = nullptr;
    } else if (block->parent->left == block) {
        block->parent->left = nullptr;
    } else {
        block->parent->right = nullptr;
    }
    block->parent = nullptr;

    if (block->prev != nullptr) {
        block->prev->next = block->next;
    } else {
        head_ = block->next;
    }
    if (block->next != nullptr) {
        block->next->prev = block->prev;
    } else {
        tail_ = block->prev;
    }
    block->next = nullptr;
    block->prev = nullptr;
    --freeBlockCount_;
}

// `block` takes the place of `old` in the list and in the tree, priority included. Used
// where a block would be inserted right next to `old` and `old` removed at once: the
// neighbours in address order stay the same, so the tree stays ordered.
ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::ReplaceInPlace(FreeBlock* old,
                                                                    FreeBlock* block) {
    block->priority = old->priority;
    block->parent = old->parent;
    block->left = old->left;
    block->right = old->right;
    block->prev = old->prev;
    block->next = old->next;
    if (old->parent == nullptr) {
        root_ = block;
    } else if (old->parent->left == old) {
        old->parent->left = block;
    } else {
        old->parent->right = block;
    }
    if (old->left != nullptr) old->left->parent = block;
    if (old->right != nullptr) old->right->parent = block;
    if (old->prev != nullptr) {
        old->prev->next = block;
    } else {
        head_ = block;
    }
    if (old->next != nullptr) {
        old->next->prev = block;
    } else {
        tail_ = block;
    }
}

ENGINE_HEAP_BOOKKEEPING void* FreelistHeapCommonBase::Carve(FreeBlock* block, uintptr_t user,
                                                            uint64_t usable) {
    const uintptr_t header = user - kHeaderSize;
    const uint64_t lead = header - AddressOf(block);
    // A lead of 64 bytes or more stays behind as a free block (`block` keeps its place);
    // a shorter one becomes the gap in front of the header.
    const bool keepLead = lead >= kMinFreeBlockSize;
    const uintptr_t start = keepLead ? header : AddressOf(block);
    const uint64_t gap = keepLead ? 0 : lead;
    const uint64_t available = block->size - (keepLead ? lead : 0);

    uint64_t taken = gap + kHeaderSize + usable;
    FreeBlock* tail = nullptr;
    if (available >= taken + kMinFreeBlockSize) {
        tail = reinterpret_cast<FreeBlock*>(start + taken);
        MakeFreeBlock(tail, available - taken);
    } else {
        taken = available;
        usable = available - gap - kHeaderSize;
    }

    if (keepLead) {
        block->size = lead;
        if (tail != nullptr) InsertAfter(block, tail);
    } else if (tail != nullptr) {
        ReplaceInPlace(block, tail);
    } else {
        Remove(block);
    }
    freeBytes_ -= taken;

    UsedHeader* used = reinterpret_cast<UsedHeader*>(header);
    used->owner = this;
    used->size = usable + kHeaderSize;
    used->zero = 0;
    used->gap = static_cast<uint32_t>(gap);
    used->tag[0] = 'V';
    used->tag[1] = 'U';
    used->tag[2] = 'S';
    used->tag[3] = 'K';
    return reinterpret_cast<void*>(user);
}

void FreelistHeapCommonBase::CountAllocation(void* user, uint64_t requested) {
    ++allocatedBlocks_;
    if (freeBytes_ < lowestFreeBytes_) lowestFreeBytes_ = freeBytes_;
    UnpoisonHeapMemory(user, requested);
}

ENGINE_HEAP_BOOKKEEPING void* FreelistHeapCommonBase::AllocFreeListFront(uint64_t size,
                                                                         uint32_t alignment) {
    ++allocationRequests_;
    // Anything larger than the heap fails here, before the rounding below could wrap.
    if (initialized_ == 0 || size > end_ - start_) return nullptr;
    const uint64_t usable = RoundUp(size < kMinUsableSize ? kMinUsableSize : size, 8);
    const uint64_t align = WordAlignment(alignment);
    for (FreeBlock* block = head_; block != nullptr; block = block->next) {
        const uintptr_t user = RoundUp(AddressOf(block) + kHeaderSize, align);
        if (block->size >= (user - AddressOf(block)) + usable) {
            void* result = Carve(block, user, usable);
            CountAllocation(result, size);
            return result;
        }
    }
    return nullptr;
}

ENGINE_HEAP_BOOKKEEPING void* FreelistHeapCommonBase::AllocFreeListBack(uint64_t size,
                                                                        uint32_t alignment) {
    ++allocationRequests_;
    if (initialized_ == 0 || size > end_ - start_) return nullptr;
    const uint64_t usable = RoundUp(size < kMinUsableSize ? kMinUsableSize : size, 8);
    const uint64_t align = WordAlignment(alignment);
    for (FreeBlock* block = tail_; block != nullptr; block = block->prev) {
        if (block->size < usable + kHeaderSize) continue;
        const uintptr_t user = RoundDown(AddressOf(block) + block->size - usable, align);
        if (user < AddressOf(block) + kHeaderSize) continue;
        void* result = Carve(block, user, usable);
        CountAllocation(result, size);
        return result;
    }
    return nullptr;
}

ENGINE_HEAP_BOOKKEEPING void FreelistHeapCommonBase::FreeToFreeList(void* user) {
    const UsedHeader* header = HeaderOf(user);
    const uint64_t usedSize = header->size;
    const uint64_t gap = header->gap;
    FreeBlock* block = reinterpret_cast<FreeBlock*>(AddressOf(user) - kHeaderSize - gap);
    const uint64_t size = gap + usedSize;
    PoisonHeapMemory(user, usedSize - kHeaderSize);
    freeBytes_ += size;
    --allocatedBlocks_;

    if (head_ == nullptr) {
        MakeFreeBlock(block, size);
        head_ = tail_ = root_ = block;
        freeBlockCount_ = 1;
        return;
    }
    // The free neighbours in address order: the tree gives the lowest free block above.
    FreeBlock* above = nullptr;
    if (AddressOf(block) < AddressOf(tail_)) {
        above = head_;
        if (AddressOf(block) > AddressOf(head_)) {
            above = nullptr;
            for (FreeBlock* node = root_; node != nullptr;) {
                if (AddressOf(node) > AddressOf(block)) {
                    above = node;
                    node = node->left;
                } else {
                    node = node->right;
                }
            }
        }
    }
    FreeBlock* below = above != nullptr ? above->prev : tail_;
    const bool joinsBelow = below != nullptr && AddressOf(below) + below->size == AddressOf(block);
    const bool joinsAbove = above != nullptr && AddressOf(block) + size == AddressOf(above);

    // Merging never leaves two free blocks side by side; a block that joins a neighbour
    // grows or takes the place of that neighbour instead of entering the tree itself.
    if (joinsBelow && joinsAbove) {
        below->size += size + above->size;
        Remove(above);
    } else if (joinsBelow) {
        below->size += size;
    } else if (joinsAbove) {
        MakeFreeBlock(block, size + above->size);
        ReplaceInPlace(above, block);
    } else {
        MakeFreeBlock(block, size);
        if (above != nullptr) {
            InsertBefore(above, block);
        } else {
            InsertAfter(tail_, block);
        }
    }
}

ENGINE_HEAP_BOOKKEEPING uint64_t FreelistHeapCommonBase::GetLargestFreeBlock() const {
    uint64_t largest = 0;
    for (const FreeBlock* block = head_; block != nullptr; block = block->next) {
        if (block->size > largest) largest = block->size;
    }
    return largest;
}

bool FreelistHeapCommonBase::IsInHeap(const void* address) const {
    return start_ <= AddressOf(address) && AddressOf(address) < end_;
}

ENGINE_HEAP_BOOKKEEPING uint64_t FreelistHeapCommonBase::GetBlockSize(const void* block) {
    if (block == nullptr) return 0;
    const UsedHeader* header = HeaderOf(block);
    return header->gap + header->size;
}

void FreelistHeapCommonBase::GetStatistics(HeapStatistics* statistics) {
    statistics->TotalSize = end_ - start_;
    statistics->UsedSize = statistics->TotalSize - freeBytes_;
    statistics->PeakUsedSize = statistics->TotalSize - lowestFreeBytes_;
    statistics->AllocatedBlockCount = allocatedBlocks_;
    statistics->AllocationCount = allocationRequests_;
}

ENGINE_HEAP_BOOKKEEPING bool FreelistHeapCommonBase::WalkFreeBlocks(HeapBlockVisitor* visitor) {
    for (FreeBlock* block = head_; block != nullptr; block = block->next) {
        visitor->Visit(block, block->size);
    }
    return true;
}

}  // namespace qel::fnd
