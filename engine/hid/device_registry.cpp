#include "engine/hid/device_registry.h"

#include <cstring>

namespace rk::hid {

DeviceRegistry::DeviceRegistry() {
    for (const DeviceType* const* type = device_types::All(); *type != nullptr; ++type) types_.push_back(*type);
    creators_.reserve(kCreatorReserve);
}

const DeviceType* DeviceRegistry::FindType(const char* typeName) const {
    if (typeName == nullptr) return nullptr;
    for (const DeviceType* type : types_) {
        if (std::strcmp(type->name, typeName) == 0) return type;
    }
    return nullptr;
}

void DeviceRegistry::Register(const char* typeName, DeviceCreator creator) {
    const DeviceType* type = FindType(typeName);
    if (type == nullptr || creator == nullptr) return;
    for (const CreatorRecord& record : creators_) {
        if (record.type == type) return;
    }
    creators_.push_back({type, creator});
}

Device* DeviceRegistry::Create(const DeviceType* type, uint32_t index, qel::fnd::IAllocator* allocator) const {
    for (const CreatorRecord& record : creators_) {
        if (record.type == type) return record.creator(index, allocator);
    }
    return nullptr;
}

}  // namespace rk::hid
