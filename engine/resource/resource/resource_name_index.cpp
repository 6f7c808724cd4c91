#include "engine/resource/resource/resource_name_index.h"

#include <cstring>

#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

ResourceNameIndex::ResourceNameIndex(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), primary_(allocator), duplicates_(allocator), names_(allocator) {}

void ResourceNameIndex::Add(ManagedResource* resource) {
    if (resource == nullptr) {
        return;
    }
    if (names_.Contains(resource->GetName())) {
        duplicates_.PushBack(resource);
        return;
    }
    if (primary_.PushBack(resource) &&
        !names_.Insert(resource->GetName(), reinterpret_cast<uintptr_t>(resource))) {
        primary_.PopBack();
    }
}

ManagedResource* ResourceNameIndex::Find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<ManagedResource*>(static_cast<uintptr_t>(names_.GetValueOr(name, 0)));
}

void ResourceNameIndex::Remove(ManagedResource* resource) {
    if (resource == nullptr) {
        return;
    }
    const char* name = resource->GetName();
    if (Find(name) != resource) {
        duplicates_.RemoveSwap(resource);
        return;
    }
    primary_.RemoveSwap(resource);
    names_.Erase(name);
    for (uint64_t i = 0; i < duplicates_.Count(); ++i) {
        ManagedResource* waiting = duplicates_[i];
        if (std::strcmp(waiting->GetName(), name) == 0) {
            duplicates_.RemoveAtSwap(i);
            if (primary_.PushBack(waiting)) {
                names_.Insert(waiting->GetName(), reinterpret_cast<uintptr_t>(waiting));
            }
            return;
        }
    }
}

void ResourceNameIndex::Clear() {
    primary_.Clear();
    duplicates_.Clear();
    names_.Clear();
}

}  // namespace rk::fnd
