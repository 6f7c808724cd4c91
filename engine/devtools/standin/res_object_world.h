#pragma once
#include <cstdint>
#include <cstring>

#include "engine/resource/resource/managed_resource.h"

namespace rk::game {

// One placed object of an object world, as far as the developer list reads it.
struct ObjectWorldEntry {
    const char* name;
};

// The object list the world's data holds 16 bytes in.
struct ObjectWorldObjectList {
    const ObjectWorldEntry* const* entries;
    uint32_t count;
};

// An object-world resource: the loaded data and the object list inside it. Creating the
// objects from it belongs to the object world.
class ResObjectWorld final : public fnd::ManagedResource {
public:
    static constexpr uint64_t kObjectListOffset = 16;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo() {
        static const fnd::ResourceTypeInfo info = {"ResObjectWorld", "ResObjectWorld", sizeof(ResObjectWorld), 0,
                                                   &fnd::CreateResourceObject<ResObjectWorld>};
        return &info;
    }

    explicit ResObjectWorld(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}

    void OnLoad(void* data, uint64_t size, void* context) override {
        (void)context;
        data_ = data != nullptr && size >= kObjectListOffset + sizeof(ObjectWorldObjectList) ? data : nullptr;
    }
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
        data_ = nullptr;
    }

    // Null without loaded data.
    [[nodiscard]] const ObjectWorldObjectList* GetObjectList() const {
        return data_ != nullptr
                   ? reinterpret_cast<const ObjectWorldObjectList*>(static_cast<const uint8_t*>(data_) + kObjectListOffset)
                   : nullptr;
    }

private:
    void* data_ = nullptr;
};

}  // namespace rk::game
