#include "engine/resource/resource/resource_table.h"

#include <cstring>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_name_resolver.h"
#include "engine/resource/resource/resource_provider.h"
#include "engine/resource/resource/resource_stem.h"

namespace rk::fnd {
namespace {

constexpr uint32_t kInlineCollected = 32;

// Copies a resolver's answer into the working name: an answer other than the name itself
// replaces it, a null answer empties it.
void TakeAnswer(const char* answer, char* name, uint64_t size) {
    if (answer == name) {
        return;
    }
    if (answer == nullptr) {
        name[0] = '\0';
        return;
    }
    std::strncpy(name, answer, size - 1);
    name[size - 1] = '\0';
}

}  // namespace

const ResourceTableClass ResourceTable::ClassRecord{&ResourceTableBase::ClassRecord};

ResourceTable::ResourceTable(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type)
    : ResourceTableBase(allocator),
      type_(type),
      providers_(inlineProvider_, 0, 1, allocator),
      names_(allocator),
      resources_(allocator) {}

ResourceTable::~ResourceTable() {
    SetNameResolver(nullptr);
    for (uint64_t i = resources_.Count(); i > 0; --i) {
        resources_[i - 1]->Release();
    }
}

ManagedResource* ResourceTable::FindLocked(const char* stem) const {
    if (stem == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<ManagedResource*>(static_cast<uintptr_t>(names_.GetValueOr(stem, 0)));
}

ManagedResource* ResourceTable::GetResource(const char* name) {
    const ResourceStem stem(name, GetAllocator());
    lock_.Enter();
    ManagedResource* found = FindLocked(stem.Get());
    lock_.Leave();
    return found;
}

uint32_t ResourceTable::GetResourceCount() {
    lock_.Enter();
    const auto count = static_cast<uint32_t>(resources_.Count());
    lock_.Leave();
    return count;
}

ManagedResource* ResourceTable::GetResourceAt(int32_t index) {
    lock_.Enter();
    ManagedResource* found =
        index >= 0 && static_cast<uint64_t>(index) < resources_.Count() ? resources_[index] : nullptr;
    lock_.Leave();
    return found;
}

void ResourceTable::Enter(ManagedResource* resource) {
    resource->AddRef();
    names_.Insert(resource->GetName(), reinterpret_cast<uintptr_t>(resource));
    if (!resources_.PushBack(resource)) {
        names_.Erase(resource->GetName());
        resource->Release();
    }
}

void ResourceTable::Add(ManagedResource* resource) {
    if (resource == nullptr) {
        return;
    }
    lock_.Enter();
    Enter(resource);
    if (manager_ != nullptr) {
        manager_->NotifyResourceAdded(resource);
    }
    lock_.Leave();
}

ManagedResource* ResourceTable::LoadResource(qel::fnd::IAllocator* allocator, const char* name) {
    const ResourceStem stem(name, GetAllocator());
    if (ManagedResource* present = GetResource(name)) {
        return present;
    }
    char resolved[kNameBufferSize];
    TakeAnswer(name != nullptr ? name : "", resolved, sizeof(resolved));
    if (nameResolver_ != nullptr) {
        char buffer[kNameBufferSize];
        TakeAnswer(nameResolver_->ResolveName(resolved, type_, buffer, sizeof(buffer)), resolved,
                   sizeof(resolved));
    }
    if (manager_ != nullptr && manager_->GetNameResolver() != nullptr) {
        char buffer[kNameBufferSize];
        TakeAnswer(manager_->GetNameResolver()->ResolveName(resolved, type_, buffer, sizeof(buffer)),
                   resolved, sizeof(resolved));
    }
    ManagedResource* result = nullptr;
    for (ResourceProvider* provider : providers_) {
        result = provider->Provide(stem.Get(), resolved);
        if (result != nullptr) {
            break;
        }
    }
    if (result == nullptr) {
        ResourceOverrideProvider* overrides =
            manager_ != nullptr ? manager_->GetOverrideProvider() : nullptr;
        if (type_ != Packfile::GetTypeInfo() && overrides != nullptr) {
            result = overrides->GetResource(allocator, resolved, type_);
        }
        if (result == nullptr) {
            result = LoadPackfileNow(allocator, resolved, stem.Get(), type_);
        }
    }
    if (result != nullptr) {
        lock_.Enter();
        Enter(result);
        if (manager_ != nullptr) {
            manager_->NotifyResourceAdded(result);
        }
        lock_.Leave();
    }
    return result;
}

void ResourceTable::CollectGarbage() {
    ManagedResource* inlineCollected[kInlineCollected];
    qel::ut::Array<ManagedResource*> collected(inlineCollected, 0, kInlineCollected, GetAllocator());
    lock_.Enter();
    for (uint64_t i = 0; i < resources_.Count();) {
        ManagedResource* resource = resources_[i];
        if (resource->GetReferenceCount() != 1 || !collected.PushBack(resource)) {
            ++i;
            continue;
        }
        names_.Erase(resource->GetName());
        resources_.RemoveAt(i);
    }
    lock_.Leave();
    for (ManagedResource* resource : collected) {
        if (manager_ != nullptr) {
            manager_->NotifyResourceRemoved(resource);
        }
        resource->OnUnload(resource->GetData(), resource->GetSize());
        resource->FreeOwnedBuffer();
        resource->Release();
    }
}

void ResourceTable::SetNameResolver(ReferencedNameResolver* resolver) {
    if (resolver != nullptr) {
        resolver->AddRef();
    }
    if (nameResolver_ != nullptr) {
        nameResolver_->Release();
    }
    nameResolver_ = resolver;
}

}  // namespace rk::fnd
