#include "engine/resource/resource/res_object_world.h"

namespace rk::game {
namespace {

const fnd::ResourceTypeInfo kTypeInfo{"ResObjectWorld", "ResObjectWorld", sizeof(ResObjectWorld),
                                      fnd::ResourceTypeInfo::kFlagBina,
                                      &fnd::CreateResourceObject<ResObjectWorld>};

// Whether the list's array of entry pointers lies inside the data; the resolved offsets of
// a sound file always point into it, a damaged count or offset need not.
bool ListLiesInside(const uint8_t* data, uint64_t size, const ObjectWorldObjectList& list) {
    if (list.count == 0) return true;
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const auto entries = reinterpret_cast<uintptr_t>(list.entries);
    if (entries < begin || entries - begin > size) return false;
    return uint64_t{list.count} <= (size - (entries - begin)) / sizeof(ObjectWorldEntry*);
}

}  // namespace

const fnd::ResourceTypeInfo* ResObjectWorld::GetTypeInfo() { return &kTypeInfo; }

void ResObjectWorld::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    data_ = nullptr;
    if (data == nullptr || size < kObjectListOffset + sizeof(ObjectWorldObjectList)) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const auto* list = reinterpret_cast<const ObjectWorldObjectList*>(bytes + kObjectListOffset);
    if (ListLiesInside(bytes, size, *list)) data_ = data;
}

void ResObjectWorld::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    data_ = nullptr;
}

const ObjectWorldObjectList* ResObjectWorld::GetObjectList() const {
    return data_ != nullptr ? reinterpret_cast<const ObjectWorldObjectList*>(static_cast<const uint8_t*>(data_) +
                                                                              kObjectListOffset)
                            : nullptr;
}

}  // namespace rk::game
