#pragma once
#include <cstdint>
#include <vector>

#include "engine/hid/device.h"

namespace rk::hid {

using DeviceCreator = Device* (*)(uint32_t index, qel::fnd::IAllocator* allocator);

// Creators of devices by device type. Only the seven known types take a creator, and the
// first registration for a type wins.
class DeviceRegistry {
public:
    DeviceRegistry();

    void Register(const char* typeName, DeviceCreator creator);
    [[nodiscard]] Device* Create(const DeviceType* type, uint32_t index, qel::fnd::IAllocator* allocator) const;
    [[nodiscard]] const DeviceType* FindType(const char* typeName) const;
    [[nodiscard]] uint32_t GetCreatorCount() const { return static_cast<uint32_t>(creators_.size()); }

private:
    struct CreatorRecord {
        const DeviceType* type;
        DeviceCreator creator;
    };
    static constexpr uint32_t kCreatorReserve = 10;

    std::vector<const DeviceType*> types_;
    std::vector<CreatorRecord> creators_;
};

}  // namespace rk::hid
