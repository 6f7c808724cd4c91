#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// Raw bytes: users read the data and size directly.
class ResRawData : public ManagedResource {
public:
    explicit ResRawData(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override {
        (void)data;
        (void)size;
        (void)context;
    }
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
    }
};

// High-definition vibration data: raw bytes like ResRawData (objects are ResRawData); only
// the record differs.
class ResVibrationHD {
public:
    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();
};

}  // namespace rk::fnd
