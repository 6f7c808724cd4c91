#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace app {

// A resource type the packs name that has no behaviour of its own.
class ResPss final : public rk::fnd::ManagedResource {
public:
    explicit ResPss(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const rk::fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void*, uint64_t, void*) override {}
    void OnUnload(void*, uint64_t) override {}
};

}  // namespace app
