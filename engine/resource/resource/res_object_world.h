#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::game {

// One placed object of an object world; its record starts with the object's name.
struct ObjectWorldEntry {
    const char* name;
};

// The object list the world's data holds 16 bytes in: the entries and their count.
struct ObjectWorldObjectList {
    const ObjectWorldEntry* const* entries;
    uint32_t count;
};
static_assert(sizeof(ObjectWorldObjectList) == 16);

// An object-world resource: the placed objects of a world as loaded data (a BINA file whose
// offsets the loader has resolved). Creating the objects from it is the object world's.
class ResObjectWorld final : public fnd::ManagedResource {
public:
    static constexpr uint64_t kObjectListOffset = 16;

    explicit ResObjectWorld(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    // Data too short to hold the object list, or whose list of entries reaches past its
    // end, is not taken: the world then has no list.
    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // The address of the object list; null without loaded data.
    [[nodiscard]] const ObjectWorldObjectList* GetObjectList() const;

private:
    void* data_ = nullptr;
};

}  // namespace rk::game
