#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// What a resource asks when it resolves its references to other resources by name.
class ResourceResolver {
public:
    [[nodiscard]] virtual ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                                       const ResourceTypeInfo* type) = 0;

protected:
    ~ResourceResolver() = default;
};

}  // namespace rk::fnd
