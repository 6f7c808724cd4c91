#pragma once
#include "engine/core/memory/allocator.h"

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// Loads a file on the calling thread into a resource of the given type (a pack file with its
// split packs for the pack type). Null when the file cannot be read or is refused.
[[nodiscard]] ManagedResource* LoadPackfileNow(qel::fnd::IAllocator* allocator, const char* path,
                                               const char* name, const ResourceTypeInfo* type);

}  // namespace rk::fnd
