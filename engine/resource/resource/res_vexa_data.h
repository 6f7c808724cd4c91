#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

// Vertex animation data, kept as loaded with its size.
class ResVexaData : public ManagedResource {
public:
    explicit ResVexaData(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
    }

    [[nodiscard]] void* GetVexaData() const { return data_; }
    [[nodiscard]] uint32_t GetVexaSize() const { return size_; }

private:
    void* unused_ = nullptr;
    void* data_ = nullptr;
    void* dataAgain_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace rk::fnd
