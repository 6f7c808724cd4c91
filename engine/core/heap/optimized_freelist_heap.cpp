#include "engine/core/heap/optimized_freelist_heap.h"

#include <cstddef>

#include "engine/core/heap/heap_poison.h"

namespace qel::fnd {

// A chunk is an ordinary used block of the free list: this header, then the blocks.
// The header stays visible to the sanitizer (the chunk lists are walked by plain code);
// only the blocks are hidden while free.
struct OptimizedFreelistHeapBase::Chunk {
    uintptr_t first;
    uintptr_t end;
    void* freeHead;  // each free block's first eight bytes hold the next one
    uint32_t used;
    uint32_t reserved;
    ut::OffsetListLink link;
};

namespace {

constexpr uint16_t kChunkLinkOffset = 32;
constexpr uint32_t kChunkAlignment = 16;

}  // namespace

const HeapTypeInfo OptimizedFreelistHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

OptimizedFreelistHeapBase::OptimizedFreelistHeapBase(const char* name)
    : FreelistHeapCommonBase(name) {}

OptimizedFreelistHeapBase::~OptimizedFreelistHeapBase() {
    if (initialized_ == 0) return;
    GetHeapDestroyedListeners().Notify(this);
    Unregister();
}

void OptimizedFreelistHeapBase::Initialize(const SetupInfo& setup) {
    static_assert(sizeof(Chunk) == kChunkHeaderSize);
    static_assert(offsetof(Chunk, link) == kChunkLinkOffset);
    if (initialized_ != 0) return;
    for (uint32_t index = 0; index < kPoolCount; ++index) {
        Pool& pool = pools_[index];
        pool.index = index;
        pool.blockSize = uint64_t{8} << index;
        pool.blocksPerChunk = static_cast<uint32_t>(setup.chunkBytes / pool.blockSize);
        pool.blocksInUse = pool.peakBlocksInUse = pool.requests = pool.chunkCount = 0;
        pool.partialChunks.Init(kChunkLinkOffset);
        pool.fullChunks.Init(kChunkLinkOffset);
    }
    if (!InitializeFreeList(setup.memory, setup.size)) return;
    poolChunks_ = 0;
    chunkRequests_ = 0;
    Register(setup.memory);
    GetHeapInitializedListeners().Notify(this);
    initialized_ = 1;
}

uint32_t OptimizedFreelistHeapBase::SizeClassOf(uint64_t size, uint32_t alignment) {
    if (alignment > kMaxPooledAlignment) return kNotPooled;
    uint64_t largest = size > alignment ? size : alignment;
    if (largest < 8) largest = 8;
    if (largest > (uint64_t{8} << (kPoolCount - 1))) return kNotPooled;
    // The smallest k with 2^k >= largest.
    const uint32_t k = 64u - static_cast<uint32_t>(__builtin_clzll(largest - 1));
    return k > 3 ? k - 3 : 0;
}

OptimizedFreelistHeapBase::PoolState OptimizedFreelistHeapBase::GetPoolState(
    uint32_t index) const {
    const Pool& pool = pools_[index < kPoolCount ? index : kPoolCount - 1];
    return {pool.blockSize, pool.blocksInUse, pool.peakBlocksInUse,
            pool.requests,  pool.chunkCount,  pool.blocksPerChunk};
}

ENGINE_HEAP_BOOKKEEPING OptimizedFreelistHeapBase::Chunk* OptimizedFreelistHeapBase::TakeChunk(
    Pool& pool, uint32_t alignment) {
    const uint64_t align = alignment == 0 ? 1 : alignment;
    const uint64_t headerSize = (align - 1 + kChunkHeaderSize) / align * align;
    const uint64_t blockBytes = uint64_t{pool.blocksPerChunk} * pool.blockSize;
    void* memory = AllocFreeListBack(headerSize + blockBytes, kChunkAlignment);
    ++chunkRequests_;
    if (memory == nullptr) return nullptr;
    ++poolChunks_;
    ++pool.chunkCount;

    Chunk* chunk = static_cast<Chunk*>(memory);
    chunk->first = reinterpret_cast<uintptr_t>(memory) + headerSize;
    chunk->end = chunk->first + blockBytes;
    chunk->freeHead = reinterpret_cast<void*>(chunk->first);
    chunk->used = 0;
    chunk->reserved = 0;
    chunk->link = {};
    PoisonHeapMemory(reinterpret_cast<void*>(chunk->first), blockBytes);
    for (uintptr_t block = chunk->first; block < chunk->end; block += pool.blockSize) {
        const uintptr_t next = block + pool.blockSize;
        *reinterpret_cast<void**>(block) =
            next < chunk->end ? reinterpret_cast<void*>(next) : nullptr;
    }
    pool.partialChunks.PushBack(chunk);
    if (chunk->first < chunkLow_) chunkLow_ = chunk->first;
    if (chunk->end > chunkHigh_) chunkHigh_ = chunk->end;
    return chunk;
}

ENGINE_HEAP_BOOKKEEPING void* OptimizedFreelistHeapBase::PoolAlloc(uint32_t index,
                                                                   uint64_t size,
                                                                   uint32_t alignment) {
    Pool& pool = pools_[index];
    Chunk* chunk = pool.partialChunks.First();
    // A set-up whose chunks are smaller than a block leaves that pool without chunks.
    if (chunk == nullptr && pool.blocksPerChunk != 0) chunk = TakeChunk(pool, alignment);
    if (chunk == nullptr) {
        ++pool.requests;
        return nullptr;
    }
    void* block = chunk->freeHead;
    chunk->freeHead = *static_cast<void**>(block);
    ++chunk->used;
    ++pool.blocksInUse;
    if (pool.blocksInUse > pool.peakBlocksInUse) pool.peakBlocksInUse = pool.blocksInUse;
    if (chunk->freeHead == nullptr) {
        pool.partialChunks.Remove(chunk);
        pool.fullChunks.PushBack(chunk);
    }
    ++pool.requests;
    UnpoisonHeapMemory(block, size);
    return block;
}

void* OptimizedFreelistHeapBase::AllocFront(uint64_t size, uint32_t alignment) {
    const uint32_t index = SizeClassOf(size, alignment);
    if (index < kPoolCount && initialized_ != 0) {
        if (void* block = PoolAlloc(index, size, alignment)) return block;
    }
    return AllocFreeListFront(size, alignment);
}

void* OptimizedFreelistHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    const uint32_t index = SizeClassOf(size, alignment);
    if (index < kPoolCount && initialized_ != 0) {
        if (void* block = PoolAlloc(index, size, alignment)) return block;
    }
    return AllocFreeListBack(size, alignment);
}

bool OptimizedFreelistHeapBase::FindOwner(const void* block, Pool** owner, Chunk** chunk,
                                          bool* full) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    if (address < chunkLow_ || address >= chunkHigh_) return false;
    for (Pool& pool : pools_) {
        for (int list = 0; list < 2; ++list) {
            const ut::OffsetLinkedList<Chunk>& chunks =
                list == 0 ? pool.partialChunks : pool.fullChunks;
            for (Chunk* candidate = chunks.First(); candidate != nullptr;
                 candidate = chunks.Next(candidate)) {
                if (candidate->first <= address && address < candidate->end) {
                    *owner = &pool;
                    *chunk = candidate;
                    *full = list == 1;
                    return true;
                }
            }
        }
    }
    return false;
}

ENGINE_HEAP_BOOKKEEPING void OptimizedFreelistHeapBase::PoolFree(Pool& pool, Chunk* chunk,
                                                                 bool wasFull, void* block) {
    if (chunk->used == 0) return;
    PoisonHeapMemory(block, pool.blockSize);
    *static_cast<void**>(block) = chunk->freeHead;
    chunk->freeHead = block;
    --chunk->used;
    --pool.blocksInUse;
    if (wasFull) {
        pool.fullChunks.Remove(chunk);
        pool.partialChunks.PushBack(chunk);
        return;
    }
    if (chunk->used != 0) return;
    bool otherEmpty = false;
    for (Chunk* other = pool.partialChunks.First(); other != nullptr;
         other = pool.partialChunks.Next(other)) {
        if (other != chunk && other->used == 0) {
            otherEmpty = true;
            break;
        }
    }
    pool.partialChunks.Remove(chunk);
    if (otherEmpty) {
        --pool.chunkCount;
        --poolChunks_;
        FreeToFreeList(chunk);
        RecomputeChunkRange();
    } else {
        // Kept for the next request, behind the chunks that still have blocks out.
        pool.partialChunks.PushBack(chunk);
    }
}

void OptimizedFreelistHeapBase::RecomputeChunkRange() {
    chunkLow_ = ~uintptr_t{0};
    chunkHigh_ = 0;
    for (const Pool& pool : pools_) {
        for (const ut::OffsetLinkedList<Chunk>* chunks : {&pool.partialChunks, &pool.fullChunks}) {
            for (Chunk* chunk = chunks->First(); chunk != nullptr; chunk = chunks->Next(chunk)) {
                if (chunk->first < chunkLow_) chunkLow_ = chunk->first;
                if (chunk->end > chunkHigh_) chunkHigh_ = chunk->end;
            }
        }
    }
}

void OptimizedFreelistHeapBase::Free(void* block) {
    if (block == nullptr) return;
    Pool* pool = nullptr;
    Chunk* chunk = nullptr;
    bool full = false;
    if (FindOwner(block, &pool, &chunk, &full)) {
        PoolFree(*pool, chunk, full, block);
    } else {
        FreeToFreeList(block);
    }
}

const HeapTypeInfo* OptimizedFreelistHeapBase::GetTypeInfo() const { return &kTypeInfo; }

const char* OptimizedFreelistHeapBase::GetTypeName() const { return "OptimizedFreelistHeap"; }

uint64_t OptimizedFreelistHeapBase::GetBlockSize(const void* block) {
    Pool* pool = nullptr;
    Chunk* chunk = nullptr;
    bool full = false;
    if (block != nullptr && FindOwner(block, &pool, &chunk, &full)) return pool->blockSize;
    return FreelistHeapCommonBase::GetBlockSize(block);
}

void OptimizedFreelistHeapBase::GetInfo(HeapInfo* info) {
    info->TotalFreeSize += FreeListBytes();
    const uint64_t largest = GetLargestFreeBlock();
    if (largest > info->MaxFreeSize) info->MaxFreeSize = largest;
    info->HeapSize += GetHeapEnd() - GetHeapStart();
    info->BlockCount = GetAllocatedBlockCount();
}

void OptimizedFreelistHeapBase::GetStatistics(HeapStatistics* statistics) {
    FreelistHeapCommonBase::GetStatistics(statistics);
    statistics->AllocatedBlockCount = GetAllocatedBlockCount();
    statistics->AllocationCount = GetAllocationCount();
}

uint32_t OptimizedFreelistHeapBase::GetAllocatedBlockCount() {
    uint32_t count = FreelistHeapCommonBase::GetAllocatedBlockCount() - poolChunks_;
    for (const Pool& pool : pools_) {
        if (pool.chunkCount != 0) count += pool.blocksInUse;
    }
    return count;
}

uint32_t OptimizedFreelistHeapBase::GetAllocationCount() {
    uint32_t count = FreelistHeapCommonBase::GetAllocationCount() - chunkRequests_;
    for (const Pool& pool : pools_) {
        if (pool.chunkCount != 0) count += pool.requests;
    }
    return count;
}

bool OptimizedFreelistHeapBase::CheckAllocations(void*) {
    (void)GetAllocatedBlockCount();
    return false;
}

}  // namespace qel::fnd
