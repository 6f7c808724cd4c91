#pragma once
#include <cstdint>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"

namespace rk::fnd {

// A per-thread stack of temporary blocks (256 KiB on the long-lived threads). Allocation
// bumps the top; blocks may be freed in any order, but their space returns to the stack only
// once every block above them has been freed too. The object and its area are one allocation
// from the parent allocator. It has no lock: only the thread that created it may use it.
//
// Each block is framed by a 16-byte header {size, 0x12345678, padding} and a 16-byte footer
// {size, 0x87654321}, the padding that aligns the block lying before the header and
// counted in the size; freeing a block that is not the topmost writes its size over the
// footer's second word, which is how a later pop recognises it as free.
class ThreadTempAllocator final : public qel::fnd::IAllocator {
public:
    static constexpr uint32_t kHeaderMagic = 0x12345678u;
    static constexpr uint32_t kFooterInUse = 0x87654321u;
    static constexpr uint32_t kFrameSize = 32;
    static constexpr uint64_t kDefaultSize = 0x40000;

    // Makes an allocator with an area of `size` bytes from `parent`; null when the size
    // does not fit the 32-bit capacity or the parent has no memory.
    [[nodiscard]] static ThreadTempAllocator* Create(qel::fnd::IAllocator* parent, uint64_t size);
    // Runs the destructor and gives the memory back to the parent. Null does nothing.
    static void Destroy(ThreadTempAllocator* allocator);

    // Blocks are aligned to the alignment asked for (its amount when negative), 16 bytes at
    // least. Null when the block does not fit in what is left of the area, or the alignment
    // is not a power of two up to 4096.
    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    [[nodiscard]] uint32_t GetCapacity() const { return capacity_; }
    [[nodiscard]] uint64_t GetTop() const { return top_; }
    [[nodiscard]] uint8_t* GetBuffer() const { return buffer_; }
    [[nodiscard]] qel::fnd::IAllocator* GetParent() const { return parent_; }

private:
    ThreadTempAllocator(uint8_t* buffer, uint32_t capacity, qel::fnd::IAllocator* parent);
    ~ThreadTempAllocator() override = default;

    uint8_t* buffer_;
    uint32_t capacity_;
    qel::fnd::IAllocator* parent_;
    uint64_t top_ = 0;
};

// The calling thread's temporary allocator, or null when it has none.
[[nodiscard]] qel::fnd::IAllocator* GetTempAllocator();

// Gives the calling thread a temporary allocator with an area of `size` bytes, from the
// process-wide default allocator or from the allocator in the first field of `holder`.
// False when the thread already has one (nothing changes) or the memory cannot be had.
bool CreateThreadTempAllocator(uint64_t size);
bool CreateThreadTempAllocatorFrom(AllocatorHolder* holder, uint64_t size);

// Destroys the calling thread's temporary allocator; nothing when it has none. Blocks still
// in use are not reported.
void DestroyThreadTempAllocator();

}  // namespace rk::fnd
