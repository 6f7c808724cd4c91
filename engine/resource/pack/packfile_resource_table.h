#pragma once
#include "engine/core/container/array.h"
#include "engine/resource/resource/resource_table_base.h"

namespace rk::fnd {

struct PacNodeTree;
struct ResourceTypeInfo;

// The resources of one type inside a pack, in the slots given by the data index of each
// data node of the type's file tree. Each filled slot holds one reference. A pack's table
// cannot load.
class PackfileResourceTable final : public ResourceTableBase {
public:
    static const ResourceTableClass ClassRecord;

    PackfileResourceTable(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type,
                          const PacNodeTree* fileTree);
    ~PackfileResourceTable() override;

    [[nodiscard]] const ResourceTableClass* GetClass() const override { return &ClassRecord; }
    // One descent of the file tree by the name as given.
    [[nodiscard]] ManagedResource* GetResource(const char* name) override;
    [[nodiscard]] uint32_t GetResourceCount() override { return static_cast<uint32_t>(slots_.Count()); }
    [[nodiscard]] ManagedResource* LoadResource(qel::fnd::IAllocator* allocator, const char* name) override {
        (void)allocator;
        (void)name;
        return nullptr;
    }
    [[nodiscard]] ManagedResource* GetResourceAt(int32_t index) override;

    // Room for every data node of the file tree, all empty. False when there is no memory.
    [[nodiscard]] bool SizeSlots();
    // Stores with one reference; false (nothing stored) when the slot is outside the tree or
    // already filled.
    bool Store(int32_t slot, ManagedResource* resource);
    // The slot of a name in the file tree, or -1.
    [[nodiscard]] int32_t FindSlot(const char* name) const;

    [[nodiscard]] const ResourceTypeInfo* GetTypeInfo() const { return type_; }
    [[nodiscard]] const PacNodeTree* GetFileTree() const { return fileTree_; }

private:
    const ResourceTypeInfo* type_;
    const PacNodeTree* fileTree_;
    qel::ut::Array<ManagedResource*> slots_;
};

}  // namespace rk::fnd
