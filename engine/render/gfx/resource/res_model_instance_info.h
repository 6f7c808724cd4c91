#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel {
class ModelInstanceInfo;
}

namespace rk::gfnd {

// A model's placement in a scene (a BINA container): either the instance form that begins
// with "MINS" (a name table and three rows of the transform, already native) or a big-endian
// relocatable instance block. Bytes of neither form, or of another instance-form version,
// leave no instance info.
class ResModelInstanceInfo : public fnd::ManagedResource {
public:
    static constexpr uint32_t kInstanceFormVersion = 1;
    // Byte offsets of the instance form: its version (big-endian), the name table pointer and
    // the transform rows pointer.
    static constexpr uint64_t kVersionAt = 4;
    static constexpr uint64_t kNamesAt = 16;
    static constexpr uint64_t kRowsAt = 24;
    static constexpr uint64_t kHeaderBytes = 32;

    explicit ResModelInstanceInfo(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResModelInstanceInfo() override;
    ResModelInstanceInfo(const ResModelInstanceInfo&) = delete;
    ResModelInstanceInfo& operator=(const ResModelInstanceInfo&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // Builds the instance info from the bytes; false with `reason` (and none held) when they
    // hold no instance info this reader accepts.
    bool Parse(void* data, uint64_t size, const char** reason = nullptr);
    // The relocatable instance block alone.
    bool ParseVantel(void* data, uint64_t size, const char** reason = nullptr);
    [[nodiscard]] vadrel::ModelInstanceInfo* GetInstanceInfo() const { return info_; }

private:
    void Hold(vadrel::ModelInstanceInfo* info);

    vadrel::ModelInstanceInfo* info_ = nullptr;
};

// A terrain model's placement: the relocatable instance block only, handed over raw.
class ResVantelTerrainInstanceInfo final : public ResModelInstanceInfo {
public:
    using ResModelInstanceInfo::ResModelInstanceInfo;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
    void OnLoad(void* data, uint64_t size, void* context) override;
};

}  // namespace rk::gfnd
