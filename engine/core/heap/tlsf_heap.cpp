#include "engine/core/heap/tlsf_heap.h"

#include <cstddef>
#include <cstdio>

#include "engine/core/heap/heap_poison.h"

namespace qel::fnd {

namespace {

constexpr uint64_t kAlignSize = 8;
constexpr uint32_t kSlIndexCountLog2 = 5;
constexpr uint32_t kSlIndexCount = 1u << kSlIndexCountLog2;
constexpr uint32_t kFlIndexShift = 8;
constexpr uint32_t kFlIndexCount = 25;
constexpr uint64_t kSmallBlockSize = uint64_t{1} << kFlIndexShift;
constexpr uint64_t kBlockSizeMax = uint64_t{1} << 32;
constexpr uint64_t kFreeBit = 1;
constexpr uint64_t kPrevFreeBit = 2;
constexpr uint64_t kFlagBits = kFreeBit | kPrevFreeBit;
constexpr uint64_t kOverhead = TlsfHeapBase::kBlockOverhead;
// An aligned block may start this far into a found block only if the part in front can
// become a free block of its own.
constexpr uint64_t kGapMinimum = 32;
// Aligned blocks up to this alignment end where the next payload is aligned alike; past it
// the padding would cost more than the occasional gap block.
constexpr uint64_t kMaxTailAlignment = 64;
// A remainder pool must hold more than this to carry a block of the smallest size.
constexpr uint64_t kMinPoolRemainder = 40;

// The previous-physical word lies in the previous block's last eight bytes and is valid
// only while that block is free; a used block's payload starts where the free links lie.
struct Block {
    Block* prevPhys;
    uint64_t size;  // bit 0: this block is free; bit 1: the previous block is free
    Block* nextFree;
    Block* prevFree;
};
static_assert(sizeof(Block) == 32);
constexpr uint64_t kPayloadOffset = offsetof(Block, nextFree);

struct Control {
    Block nullBlock;  // every empty list points here
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    Block* blocks[kFlIndexCount][kSlIndexCount];
};
static_assert(sizeof(Control) == TlsfHeapBase::kControlSize);
static_assert(offsetof(Control, flBitmap) == 32);
static_assert(offsetof(Control, slBitmap) == 36);
static_assert(offsetof(Control, blocks) == 136);

uint32_t HighestBit(uint64_t value) {
    return 63u - static_cast<uint32_t>(__builtin_clzll(value));
}
uint32_t LowestBit(uint32_t value) { return static_cast<uint32_t>(__builtin_ctz(value)); }

uint64_t TlsfHeapAlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// Size rounded up to the alignment and raised to the smallest block; 0 when no block
// could hold it. Works on values up to 2^33, far from wrapping.
uint64_t AdjustRequestSize(uint64_t size, uint64_t alignment) {
    if (size == 0 || size > kBlockSizeMax) return 0;
    const uint64_t aligned = TlsfHeapAlignUp(size, alignment);
    if (aligned >= kBlockSizeMax) return 0;
    return aligned < TlsfHeapBase::kMinBlockSize ? TlsfHeapBase::kMinBlockSize : aligned;
}

void MappingInsert(uint64_t size, uint32_t* fl, uint32_t* sl) {
    if (size < kSmallBlockSize) {
        *fl = 0;
        *sl = static_cast<uint32_t>(size / kAlignSize);
    } else {
        const uint32_t top = HighestBit(size);
        *fl = top - (kFlIndexShift - 1);
        *sl = static_cast<uint32_t>(size >> (top - kSlIndexCountLog2)) - kSlIndexCount;
    }
}

// Rounds the size up to the next list boundary so that any block of the list found fits.
void MappingSearch(uint64_t size, uint32_t* fl, uint32_t* sl) {
    if (size >= kSmallBlockSize) {
        size += (uint64_t{1} << (HighestBit(size) - kSlIndexCountLog2)) - 1;
    }
    MappingInsert(size, fl, sl);
}

ENGINE_HEAP_BOOKKEEPING uint64_t SizeOf(const Block* block) { return block->size & ~kFlagBits; }
ENGINE_HEAP_BOOKKEEPING bool IsFree(const Block* block) { return (block->size & kFreeBit) != 0; }
ENGINE_HEAP_BOOKKEEPING bool IsPrevFree(const Block* block) {
    return (block->size & kPrevFreeBit) != 0;
}

void* PayloadOf(Block* block) { return reinterpret_cast<char*>(block) + kPayloadOffset; }
Block* BlockOf(const void* payload) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(payload) - kPayloadOffset);
}
ENGINE_HEAP_BOOKKEEPING Block* NextPhys(const Block* block) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(block) + kOverhead +
                                    SizeOf(block));
}

// The free-list operations over one control structure.
class Tlsf {
public:
    explicit Tlsf(void* control) : control_(static_cast<Control*>(control)) {}

    ENGINE_HEAP_BOOKKEEPING static void* Create(void* memory) {
        if (reinterpret_cast<uintptr_t>(memory) % kAlignSize != 0) {
            std::printf("tlsf_create: Memory must be aligned to %u bytes.\n",
                        static_cast<unsigned>(kAlignSize));
            return nullptr;
        }
        Control* control = static_cast<Control*>(memory);
        control->nullBlock.prevPhys = nullptr;
        control->nullBlock.size = 0;
        control->nullBlock.nextFree = &control->nullBlock;
        control->nullBlock.prevFree = &control->nullBlock;
        control->flBitmap = 0;
        for (uint32_t fl = 0; fl < kFlIndexCount; ++fl) {
            control->slBitmap[fl] = 0;
            for (uint32_t sl = 0; sl < kSlIndexCount; ++sl) {
                control->blocks[fl][sl] = &control->nullBlock;
            }
        }
        return control;
    }

    ENGINE_HEAP_BOOKKEEPING bool AddPool(void* memory, uint64_t bytes) {
        if (reinterpret_cast<uintptr_t>(memory) % kAlignSize != 0) {
            std::printf("tlsf_add_pool: Memory must be aligned by %u bytes.\n",
                        static_cast<unsigned>(kAlignSize));
            return false;
        }
        const uint64_t poolSize =
            bytes < TlsfHeapBase::kPoolOverhead
                ? 0
                : (bytes - TlsfHeapBase::kPoolOverhead) & ~(kAlignSize - 1);
        // A block of exactly 4 GiB would map one class past the table.
        if (poolSize < TlsfHeapBase::kMinBlockSize || poolSize >= kBlockSizeMax) {
            std::printf("tlsf_add_pool: Memory size must be between 0x%x and 0x%x00 bytes.\n",
                        0x28u, 0x1000000u);
            return false;
        }
        // The first block starts eight bytes early: its previous-physical word is never used.
        Block* block = reinterpret_cast<Block*>(static_cast<char*>(memory) - kOverhead);
        block->size = poolSize | kFreeBit;
        Insert(block);
        Block* sentinel = LinkNext(block);
        sentinel->size = kPrevFreeBit;
        return true;
    }

    ENGINE_HEAP_BOOKKEEPING void* Memalign(uint64_t alignment, uint64_t size) {
        uint64_t adjusted = AdjustRequestSize(size, kAlignSize);
        if (adjusted == 0) return nullptr;
        const bool aligned = alignment > kAlignSize;
        // The block is made to end where the next payload keeps the alignment, so that the
        // next request of that alignment carved behind it needs no gap block in front.
        if (aligned && alignment <= kMaxTailAlignment) {
            adjusted = TlsfHeapAlignUp(adjusted + kOverhead, alignment) - kOverhead;
        }
        const uint64_t searchSize =
            aligned ? AdjustRequestSize(adjusted + alignment + kGapMinimum, alignment) : adjusted;
        uint32_t fl = 0;
        uint32_t sl = 0;
        Block* block = FindFree(searchSize, &fl, &sl);
        if (block == nullptr) return nullptr;
        uint64_t gap = 0;
        if (aligned) {
            const uintptr_t payload = reinterpret_cast<uintptr_t>(PayloadOf(block));
            uintptr_t start = TlsfHeapAlignUp(payload, alignment);
            gap = start - payload;
            if (gap != 0 && gap < kGapMinimum) {
                const uint64_t remain = kGapMinimum - gap;
                const uint64_t offset = remain > alignment ? remain : alignment;
                start = TlsfHeapAlignUp(start + offset, alignment);
                gap = start - payload;
            }
        }
        if (gap == 0 && CarveFrontInPlace(block, adjusted, fl, sl)) return PayloadOf(block);
        RemoveFree(block, fl, sl);
        if (gap != 0) block = TrimFreeLeading(block, gap);
        return PrepareUsed(block, adjusted);
    }

    ENGINE_HEAP_BOOKKEEPING void Free(void* payload) {
        Block* block = BlockOf(payload);
        MarkAsFree(block);
        block = MergePrev(block);
        block = MergeNext(block);
        Insert(block);
    }

private:
    ENGINE_HEAP_BOOKKEEPING static void SetSize(Block* block, uint64_t size) {
        block->size = size | (block->size & kFlagBits);
    }
    ENGINE_HEAP_BOOKKEEPING static Block* LinkNext(Block* block) {
        Block* next = NextPhys(block);
        next->prevPhys = block;
        return next;
    }
    // The next block may be handed out, and a thread freeing it reads its size word without
    // the heap's lock (the lock-guarded variant's cache does): the flag bit is written with
    // one atomic store so that the reader never sees a torn word.
    ENGINE_HEAP_BOOKKEEPING static void SetNextFlags(Block* next, uint64_t set, uint64_t clear) {
        const uint64_t word = __atomic_load_n(&next->size, __ATOMIC_RELAXED);
        __atomic_store_n(&next->size, (word | set) & ~clear, __ATOMIC_RELAXED);
    }
    ENGINE_HEAP_BOOKKEEPING static void MarkAsFree(Block* block) {
        Block* next = LinkNext(block);
        SetNextFlags(next, kPrevFreeBit, 0);
        block->size |= kFreeBit;
    }
    ENGINE_HEAP_BOOKKEEPING static void MarkAsUsed(Block* block) {
        Block* next = NextPhys(block);
        SetNextFlags(next, 0, kPrevFreeBit);
        block->size &= ~kFreeBit;
    }
    ENGINE_HEAP_BOOKKEEPING static bool CanSplit(const Block* block, uint64_t size) {
        return SizeOf(block) >= sizeof(Block) + size;
    }
    // Cuts the block after `size` payload bytes; the rest becomes a free block.
    ENGINE_HEAP_BOOKKEEPING static Block* Split(Block* block, uint64_t size) {
        Block* remaining = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(block) +
                                                    kOverhead + size);
        remaining->size = SizeOf(block) - (size + kOverhead);
        SetSize(block, size);
        MarkAsFree(remaining);
        return remaining;
    }
    ENGINE_HEAP_BOOKKEEPING static Block* Absorb(Block* prev, Block* block) {
        prev->size += SizeOf(block) + kOverhead;
        LinkNext(prev);
        return prev;
    }

    ENGINE_HEAP_BOOKKEEPING void RemoveFree(Block* block, uint32_t fl, uint32_t sl) {
        Block* prev = block->prevFree;
        Block* next = block->nextFree;
        next->prevFree = prev;
        prev->nextFree = next;
        if (control_->blocks[fl][sl] == block) {
            control_->blocks[fl][sl] = next;
            if (next == &control_->nullBlock) {
                control_->slBitmap[fl] &= ~(1u << sl);
                if (control_->slBitmap[fl] == 0) control_->flBitmap &= ~(1u << fl);
            }
        }
    }
    ENGINE_HEAP_BOOKKEEPING void InsertFree(Block* block, uint32_t fl, uint32_t sl) {
        Block* current = control_->blocks[fl][sl];
        block->nextFree = current;
        block->prevFree = &control_->nullBlock;
        current->prevFree = block;
        control_->blocks[fl][sl] = block;
        control_->flBitmap |= 1u << fl;
        control_->slBitmap[fl] |= 1u << sl;
    }
    ENGINE_HEAP_BOOKKEEPING void Remove(Block* block) {
        uint32_t fl = 0;
        uint32_t sl = 0;
        MappingInsert(SizeOf(block), &fl, &sl);
        RemoveFree(block, fl, sl);
    }
    ENGINE_HEAP_BOOKKEEPING void Insert(Block* block) {
        uint32_t fl = 0;
        uint32_t sl = 0;
        MappingInsert(SizeOf(block), &fl, &sl);
        InsertFree(block, fl, sl);
    }

    ENGINE_HEAP_BOOKKEEPING Block* SearchSuitable(uint32_t* fl, uint32_t* sl) {
        uint32_t slMap = control_->slBitmap[*fl] & (~0u << *sl);
        if (slMap == 0) {
            const uint32_t flMap = *fl + 1 < 32 ? control_->flBitmap & (~0u << (*fl + 1)) : 0;
            if (flMap == 0) return nullptr;
            *fl = LowestBit(flMap);
            slMap = control_->slBitmap[*fl];
        }
        *sl = LowestBit(slMap);
        return control_->blocks[*fl][*sl];
    }
    // The head of the first list whose blocks all fit `size`, left in its list (fl, sl).
    ENGINE_HEAP_BOOKKEEPING Block* FindFree(uint64_t size, uint32_t* fl, uint32_t* sl) {
        if (size == 0) return nullptr;
        MappingSearch(size, fl, sl);
        if (*fl >= kFlIndexCount) return nullptr;
        return SearchSuitable(fl, sl);
    }
    // Puts `replacement` where `block` stands in the list (fl, sl); the bitmaps stay as they are.
    ENGINE_HEAP_BOOKKEEPING void ReplaceFree(Block* block, Block* replacement, uint32_t fl, uint32_t sl) {
        Block* prev = block->prevFree;
        Block* next = block->nextFree;
        replacement->prevFree = prev;
        replacement->nextFree = next;
        next->prevFree = replacement;
        prev->nextFree = replacement;
        if (control_->blocks[fl][sl] == block) control_->blocks[fl][sl] = replacement;
    }
    // Hands out the front `size` bytes of the free block at the head of the list (fl, sl) when
    // the rest stays in that list, as most carves from a large block do: the rest then takes
    // the block's place there, which leaves the lists as removing the block and inserting the
    // rest would, without clearing and setting the bitmaps. False, with nothing changed,
    // otherwise.
    ENGINE_HEAP_BOOKKEEPING bool CarveFrontInPlace(Block* block, uint64_t size, uint32_t fl, uint32_t sl) {
        if (!CanSplit(block, size)) return false;
        uint32_t restFl = 0;
        uint32_t restSl = 0;
        MappingInsert(SizeOf(block) - (size + kOverhead), &restFl, &restSl);
        if (restFl != fl || restSl != sl) return false;
        Block* rest = Split(block, size);
        LinkNext(block);
        rest->size |= kPrevFreeBit;
        ReplaceFree(block, rest, fl, sl);
        MarkAsUsed(block);
        return true;
    }

    ENGINE_HEAP_BOOKKEEPING Block* MergePrev(Block* block) {
        if (!IsPrevFree(block)) return block;
        Block* prev = block->prevPhys;
        Remove(prev);
        return Absorb(prev, block);
    }
    ENGINE_HEAP_BOOKKEEPING Block* MergeNext(Block* block) {
        Block* next = NextPhys(block);
        if (!IsFree(next)) return block;
        Remove(next);
        return Absorb(block, next);
    }

    ENGINE_HEAP_BOOKKEEPING void TrimFree(Block* block, uint64_t size) {
        if (!CanSplit(block, size)) return;
        Block* remaining = Split(block, size);
        LinkNext(block);
        remaining->size |= kPrevFreeBit;
        Insert(remaining);
    }
    // Gives the `gap` bytes in front of the block back as a free block of their own and
    // returns the block behind them.
    ENGINE_HEAP_BOOKKEEPING Block* TrimFreeLeading(Block* block, uint64_t gap) {
        if (!CanSplit(block, gap)) return block;
        Block* remaining = Split(block, gap - kOverhead);
        remaining->size |= kPrevFreeBit;
        LinkNext(block);
        Insert(block);
        return remaining;
    }
    ENGINE_HEAP_BOOKKEEPING void* PrepareUsed(Block* block, uint64_t size) {
        TrimFree(block, size);
        MarkAsUsed(block);
        return PayloadOf(block);
    }

    Control* control_;
};

uint64_t PowerOfTwoAtLeast(uint64_t value) {
    if (value <= 1) return 1;
    return uint64_t{1} << (HighestBit(value - 1) + 1);
}

}  // namespace

const HeapTypeInfo TlsfHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

TlsfHeapBase::TlsfHeapBase(const char* name) : HeapBase(name) {}

TlsfHeapBase::~TlsfHeapBase() {
    if (initialized_ == 0) return;
    GetHeapDestroyedListeners().Notify(this);
    Unregister();
    UnpoisonHeapMemory(reinterpret_cast<void*>(start_), end_ - start_);
    control_ = nullptr;
    initialized_ = 0;
}

void TlsfHeapBase::Initialize(void* memory, uint64_t size, uint8_t /*flag*/) {
    if (initialized_ != 0) return;
    if (memory == nullptr || size < kControlSize) return;
    void* control = Tlsf::Create(memory);
    if (control == nullptr) return;
    start_ = reinterpret_cast<uintptr_t>(memory);
    end_ = start_ + size;
    allocatedBlocks_ = 0;
    allocationRequests_ = 0;
    control_ = control;

    Tlsf tlsf(control_);
    const uint64_t poolBytes = size - kControlSize;
    const uint64_t fullPools = poolBytes / kPoolStride;
    const uint64_t remainder = poolBytes % kPoolStride;
    uint32_t pools = 0;
    for (uint64_t pool = 0; pool <= fullPools; ++pool) {
        const uint64_t bytes = pool < fullPools ? kPoolStride : remainder;
        if (pool == fullPools && bytes <= kMinPoolRemainder) break;
        char* poolMemory = reinterpret_cast<char*>(start_ + kControlSize + pool * kPoolStride);
        PoisonHeapMemory(poolMemory, bytes);
        if (tlsf.AddPool(poolMemory, bytes)) ++pools;
    }
    freeBlockCount_ = pools;
    usedBytes_ = pools * kPoolOverhead + kControlSize;
    peakUsedBytes_ = usedBytes_;

    Register(memory);
    GetHeapInitializedListeners().Notify(this);
    initialized_ = 1;
    OnInitialized();
}

uint32_t TlsfHeapBase::PoolCount() const {
    if (initialized_ == 0) return 0;
    const uint64_t poolBytes = end_ - start_ - kControlSize;
    return static_cast<uint32_t>(poolBytes / kPoolStride +
                                 (poolBytes % kPoolStride > kMinPoolRemainder ? 1 : 0));
}

const HeapTypeInfo* TlsfHeapBase::GetTypeInfo() const { return &kTypeInfo; }

ENGINE_HEAP_BOOKKEEPING void* TlsfHeapBase::AllocFront(uint64_t size, uint32_t alignment) {
    ++allocationRequests_;
    if (initialized_ == 0) return nullptr;
    const uint64_t requested = size == 0 ? 1 : size;
    void* block = Tlsf(control_).Memalign(PowerOfTwoAtLeast(alignment), requested);
    if (block == nullptr) return nullptr;

    ++allocatedBlocks_;
    const Block* header = BlockOf(block);
    const uint32_t prevFree = IsPrevFree(header) ? 1 : 0;
    const uint32_t nextFree = IsFree(NextPhys(header)) ? 1 : 0;
    freeBlockCount_ = freeBlockCount_ + prevFree + nextFree - 1;
    usedBytes_ += SizeOf(header) + kOverhead * (prevFree + nextFree);
    if (usedBytes_ > peakUsedBytes_) peakUsedBytes_ = usedBytes_;
    UnpoisonHeapMemory(block, requested);
    return block;
}

void* TlsfHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    return AllocFront(size, alignment);
}

ENGINE_HEAP_BOOKKEEPING void TlsfHeapBase::Free(void* block) {
    if (block == nullptr || initialized_ == 0) return;
    const Block* header = BlockOf(block);
    const uint64_t blockSize = SizeOf(header);
    // Hidden before the bookkeeping writes into the block's last word.
    PoisonHeapMemory(block, blockSize);
    const uint32_t prevFree = IsPrevFree(header) ? 1 : 0;
    const uint32_t nextFree = IsFree(NextPhys(header)) ? 1 : 0;
    freeBlockCount_ = freeBlockCount_ + 1 - prevFree - nextFree;
    usedBytes_ -= blockSize + kOverhead * (prevFree + nextFree);
    Tlsf(control_).Free(block);
    --allocatedBlocks_;
}

ENGINE_HEAP_BOOKKEEPING uint64_t TlsfHeapBase::ReadUsedBlockSize(const void* block) {
    const uint64_t word = __atomic_load_n(&BlockOf(block)->size, __ATOMIC_RELAXED);
    return word & ~kFlagBits;
}

const char* TlsfHeapBase::GetTypeName() const { return "TlsfHeap"; }

bool TlsfHeapBase::IsInHeap(const void* address) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return start_ <= value && value < end_;
}

ENGINE_HEAP_BOOKKEEPING uint64_t TlsfHeapBase::GetBlockSize(const void* block) {
    return block == nullptr ? 0 : SizeOf(BlockOf(block));
}

ENGINE_HEAP_BOOKKEEPING void TlsfHeapBase::GetInfo(HeapInfo* info) {
    info->BlockCount = allocatedBlocks_;
    info->HeapSize = end_ - start_;
    info->TotalFreeSize = 0;
    info->MaxFreeSize = 0;
    const uint32_t pools = PoolCount();
    for (uint32_t pool = 0; pool < pools; ++pool) {
        const Block* block =
            reinterpret_cast<const Block*>(start_ + kControlSize + pool * kPoolStride - kOverhead);
        for (; SizeOf(block) != 0; block = NextPhys(block)) {
            if (!IsFree(block)) continue;
            info->TotalFreeSize += SizeOf(block);
            if (SizeOf(block) > info->MaxFreeSize) info->MaxFreeSize = SizeOf(block);
        }
    }
}

void TlsfHeapBase::GetStatistics(HeapStatistics* statistics) {
    statistics->TotalSize = end_ - start_;
    statistics->UsedSize = usedBytes_;
    statistics->PeakUsedSize = peakUsedBytes_;
    statistics->AllocatedBlockCount = allocatedBlocks_;
    statistics->AllocationCount = allocationRequests_;
}

bool TlsfHeapBase::CheckAllocations(void*) { return false; }

ENGINE_HEAP_BOOKKEEPING bool TlsfHeapBase::WalkFreeBlocks(HeapBlockVisitor* visitor) {
    const uint32_t pools = PoolCount();
    for (uint32_t pool = 0; pool < pools; ++pool) {
        Block* block =
            reinterpret_cast<Block*>(start_ + kControlSize + pool * kPoolStride - kOverhead);
        for (; SizeOf(block) != 0; block = NextPhys(block)) {
            if (IsFree(block)) visitor->Visit(PayloadOf(block), SizeOf(block));
        }
    }
    return true;
}

}  // namespace qel::fnd
