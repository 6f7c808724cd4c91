#include "engine/resource/resource/resource_manager.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_name_resolver.h"
#include "engine/resource/resource/resource_provider.h"
#include "engine/resource/resource/resource_stem.h"
#include "engine/resource/resource/resource_table.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::fnd {
namespace {

qel::fnd::SingletonNode gNode{[] { return static_cast<void*>(ResourceManager::Create()); },
                              &qel::fnd::DestroySingletonInstance<ResourceManager>, nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kResourceManager)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

const qel::ut::Array<ManagedResource*> kEmptyList;

}  // namespace

ResourceManager* ResourceManager::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    void* storage = allocator->Alloc(sizeof(ResourceManager), 8);
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage, allocator, uint32_t{sizeof(ResourceManager)}) ResourceManager(allocator);
}

ResourceManager* ResourceManager::GetInstance() { return static_cast<ResourceManager*>(gNode.instance); }

qel::fnd::SingletonNode& ResourceManager::GetSingletonNode() { return gNode; }

ResourceManager::ResourceManager(qel::fnd::IAllocator* allocator)
    : allocator_(allocator),
      tables_(allocator),
      catalog_(allocator),
      tableIndex_(allocator),
      allTypeListeners_(allocator),
      typedListeners_(allocator) {}

ResourceManager::~ResourceManager() {
    SetOverrideProvider(nullptr);
    for (uint64_t i = tables_.Count(); i > 0; --i) {
        tables_[i - 1]->Release();
    }
    tables_.Clear();
    SetNameResolver(nullptr);
}

void ResourceManager::CreateTables() {
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    qel::ut::Array<const ResourceTypeInfo*> types(allocator_);
    registry->GetAllTypes(&types);
    for (const ResourceTypeInfo* type : types) {
        if (GetResourceTable(type) != nullptr) {
            continue;
        }
        auto* table = new (allocator_) ResourceTable(allocator_, type);
        if (table == nullptr) {
            continue;
        }
        table->AddRef();
        table->SetManager(this);
        if (!tables_.PushBack(table)) {
            table->Release();
            continue;
        }
        tableIndex_.Insert(reinterpret_cast<uintptr_t>(type), tables_.Count() - 1);
    }
    SetupDefaultExtensions();
}

void ResourceManager::SetupDefaultExtensions() {
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    for (ResourceTable* table : tables_) {
        const char* extension = registry->FindExtensionOfType(table->GetTypeInfo());
        if (extension == nullptr) {
            continue;
        }
        auto* resolver = new (allocator_) DefaultExtensionResolver(allocator_, extension);
        if (resolver != nullptr) {
            resolver->AddRef();
            table->SetNameResolver(resolver);
            resolver->Release();
        }
    }
}

ManagedResource* ResourceManager::GetResource(const char* name, const ResourceTypeInfo* type) const {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const ResourceStem stem(name, allocator_);
    return stem.Get() != nullptr ? catalog_.Find(stem.Get(), type) : nullptr;
}

ManagedResource* ResourceManager::GetRequiredResource(const char* name, const ResourceTypeInfo* type) {
    ManagedResource* found = GetResource(name, type);
    if (found == nullptr) ReportMissingName(name, type);
    return found;
}

void ResourceManager::ReportMissingName(const char* name, const ResourceTypeInfo* type) {
    missingNames_.Add(type != nullptr ? type->className : nullptr, name);
}

ResourceTable* ResourceManager::GetResourceTable(const ResourceTypeInfo* type) const {
    const uint64_t index = tableIndex_.GetValueOr(reinterpret_cast<uintptr_t>(type), ~uint64_t{0});
    return index < tables_.Count() ? tables_[index] : nullptr;
}

const qel::ut::Array<ManagedResource*>& ResourceManager::GetResourceList(const ResourceTypeInfo* type) const {
    const qel::ut::Array<ManagedResource*>* list = catalog_.GetList(type);
    return list != nullptr ? *list : kEmptyList;
}

void ResourceManager::AddResource(ManagedResource* resource, const ResourceTypeInfo* type) {
    if (ResourceTable* table = GetResourceTable(type)) {
        table->Add(resource);
    }
}

ManagedResource* ResourceManager::LoadResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) {
    ResourceTable* table = GetResourceTable(type);
    return table != nullptr ? table->LoadResource(allocator, name) : nullptr;
}

void ResourceManager::AddListener(ResourceListener* listener, const ResourceTypeInfo* type) {
    typedListeners_.PushBack(TypedListener{listener, type});
}

void ResourceManager::RemoveListener(ResourceListener* listener, const ResourceTypeInfo* type) {
    typedListeners_.RemoveSwap(TypedListener{listener, type});
}

void ResourceManager::AddAllTypeListener(ResourceListener* listener) { allTypeListeners_.PushBack(listener); }

void ResourceManager::RemoveAllTypeListener(ResourceListener* listener) {
    allTypeListeners_.RemoveSwap(listener);
}

void ResourceManager::CollectGarbage() {
    for (ResourceTable* table : tables_) {
        table->CollectGarbage();
    }
}

void ResourceManager::NotifyResourceAdded(ManagedResource* resource) { Notify(resource, true); }

void ResourceManager::NotifyResourceRemoved(ManagedResource* resource) { Notify(resource, false); }

void ResourceManager::Notify(ManagedResource* resource, bool added) {
    if (resource == nullptr) {
        return;
    }
    if (added) {
        catalog_.Add(resource);
    } else {
        catalog_.Remove(resource);
    }
    const auto tell = [added](ResourceListener* listener, ManagedResource* r) {
        if (added) {
            listener->OnResourceAdded(r);
        } else {
            listener->OnResourceRemoved(r);
        }
    };
    for (ResourceListener* listener : allTypeListeners_) {
        tell(listener, resource);
    }
    const ResourceTypeInfo* packType = Packfile::GetTypeInfo();
    if (resource->GetTypeInfo() != packType) {
        for (const TypedListener& pair : typedListeners_) {
            if (pair.type == resource->GetTypeInfo()) {
                tell(pair.listener, resource);
            }
        }
        return;
    }
    auto* pack = static_cast<Packfile*>(resource);
    for (const TypedListener& pair : typedListeners_) {
        if (pair.type == packType) {
            tell(pair.listener, resource);
            continue;
        }
        for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
            ManagedResource* contained = pack->GetContainedResource(i);
            if (contained != nullptr && contained->GetTypeInfo() == pair.type) {
                tell(pair.listener, contained);
            }
        }
    }
}

void ResourceManager::SetOverrideProvider(ResourceOverrideProvider* provider) {
    if (provider != nullptr) {
        provider->AddRef();
    }
    if (overrideProvider_ != nullptr) {
        overrideProvider_->Release();
    }
    overrideProvider_ = provider;
}

void ResourceManager::SetNameResolver(ReferencedNameResolver* resolver) {
    if (resolver != nullptr) {
        resolver->AddRef();
    }
    if (nameResolver_ != nullptr) {
        nameResolver_->Release();
    }
    nameResolver_ = resolver;
}

}  // namespace rk::fnd
