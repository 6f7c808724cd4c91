#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// Data that may carry an 8-byte versioned header in front of its payload.
class ResNameExtra : public ManagedResource {
public:
    static constexpr uint32_t kVersionedHeaderWord = 0x01000000u;

    explicit ResNameExtra(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
    }

    [[nodiscard]] void* GetPayload() const { return payload_; }

private:
    void* payload_ = nullptr;
};

}  // namespace rk::fnd
