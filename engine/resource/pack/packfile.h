#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/hash_map.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

class PackfileResourceTable;
class ResourceResolver;
struct PacDependencyTable;

// A loaded pack archive. It owns the buffer, creates one resource per data entry over the
// buffer itself (nothing is copied), keeps them in per-type tables and answers lookups by
// type and name. A pack whose data is split receives its split packs' data and resources
// when they are linked.
class Packfile final : public ManagedResource {
public:
    struct SplitName {
        qel::ut::DynamicString name;
        bool linked;
    };

    explicit Packfile(qel::fnd::IAllocator* allocator);
    ~Packfile() override;

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    // Checks and loads the archive in place, then creates the resources. A refused archive
    // is reported to the debug output with the pack's name and creates nothing.
    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    // Loads the archive in place without creating resources (a pack staged in the cache).
    bool ResolveInPlace(void* data, uint64_t size);

    [[nodiscard]] ManagedResource* GetResource(const ResourceTypeInfo* type, const char* name) const;
    [[nodiscard]] int32_t GetResourceCount(const ResourceTypeInfo* type) const;
    [[nodiscard]] ManagedResource* GetResourceAt(const ResourceTypeInfo* type, int32_t index) const;
    [[nodiscard]] const char* GetResourceName(const ResourceTypeInfo* type, int32_t index) const;
    [[nodiscard]] PackfileResourceTable* FindTable(const ResourceTypeInfo* type) const;

    [[nodiscard]] uint32_t GetContainedResourceCount() const { return static_cast<uint32_t>(resources_.Count()); }
    [[nodiscard]] ManagedResource* GetContainedResource(uint32_t index) const {
        return index < resources_.Count() ? resources_[index] : nullptr;
    }

    [[nodiscard]] int32_t GetVersion() const;
    [[nodiscard]] bool HasWideDependencyRecords() const;
    // The dependency table once this pack checked its buffer and created the resources, and
    // the pack has one; null otherwise.
    [[nodiscard]] PacDependencyTable* GetDependencyTable() const;
    // All split data linked (in a buffer this pack checked).
    [[nodiscard]] bool IsComplete() const;

    // Takes the split pack's data and resources; a no-op unless both are loaded, this pack
    // expects split data and is not complete yet.
    void LinkSplitPack(Packfile* split);

    void AddSplitName(const char* name);
    void OnSplitPackLoaded(Packfile* split);
    void GetPendingSplitNames(qel::ut::Array<const char*>* names) const;
    [[nodiscard]] bool IsSplitLinked(const char* name) const;
    [[nodiscard]] bool AreAllSplitsLinked() const;

    // ResolveReferences of every contained resource; answers 1.
    int32_t ResolveAllReferences(ResourceResolver* resolver);

private:
    [[nodiscard]] qel::fnd::IAllocator* GetPackAllocator() const;
    void CreateResources();
    [[nodiscard]] ManagedResource* MakeResource(const ResourceTypeInfo* type, const char* name,
                                                void* entry, PackfileResourceTable* table);
    void ReleaseAll();
    // Whether this pack checked the buffer it holds: the load status a header carries is
    // trusted only there (a file that arrives with a status set has been checked by nobody).
    [[nodiscard]] bool HoldsCheckedData() const { return checkedData_ != nullptr && checkedData_ == GetData(); }

    const void* checkedData_ = nullptr;
    qel::ut::Array<ManagedResource*> resources_;
    qel::ut::Array<PackfileResourceTable*> tables_;
    qel::ut::HashMap tableIndex_;
    qel::ut::Array<SplitName> splitNames_;
};

}  // namespace rk::fnd
