#pragma once
#include "engine/core/memory/allocator.h"

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// Loads a file on the calling thread into a resource of the given type: a pack file's head
// tells where its body lies and how it is compressed, the body is read into the tail of one
// buffer and decompressed in place, and for the pack type the split packs are read beside
// it and linked. The resource comes back without a reference (its new holder takes the
// first); null when the file cannot be read or is refused.
[[nodiscard]] ManagedResource* LoadPackfileNow(qel::fnd::IAllocator* allocator, const char* path,
                                               const char* name, const ResourceTypeInfo* type);

}  // namespace rk::fnd
