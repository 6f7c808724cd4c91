#pragma once
#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class ManagedResource;

// Every loaded resource of one type by name, also those inside packs. When two resources
// share a name the first added answers; the others wait as duplicates and the next one
// takes its place when it is removed. Holds no references.
class ResourceNameIndex final : public ReferencedObject {
public:
    explicit ResourceNameIndex(qel::fnd::IAllocator* allocator);

    void Add(ManagedResource* resource);
    [[nodiscard]] ManagedResource* Find(const char* name) const;
    void Remove(ManagedResource* resource);
    void Clear();

    // The primary holders of each name.
    [[nodiscard]] const qel::ut::Array<ManagedResource*>& GetResources() const { return primary_; }
    [[nodiscard]] const qel::ut::Array<ManagedResource*>& GetDuplicates() const { return duplicates_; }

private:
    qel::ut::Array<ManagedResource*> primary_;
    qel::ut::Array<ManagedResource*> duplicates_;
    qel::ut::StringHashMap names_;
};

}  // namespace rk::fnd
