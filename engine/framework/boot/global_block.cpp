#include "engine/framework/boot/global_block.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/core/memory/global_allocator.h"

namespace rk::fw {
namespace {

constexpr uint64_t kMinAlignment = 16;
constexpr uint64_t kMagic = 0x476C6F62426C6B31ull;

// Sits right before the block handed out.
struct BlockHeader {
    qel::fnd::IAllocator* source;  // null: the C library
    uint32_t offset;               // from the start of the allocation to the block
    uint32_t reserved;
    uint64_t magic;
    uint64_t padding;
};
static_assert(sizeof(BlockHeader) == 32);

uint64_t HeaderRoom(uint64_t alignment) {
    // The header needs 32 bytes before the block, and the block keeps its alignment.
    return alignment >= sizeof(BlockHeader) ? alignment : sizeof(BlockHeader);
}

}  // namespace

void* AllocateGlobalBlock(uint64_t size, uint64_t alignment) {
    if (alignment < kMinAlignment) {
        alignment = kMinAlignment;
    }
    if ((alignment & (alignment - 1)) != 0 || alignment > 0x40000000u) {
        return nullptr;
    }
    const uint64_t room = HeaderRoom(alignment);
    if (size > UINT64_MAX - room - alignment) {
        return nullptr;
    }
    const uint64_t total = size + room;
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    void* start = nullptr;
    if (allocator != nullptr) {
        start = allocator->Alloc(total, static_cast<int32_t>(alignment));
    } else {
        const uint64_t rounded = (total + alignment - 1) / alignment * alignment;
        start = std::aligned_alloc(static_cast<size_t>(alignment), static_cast<size_t>(rounded));
    }
    if (start == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(start) + room;
    auto* header = reinterpret_cast<BlockHeader*>(block) - 1;
    header->source = allocator;
    header->offset = static_cast<uint32_t>(room);
    header->reserved = 0;
    header->magic = kMagic;
    header->padding = 0;
    return block;
}

void* AllocateGlobalBlockOrExit(uint64_t size, uint64_t alignment) {
    void* block = AllocateGlobalBlock(size, alignment);
    if (block == nullptr) {
        std::fprintf(stderr,
                     "Out of memory: a request for %" PRIu64 " bytes (alignment %" PRIu64
                     ") could not be met. The program ends.\n",
                     size, alignment);
        std::fflush(stderr);
        std::abort();
    }
    return block;
}

void FreeGlobalBlock(void* block) {
    if (block == nullptr) {
        return;
    }
    auto* header = static_cast<BlockHeader*>(block) - 1;
    if (header->magic != kMagic) {
        std::fputs("A block that the global operator new did not make was deleted.\n", stderr);
        std::abort();
    }
    header->magic = 0;
    void* start = static_cast<uint8_t*>(block) - header->offset;
    if (header->source != nullptr) {
        header->source->Free(start);
    } else {
        std::free(start);
    }
}

}  // namespace rk::fw
