#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// A Lua script's bytes, kept as loaded.
class ResLuaData : public ManagedResource {
public:
    explicit ResLuaData(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] void* GetLoadedData() const { return loaded_; }

private:
    void* loaded_ = nullptr;
};

}  // namespace rk::fnd
