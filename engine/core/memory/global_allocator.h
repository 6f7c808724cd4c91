#pragma once
#include "engine/core/memory/allocator.h"

// The process-wide default allocator is reached through a holder: a record whose first field
// is the allocator (the heap set-up publishes its allocator table). Code reads that field on
// every use, so replacing the holder's content redirects all later allocations.
namespace rk::fnd {

using AllocatorHolder = qel::fnd::IAllocator*;

// Stores the holder pointer; written once during start-up, before other threads exist.
void SetGlobalAllocatorHolder(AllocatorHolder* holder);
[[nodiscard]] AllocatorHolder* GetGlobalAllocatorHolder();

// The allocator in the holder's first field, or null when no holder is published.
[[nodiscard]] qel::fnd::IAllocator* GetGlobalAllocator();

}  // namespace rk::fnd
