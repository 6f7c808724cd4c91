#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::eff {

// An authored particle effect as the effect system finds it by name. The effect image is
// neither checked nor relocated: the loaded bytes are kept as the effect's data for the
// runtime, which does not read them.
class ResEffect final : public rk::fnd::ManagedResource {
public:
    explicit ResEffect(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const rk::fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override { OnLoad(data, size, nullptr); }

    // Null while nothing is loaded.
    [[nodiscard]] const void* GetEffectData() const { return image_; }

private:
    const void* image_ = nullptr;
};

}  // namespace rk::eff
