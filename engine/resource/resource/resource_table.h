#pragma once
#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/resource/resource/resource_table_base.h"
#include "platform/os/critical_section.h"

namespace rk::fnd {

class ManagedResource;
class ReferencedNameResolver;
class ResourceManager;
class ResourceProvider;
struct ResourceTypeInfo;

// The manager's table of one resource type: the resources added or loaded by name directly
// (not those inside packs). Each entry holds one reference; a resource nobody else holds is
// unloaded and freed by CollectGarbage. The lock guards the names and the resources.
class ResourceTable final : public ResourceTableBase {
public:
    static const ResourceTableClass ClassRecord;
    static constexpr uint64_t kNameBufferSize = 256;

    ResourceTable(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type);
    ~ResourceTable() override;

    [[nodiscard]] const ResourceTableClass* GetClass() const override { return &ClassRecord; }
    // By the file stem of the name.
    [[nodiscard]] ManagedResource* GetResource(const char* name) override;
    [[nodiscard]] uint32_t GetResourceCount() override;
    [[nodiscard]] ManagedResource* LoadResource(qel::fnd::IAllocator* allocator, const char* name) override;
    [[nodiscard]] ManagedResource* GetResourceAt(int32_t index) override;

    // Takes a reference, enters the name and tells the manager.
    void Add(ManagedResource* resource);
    void CollectGarbage();

    void SetNameResolver(ReferencedNameResolver* resolver);
    [[nodiscard]] ReferencedNameResolver* GetNameResolver() const { return nameResolver_; }
    // Providers are asked in order before a file is loaded; the table does not own them.
    bool AddProvider(ResourceProvider* provider) { return providers_.PushBack(provider); }

    void SetManager(ResourceManager* manager) { manager_ = manager; }
    [[nodiscard]] const ResourceTypeInfo* GetTypeInfo() const { return type_; }

private:
    // Under the lock: a reference, the name and the list.
    void Enter(ManagedResource* resource);
    [[nodiscard]] ManagedResource* FindLocked(const char* stem) const;

    const ResourceTypeInfo* type_;
    ResourceManager* manager_ = nullptr;
    ReferencedNameResolver* nameResolver_ = nullptr;
    ResourceProvider* inlineProvider_[1] = {};
    qel::ut::Array<ResourceProvider*> providers_;
    qel::ut::StringHashMap names_;
    qel::ut::Array<ManagedResource*> resources_;
    platform::os::CriticalSection lock_;
};

}  // namespace rk::fnd
