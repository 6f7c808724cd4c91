#include "platform/os/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform::os {
namespace {

constexpr uint64_t kAllocationGranularity = 0x10000;

uint64_t PageSize() {
    static const uint64_t size = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return size;
}

uint64_t RoundUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// The pages that cover [address, address + size); false for an empty or wrapping range.
bool PageRange(void* address, uint64_t size, uintptr_t* first, uint64_t* length) {
    const auto start = reinterpret_cast<uintptr_t>(address);
    if (address == nullptr || size == 0 || start + size < start) {
        return false;
    }
    const uint64_t page = PageSize();
    *first = start & ~(page - 1);
    const uint64_t end = start + size;
    if (end > UINT64_MAX - page) {
        return false;
    }
    *length = RoundUp(end, page) - *first;
    return true;
}

}  // namespace

uint64_t GetPageSize() { return PageSize(); }

uint64_t GetAllocationGranularity() { return kAllocationGranularity; }

void* VirtualReserve(uint64_t size) {
    if (size == 0 || size > (uint64_t{1} << 47)) {
        return nullptr;
    }
    const uint64_t length = RoundUp(size, PageSize());
    // Reserve one granule more and trim, so the reservation starts on a granule boundary.
    const uint64_t padded = length + kAllocationGranularity;
    void* raw = mmap(nullptr, padded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto rawStart = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = RoundUp(rawStart, kAllocationGranularity);
    if (start > rawStart) {
        munmap(raw, start - rawStart);
    }
    const uintptr_t end = start + length;
    const uintptr_t rawEnd = rawStart + padded;
    if (rawEnd > end) {
        munmap(reinterpret_cast<void*>(end), rawEnd - end);
    }
    return reinterpret_cast<void*>(start);
}

void* VirtualCommit(void* address, uint64_t size) {
    uintptr_t first;
    uint64_t length;
    if (!PageRange(address, size, &first, &length)) {
        return nullptr;
    }
    if (mprotect(reinterpret_cast<void*>(first), length, PROT_READ | PROT_WRITE) != 0) {
        return nullptr;
    }
    return reinterpret_cast<void*>(first);
}

bool VirtualDecommit(void* address, uint64_t size) {
    uintptr_t first;
    uint64_t length;
    if (!PageRange(address, size, &first, &length)) {
        return false;
    }
    // Dropping the pages returns their memory; a later commit sees them as zero again.
    if (madvise(reinterpret_cast<void*>(first), length, MADV_DONTNEED) != 0) {
        return false;
    }
    return mprotect(reinterpret_cast<void*>(first), length, PROT_NONE) == 0;
}

bool VirtualRelease(void* address, uint64_t size) {
    uintptr_t first;
    uint64_t length;
    if (!PageRange(address, size, &first, &length)) {
        return false;
    }
    return munmap(reinterpret_cast<void*>(first), length) == 0;
}

}  // namespace platform::os
