#pragma once
#include <cstdint>

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// Resolves resource names for the animation system through the process-wide resource
// manager: the loaded resource of that name and exact type, or null.
class ResourceManagerFinder {
public:
    virtual ~ResourceManagerFinder() = default;
    // `context` is the caller's and is not read.
    [[nodiscard]] virtual ManagedResource* Find(uint64_t context, const char* name,
                                                const ResourceTypeInfo* type) const;
};

}  // namespace rk::fnd
