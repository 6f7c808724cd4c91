#include "engine/resource/pack/virtual_archive_resource_table.h"

#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

const ResourceTableClass VirtualArchiveResourceTable::ClassRecord{&ResourceTableBase::ClassRecord};

VirtualArchiveResourceTable::VirtualArchiveResourceTable(qel::fnd::IAllocator* allocator,
                                                         const ResourceTypeInfo* type)
    : ResourceTableBase(allocator), type_(type), resources_(allocator), names_(allocator) {}

VirtualArchiveResourceTable::~VirtualArchiveResourceTable() {
    for (uint64_t i = resources_.Count(); i > 0; --i) {
        resources_[i - 1]->Release();
    }
}

ManagedResource* VirtualArchiveResourceTable::GetResource(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<ManagedResource*>(static_cast<uintptr_t>(names_.GetValueOr(name, 0)));
}

ManagedResource* VirtualArchiveResourceTable::LoadResource(qel::fnd::IAllocator* allocator, const char* name) {
    ManagedResource* resource = ManagedResource::CreateSimple(type_, name, allocator);
    if (resource == nullptr || GetResource(resource->GetName()) != nullptr) {
        return resource;
    }
    resource->AddRef();
    if (!resources_.PushBack(resource)) {
        resource->Release();
        return nullptr;
    }
    names_.Insert(resource->GetName(), reinterpret_cast<uintptr_t>(resource));
    return resource;
}

ManagedResource* VirtualArchiveResourceTable::GetResourceAt(int32_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < resources_.Count() ? resources_[index] : nullptr;
}

void VirtualArchiveResourceTable::Remove(ManagedResource* resource) {
    if (resource == nullptr || !resources_.Remove(resource)) {
        return;
    }
    if (GetResource(resource->GetName()) == resource) {
        names_.Erase(resource->GetName());
    }
    resource->Release();
}

void VirtualArchiveResourceTable::Reserve(uint64_t count) {
    (void)resources_.Reserve(count);
    (void)names_.Reserve(2 * count);
}

void VirtualArchiveResourceTable::Forget() {
    resources_.Clear();
    names_.Clear();
}

}  // namespace rk::fnd
