#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// The split-pack dependency list of a pack, kept as loaded.
class ResPacDepend : public ManagedResource {
public:
    explicit ResPacDepend(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] void* GetLoadedData() const { return loaded_; }

private:
    void* loaded_ = nullptr;
};

}  // namespace rk::fnd
