#include "engine/resource/resource/resource_name_catalog.h"

#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_name_index.h"

namespace rk::fnd {

ResourceNameCatalog::ResourceNameCatalog(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), indices_(allocator), byType_(allocator) {}

ResourceNameCatalog::~ResourceNameCatalog() { Clear(); }

ResourceNameIndex* ResourceNameCatalog::FindIndex(const ResourceTypeInfo* type) const {
    const uint64_t slot = byType_.GetValueOr(reinterpret_cast<uintptr_t>(type), ~uint64_t{0});
    return slot < indices_.Count() ? indices_[slot] : nullptr;
}

ResourceNameIndex* ResourceNameCatalog::GetOrCreateIndex(const ResourceTypeInfo* type) {
    if (ResourceNameIndex* index = FindIndex(type)) {
        return index;
    }
    auto* index = new (allocator_) ResourceNameIndex(allocator_);
    if (index == nullptr) {
        return nullptr;
    }
    index->AddRef();
    if (!indices_.PushBack(index)) {
        index->Release();
        return nullptr;
    }
    if (!byType_.Insert(reinterpret_cast<uintptr_t>(type), indices_.Count() - 1)) {
        indices_.PopBack();
        index->Release();
        return nullptr;
    }
    return index;
}

void ResourceNameCatalog::AddOne(ManagedResource* resource) {
    if (ResourceNameIndex* index = GetOrCreateIndex(resource->GetTypeInfo())) {
        index->Add(resource);
    }
}

void ResourceNameCatalog::RemoveOne(ManagedResource* resource) {
    if (ResourceNameIndex* index = FindIndex(resource->GetTypeInfo())) {
        index->Remove(resource);
    }
}

void ResourceNameCatalog::Add(ManagedResource* resource) {
    if (resource == nullptr) {
        return;
    }
    if (resource->GetTypeInfo() == Packfile::GetTypeInfo()) {
        auto* pack = static_cast<Packfile*>(resource);
        for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
            Add(pack->GetContainedResource(i));
        }
    }
    AddOne(resource);
}

void ResourceNameCatalog::Remove(ManagedResource* resource) {
    if (resource == nullptr) {
        return;
    }
    if (resource->GetTypeInfo() == Packfile::GetTypeInfo()) {
        auto* pack = static_cast<Packfile*>(resource);
        for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
            Remove(pack->GetContainedResource(i));
        }
    }
    RemoveOne(resource);
}

ManagedResource* ResourceNameCatalog::Find(const char* name, const ResourceTypeInfo* type) const {
    const ResourceNameIndex* index = FindIndex(type);
    return index != nullptr ? index->Find(name) : nullptr;
}

const qel::ut::Array<ManagedResource*>* ResourceNameCatalog::GetList(const ResourceTypeInfo* type) const {
    const ResourceNameIndex* index = FindIndex(type);
    return index != nullptr ? &index->GetResources() : nullptr;
}

void ResourceNameCatalog::Clear() {
    for (uint64_t i = indices_.Count(); i > 0; --i) {
        indices_[i - 1]->Release();
    }
    indices_.Clear();
    byType_.Clear();
}

}  // namespace rk::fnd
