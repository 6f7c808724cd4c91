#pragma once
#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/resource/resource/resource_table_base.h"

namespace rk::fnd {

struct ResourceTypeInfo;

// The resources of one type that were made at run time rather than loaded from a pack.
// Each holds one reference of the table.
class VirtualArchiveResourceTable final : public ResourceTableBase {
public:
    static const ResourceTableClass ClassRecord;

    VirtualArchiveResourceTable(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type);
    ~VirtualArchiveResourceTable() override;

    [[nodiscard]] const ResourceTableClass* GetClass() const override { return &ClassRecord; }
    [[nodiscard]] ManagedResource* GetResource(const char* name) override;
    [[nodiscard]] uint32_t GetResourceCount() override { return static_cast<uint32_t>(resources_.Count()); }
    // Makes a resource of the table's type with that name and adds it when the name is not
    // present yet. Either way the new resource is returned; one that was not added has no
    // holder but the caller.
    [[nodiscard]] ManagedResource* LoadResource(qel::fnd::IAllocator* allocator, const char* name) override;
    [[nodiscard]] ManagedResource* GetResourceAt(int32_t index) override;

    void Remove(ManagedResource* resource);
    void Reserve(uint64_t count);
    // Forgets every resource without releasing it (the archive does that).
    void Forget();

    [[nodiscard]] const ResourceTypeInfo* GetTypeInfo() const { return type_; }

private:
    const ResourceTypeInfo* type_;
    qel::ut::Array<ManagedResource*> resources_;
    qel::ut::StringHashMap names_;
};

}  // namespace rk::fnd
