#pragma once
#include "engine/core/container/array.h"
#include "engine/core/container/hash_map.h"
#include "engine/core/object/base_object.h"

namespace rk::fnd {

class ManagedResource;
class ResourceNameIndex;
struct ResourceTypeInfo;

// One name index per resource type, covering every added resource and, for a pack, every
// resource the pack contains.
class ResourceNameCatalog final : public BaseObject {
public:
    explicit ResourceNameCatalog(qel::fnd::IAllocator* allocator);
    ~ResourceNameCatalog() override;

    // A pack's contained resources are added (removed) first, depth first, then the pack.
    void Add(ManagedResource* resource);
    void Remove(ManagedResource* resource);
    [[nodiscard]] ManagedResource* Find(const char* name, const ResourceTypeInfo* type) const;
    // The type's resources, or null when the type has none.
    [[nodiscard]] const qel::ut::Array<ManagedResource*>* GetList(const ResourceTypeInfo* type) const;
    void Clear();

private:
    [[nodiscard]] ResourceNameIndex* FindIndex(const ResourceTypeInfo* type) const;
    [[nodiscard]] ResourceNameIndex* GetOrCreateIndex(const ResourceTypeInfo* type);
    void AddOne(ManagedResource* resource);
    void RemoveOne(ManagedResource* resource);

    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<ResourceNameIndex*> indices_;
    qel::ut::HashMap byType_;
};

}  // namespace rk::fnd
