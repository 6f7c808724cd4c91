#pragma once
#include <cstdint>

namespace rk::wolm {

// Value answered for a request of 0 bytes; freeing it does nothing and its size is 0.
inline constexpr uint64_t kZeroSizeBlock = 0xFFFFFFFFFFFF0000ull;

// Commands of `WolmAllocatorInterface::Control`.
enum WolmAllocatorControl : uint32_t {
    kControlLock = 0,
    kControlUnlock = 1,
    kControlNextBlock = 2,     // record: WolmHeapWalk
    kControlBlockSize = 3,     // record: WolmHeapWalk
    kControlIsSmallBlock = 4,  // record: the pointer
    kControlAddStatistics = 5,
    kControlReset = 6,
    kControlSetCache = 7,      // a: largest cached size, b: byte budget per list
    kControlPageInfo = 11,
    kControlMemoryInfo = 12,   // record: WolmMemoryInfo, a: walk the blocks when not 0
};

// A block of an allocator: its address (null: before the first) and usable size.
struct WolmHeapWalk {
    void* pointer;
    uint64_t size;
};

struct WolmMemoryInfo {
    const char* name;
    uint64_t largestUsedBlock;
    uint64_t usedBytes;        // large blocks included
    uint64_t blockCount;
    uint64_t freeBytes;
    uint64_t largestFreeBlock;
    uint64_t regionBase;
    uint64_t regionSize;
};

// One allocator of the runtime's memory: a region of the reserved range and the tiers that
// serve it.
class WolmAllocatorInterface {
public:
    WolmAllocatorInterface() = default;
    WolmAllocatorInterface(const WolmAllocatorInterface&) = delete;
    WolmAllocatorInterface& operator=(const WolmAllocatorInterface&) = delete;

    [[nodiscard]] virtual void* Alloc(uint64_t size, uint32_t alignment) = 0;
    virtual void Free(void* block) = 0;
    [[nodiscard]] virtual uint64_t Size(const void* block) = 0;
    [[nodiscard]] virtual void* Realloc(void* block, uint64_t size, uint32_t alignment) = 0;
    virtual uint64_t Control(uint32_t command, void* record, uint64_t a, uint64_t b) = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;

protected:
    ~WolmAllocatorInterface() = default;
};

// What callers hold of an allocator.
class WolmHeapHandle {
public:
    explicit WolmHeapHandle(WolmAllocatorInterface* allocator) : allocator_(allocator) {}
    [[nodiscard]] WolmAllocatorInterface* GetAllocator() const { return allocator_; }

private:
    WolmAllocatorInterface* allocator_;
};

}  // namespace rk::wolm
