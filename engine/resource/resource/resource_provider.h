#pragma once

#include "engine/core/object/referenced_object.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class ManagedResource;
struct ResourceTypeInfo;

// Asked by a table before it loads a file: answers a resource for (stem, resolved name), or
// null to let the next one or the file answer.
class ResourceProvider {
public:
    [[nodiscard]] virtual ManagedResource* Provide(const char* stem, const char* name) = 0;

protected:
    ~ResourceProvider() = default;
};

// Installed by the developer reloader: resources that replace what a table or a pack would
// load from a file.
class ResourceOverrideProvider : public ReferencedObject {
public:
    [[nodiscard]] virtual ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                                       const ResourceTypeInfo* type) = 0;

protected:
    explicit ResourceOverrideProvider(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
};

}  // namespace rk::fnd
