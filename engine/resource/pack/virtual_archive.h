#pragma once
#include "engine/core/container/array.h"
#include "engine/core/container/hash_map.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

class VirtualArchiveResourceTable;

// A container of resources made at run time (the developer reloader keeps its replacements
// here), with one table per type.
class VirtualArchive final : public ManagedResource {
public:
    explicit VirtualArchive(qel::fnd::IAllocator* allocator);
    ~VirtualArchive() override;

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override {
        (void)data;
        (void)size;
        (void)context;
    }
    // Unloads every resource of every table, frees the buffers they own and drops the
    // tables.
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] VirtualArchiveResourceTable* GetOrCreateTable(const ResourceTypeInfo* type);
    [[nodiscard]] VirtualArchiveResourceTable* FindTable(const ResourceTypeInfo* type) const;
    [[nodiscard]] ManagedResource* GetResource(const char* name, const ResourceTypeInfo* type) const;
    [[nodiscard]] uint32_t GetTotalResourceCount() const;
    // Tables' resources listed table after table.
    [[nodiscard]] ManagedResource* GetResourceAt(uint32_t index) const;
    void ResolveReferences(ResourceResolver* resolver) override;
    void Reserve(uint64_t count);

private:
    void ReleaseTables();

    qel::ut::Array<VirtualArchiveResourceTable*> tables_;
    qel::ut::HashMap tableMap_;
};

}  // namespace rk::fnd
