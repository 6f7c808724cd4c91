#pragma once
#include <cstdint>

// Address space reserved first and backed by memory only where it is committed. Reservation,
// commit and decommit work on whole pages (GetPageSize); a reservation starts on a multiple
// of GetAllocationGranularity (64 KiB).
namespace platform::os {

[[nodiscard]] uint64_t GetPageSize();
[[nodiscard]] uint64_t GetAllocationGranularity();

// Reserves size bytes (rounded up to whole pages) of inaccessible address space that uses
// no memory yet. Null when size is 0 or the space cannot be reserved.
[[nodiscard]] void* VirtualReserve(uint64_t size);

// Makes the pages that cover [address, address + size) readable and writable. Pages that
// were not committed before read as zero. Answers the first page's address, or null when
// the range is empty or not reserved.
[[nodiscard]] void* VirtualCommit(void* address, uint64_t size);

// Gives the memory of the pages wholly or partly inside the range back to the system and
// makes them inaccessible again; the address space stays reserved.
bool VirtualDecommit(void* address, uint64_t size);

// Gives a whole reservation back: address and size as they were reserved.
bool VirtualRelease(void* address, uint64_t size);

}  // namespace platform::os
