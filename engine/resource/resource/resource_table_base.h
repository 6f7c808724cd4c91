#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class ManagedResource;

// The static record of a table class; the parent link lets code ask what kind a table is.
struct ResourceTableClass {
    const ResourceTableClass* parent;
};

// What every per-type resource table answers: the manager's tables, and the tables inside
// pack files and run-time archives.
class ResourceTableBase : public ReferencedObject {
public:
    static const ResourceTableClass ClassRecord;

    [[nodiscard]] virtual const ResourceTableClass* GetClass() const { return &ClassRecord; }
    [[nodiscard]] virtual ManagedResource* GetResource(const char* name) = 0;
    [[nodiscard]] virtual uint32_t GetResourceCount() = 0;
    // The allocator is the one a newly loaded resource is made from.
    [[nodiscard]] virtual ManagedResource* LoadResource(qel::fnd::IAllocator* allocator, const char* name) = 0;
    [[nodiscard]] virtual ManagedResource* GetResourceAt(int32_t index) = 0;

    [[nodiscard]] bool IsKindOf(const ResourceTableClass& record) const;

protected:
    explicit ResourceTableBase(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
};

}  // namespace rk::fnd
