#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class ManagedResource;

// The static record of a resource class. Records are compared by address; every resource
// class returns its record from a static GetTypeInfo.
struct ResourceTypeInfo {
    // The file is a BINA container: a resource created over a file buffer uses the
    // container's first data block as its data.
    static constexpr uint32_t kFlagBina = 1;

    const char* typeName;   // the name in pack archives and the extension table
    const char* className;
    uint32_t objectSize;
    uint32_t flags;
    // Allocates the object from the allocator (alignment 8) and constructs it with that
    // allocator; null when there is no memory.
    ManagedResource* (*create)(qel::fnd::IAllocator* allocator);

    [[nodiscard]] bool IsBina() const { return (flags & kFlagBina) != 0; }
};

}  // namespace rk::fnd
