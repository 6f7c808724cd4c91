#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// A kerning table inside a BINA container.
class ResOpticalKerning : public ManagedResource {
public:
    explicit ResOpticalKerning(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] void* GetLoadedData() const { return loaded_; }

private:
    void* loaded_ = nullptr;
};

// Vibration data: loaded exactly like a kerning table (objects are ResOpticalKerning); only
// the record differs.
class ResVibration {
public:
    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();
};

}  // namespace rk::fnd
