#include "engine/resource/loader/resource_loader.h"

#include <cstdio>
#include <cstring>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/string/basic_string.h"
#include "engine/core/string/temp_string.h"
#include "engine/resource/load/file_load_operation.h"
#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/packfile_load_operation.h"
#include "engine/resource/loader/resource_load_factories.h"
#include "engine/resource/loader/resource_loader_list.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_name_resolver.h"
#include "engine/resource/resource/resource_table.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/resource/uri/path_util.h"
#include "engine/resource/uri/uri.h"

namespace rk::fnd {
namespace {

constexpr uint64_t kNameBufferSize = 256;
constexpr uint64_t kLanguageBufferSize = 32;
constexpr const char* kNativeScheme = "native:";
constexpr const char* kPreloadSuffix = ":Preload";

// Replaces `path` by what the resolver answers for it.
bool ApplyResolver(ResourceNameResolver* resolver, const ResourceTypeInfo* type, qel::ut::BasicString* path) {
    if (resolver == nullptr) {
        return true;
    }
    char buffer[kNameBufferSize];
    const char* resolved = resolver->ResolveName(path->GetCString(), type, buffer, sizeof(buffer));
    if (resolved == nullptr || resolved == path->GetCString()) {
        return true;
    }
    ut::TempString copy(resolved);
    return path->Assign(copy.GetCString());
}

bool IsLoadOperation(LoadOperation* operation) {
    return LoadOperationCast<PackfileLoadOperation>(operation) != nullptr ||
           LoadOperationCast<FileLoadOperation>(operation) != nullptr;
}

}  // namespace

ResourceLoader::ResourceLoader(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator),
      allocator_(allocator),
      catalog_(allocator),
      loaded_(allocator),
      requests_(allocator),
      listeners_(allocator),
      operationAllocator_(GetGlobalAllocator()),
      defaultDevice_("cri:", allocator),
      waitingPacks_(allocator) {
    if (ResourceLoaderList* list = ResourceLoaderList::GetInstance()) {
        list->AddLoader(this);
    }
}

ResourceLoader::~ResourceLoader() {
    if (ResourceLoaderList* list = ResourceLoaderList::GetInstance()) {
        list->RemoveLoader(this);
    }
    StopListening();
    CancelRequests();
    WaitAndUpdate();
    UnloadAll();
}

const char* ResourceLoader::PickLanguage(const char* asked, char* buffer, uint64_t size) const {
    if (asked == nullptr) {
        return nullptr;
    }
    if (asked[0] != '\0') {
        return asked;
    }
    ResourceLoaderList* list = ResourceLoaderList::GetInstance();
    qel::ut::BasicString code(buffer, static_cast<uint32_t>(size), nullptr, 0, nullptr);
    if (list == nullptr || !list->GetLanguage(&code) || code.IsEmpty()) {
        return nullptr;
    }
    return code.GetCString();
}

bool ResourceLoader::ResolvePath(Uri* uri, const ResourceTypeInfo* type, const char* language) const {
    if (!uri->HasScheme() && !uri->SetScheme(defaultDevice_.GetCString())) {
        return false;
    }
    ut::TempString path;
    if (!uri->GetPath(&path)) {
        return false;
    }
    ResourceManager* manager = ResourceManager::GetInstance();
    if (manager != nullptr) {
        ResourceTable* table = manager->GetResourceTable(type);
        if (!ApplyResolver(table != nullptr ? table->GetNameResolver() : nullptr, type, &path) ||
            !ApplyResolver(manager->GetNameResolver(), type, &path)) {
            return false;
        }
    }
    if (language != nullptr && language[0] != '\0') {
        ut::TempString directory;
        ut::TempString stem;
        const char* extension = GetFileExtension(path.GetCString());
        ut::TempString variant;
        if (!GetDirectory(path.GetCString(), &directory) || !GetFileStem(path.GetCString(), &stem) ||
            (!directory.IsEmpty() && (!variant.Append(directory.GetCString()) || !variant.Append('/'))) ||
            !variant.Append(stem.GetCString()) || !variant.Append('_') || !variant.Append(language) ||
            (extension[0] != '\0' && (!variant.Append('.') || !variant.Append(extension))) ||
            !path.Assign(variant.GetCString())) {
            return false;
        }
    }
    return uri->SetPath(path.GetCString());
}

LoadRequest ResourceLoader::RequestLoad(const Uri& uri, const ResourceTypeInfo* type, uint32_t priority,
                                        uint8_t checkFirst, int32_t mode, const ResourceLoadOptions& options) {
    LoadRequest request;
    ut::TempString stem;
    if (!GetFileStem(uri.GetText(), &stem)) {
        return request;
    }
    if (options.checkManagerFirst != 0) {
        ResourceManager* manager = ResourceManager::GetInstance();
        ManagedResource* present = manager != nullptr ? manager->GetResource(stem.GetCString(), type) : nullptr;
        if (present != nullptr) {
            if (catalog_.Find(present->GetName(), type) != present) {
                AddLoadedResource(present);
            }
            return request;
        }
    }
    FileLoader* fileLoader = FileLoader::GetInstance();
    if (fileLoader == nullptr) {
        return request;
    }
    PackfileLoadFactory packFactory(operationAllocator_, stem.GetCString(), cacheSettings_);
    FileLoadFactory fileFactory(operationAllocator_, type, stem.GetCString(), cacheSettings_);
    TempUri path(uri.GetText());
    if (mode != kModeAsync && !path.SetScheme(kNativeScheme)) {
        return request;
    }
    LoadDescriptor descriptor(GetTempAllocator());
    descriptor.name.Assign(path.GetText());
    (void)descriptor.path.SetText(path.GetText());
    descriptor.factory = type == Packfile::GetTypeInfo() ? static_cast<LoadOperationFactory*>(&packFactory)
                                                         : static_cast<LoadOperationFactory*>(&fileFactory);
    descriptor.priority = priority;
    descriptor.checkFirst = checkFirst;
    (void)fileLoader->Load(&request, descriptor);
    return request;
}

LoadRequest ResourceLoader::RequestPreload(const Uri& uri, const ResourceTypeInfo* type,
                                           const ResourcePreloadOptions& options, uint8_t checkFirst) {
    LoadRequest request;
    FileLoader* fileLoader = FileLoader::GetInstance();
    ut::TempString stem;
    if (fileLoader == nullptr || !GetFileStem(uri.GetText(), &stem)) {
        return request;
    }
    FileCacheSettings cache;
    cache.priority = options.cachePriority;
    cache.tag = options.cacheTag;
    cache.use = 1;
    PackfilePreloadFactory packFactory(cache);
    FilePreloadFactory fileFactory(type, stem.GetCString(), cache);
    LoadDescriptor descriptor(GetTempAllocator());
    ut::TempString name(uri.GetText());
    if (!name.Append(kPreloadSuffix)) {
        return request;
    }
    descriptor.name.Assign(name.GetCString());
    (void)descriptor.path.SetText(uri.GetText());
    descriptor.factory = type == Packfile::GetTypeInfo() ? static_cast<LoadOperationFactory*>(&packFactory)
                                                         : static_cast<LoadOperationFactory*>(&fileFactory);
    descriptor.priority = options.loadPriority;
    descriptor.checkFirst = checkFirst;
    (void)fileLoader->Load(&request, descriptor);
    return request;
}

void ResourceLoader::LoadResource(const Uri& uri, const ResourceTypeInfo* type, uint32_t priority, int32_t mode,
                                  const ResourceLoadOptions& options) {
    char code[kLanguageBufferSize];
    const char* language = PickLanguage(options.language, code, sizeof(code));
    bool appended = false;
    if (language == nullptr) {
        TempUri plain(uri.GetText());
        if (ResolvePath(&plain, type, nullptr)) {
            const LoadRequest request = RequestLoad(plain, type, priority, 0, mode, options);
            appended = request.IsValid() && requests_.PushBack(request);
        }
    } else {
        TempUri plain(uri.GetText());
        TempUri variant(uri.GetText());
        LoadRequest first;
        LoadRequest second;
        // Either file may be missing, so both are checked before they are opened.
        if (ResolvePath(&plain, type, nullptr)) {
            first = RequestLoad(plain, type, priority, 1, mode, options);
        }
        if (ResolvePath(&variant, type, language)) {
            second = RequestLoad(variant, type, priority, 1, mode, options);
        }
        if (first.IsValid()) {
            if (second.IsValid()) {
                first.SetSecondary(language, second);
            } else {
                first.partner = 1;
            }
            appended = requests_.PushBack(first);
        } else if (second.IsValid()) {
            second.partner = 1;
            appended = requests_.PushBack(second);
        }
    }
    if (mode == kModeWait && appended) {
        requests_.Back().Wait();
        Update();
    }
}

void ResourceLoader::LoadFile(const char* path, int32_t mode) {
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    if (path == nullptr || registry == nullptr) {
        return;
    }
    const ResourceTypeInfo* type = registry->FindTypeByExtension(GetFileExtension(path));
    ResourceLoadOptions options;
    options.checkManagerFirst = 1;
    options.language = "";
    const InplaceTempUri<kUriInlineSize> uri(path);
    LoadResource(uri, type, 0, mode, options);
}

void ResourceLoader::PreloadResource(const Uri& uri, const ResourceTypeInfo* type,
                                     const ResourcePreloadOptions& options) {
    char code[kLanguageBufferSize];
    const char* language = PickLanguage(options.language, code, sizeof(code));
    if (language == nullptr) {
        TempUri plain(uri.GetText());
        if (ResolvePath(&plain, type, nullptr)) {
            const LoadRequest request = RequestPreload(plain, type, options, 0);
            if (request.IsValid()) {
                (void)requests_.PushBack(request);
            }
        }
        return;
    }
    TempUri plain(uri.GetText());
    TempUri variant(uri.GetText());
    LoadRequest first;
    LoadRequest second;
    if (ResolvePath(&plain, type, nullptr)) {
        first = RequestPreload(plain, type, options, 1);
    }
    if (ResolvePath(&variant, type, language)) {
        second = RequestPreload(variant, type, options, 1);
    }
    if (first.IsValid()) {
        first.SetSecondary(language, second);
        (void)requests_.PushBack(first);
    } else if (second.IsValid()) {
        (void)requests_.PushBack(second);
    }
}

void ResourceLoader::Preload(const Uri& uri, const ResourceTypeInfo* type, uint32_t cacheTag, uint32_t cachePriority,
                             uint32_t loadPriority) {
    ResourcePreloadOptions options;
    options.cacheTag = cacheTag;
    options.cachePriority = cachePriority;
    options.loadPriority = loadPriority;
    options.language = "";
    PreloadResource(uri, type, options);
}

ManagedResource* ResourceLoader::FindResource(const char* path, const ResourceTypeInfo* type) const {
    ut::TempString stem;
    return path != nullptr && GetFileStem(path, &stem) ? catalog_.Find(stem.GetCString(), type) : nullptr;
}

void ResourceLoader::TakeResult(LoadOperation* operation, bool cancelled) {
    if (cancelled || operation == nullptr || operation->IsCancelFlagSet()) {
        return;
    }
    if (auto* pack = LoadOperationCast<PackfileLoadOperation>(operation); pack != nullptr && pack->GetPackfile() != nullptr) {
        AddLoadedResource(pack->GetPackfile());
        pack->SetKept();
    } else if (auto* file = LoadOperationCast<FileLoadOperation>(operation);
               file != nullptr && file->GetResource() != nullptr) {
        AddLoadedResource(file->GetResource());
        file->SetKept();
    }
}

void ResourceLoader::Update() {
    for (uint64_t i = requests_.Count(); i > 0; --i) {
        LoadRequest& request = requests_[i - 1];
        if (!request.IsDone()) {
            continue;
        }
        const bool cancelled = request.cancelled != 0;
        LoadOperation* primary = request.GetPrimaryOperation();
        if (IsLoadOperation(primary) && !(cancelled || primary->IsCancelFlagSet())) {
            TakeResult(primary, false);
            if (request.secondary.valid != 0) {
                TakeResult(request.GetSecondaryOperation(), false);
            }
        }
        request.Finish();
        requests_.RemoveAtSwap(i - 1);
    }
    if (listening_ != 0 && waitingPacks_.IsEmpty()) {
        StopListening();
    }
}

void ResourceLoader::WaitAndUpdate() {
    for (const LoadRequest& request : requests_) {
        request.Wait();
    }
    Update();
}

void ResourceLoader::CancelRequests() {
    for (LoadRequest& request : requests_) {
        request.Cancel();
    }
}

void ResourceLoader::UnloadAll() {
    catalog_.Clear();
    for (uint64_t i = loaded_.Count(); i > 0; --i) {
        loaded_[i - 1]->Release();
    }
    loaded_.Clear();
    waitingPacks_.Clear();
    StopListening();
    if (ResourceManager* manager = ResourceManager::GetInstance()) {
        manager->CollectGarbage();
    }
}

void ResourceLoader::StopListening() {
    if (listening_ == 0) {
        return;
    }
    if (ResourceManager* manager = ResourceManager::GetInstance()) {
        manager->RemoveListener(this, Packfile::GetTypeInfo());
    }
    listening_ = 0;
}

void ResourceLoader::AddLoadedResource(ManagedResource* resource) {
    resource->AddRef();
    catalog_.Add(resource);
    if (!loaded_.PushBack(resource)) {
        catalog_.Remove(resource);
        resource->Release();
        return;
    }
    ResourceManager* manager = ResourceManager::GetInstance();
    bool ready = true;
    if (resource->GetTypeInfo() == Packfile::GetTypeInfo()) {
        auto* pack = static_cast<Packfile*>(resource);
        if (!pack->AreAllSplitsLinked()) {
            const char* inlineNames[8];
            qel::ut::Array<const char*> pending(inlineNames, 0, 8, allocator_);
            pack->GetPendingSplitNames(&pending);
            for (const char* name : pending) {
                ManagedResource* split = manager != nullptr ? manager->GetResource(name, Packfile::GetTypeInfo()) : nullptr;
                if (split != nullptr) {
                    pack->OnSplitPackLoaded(static_cast<Packfile*>(split));
                }
            }
        }
        if (!pack->AreAllSplitsLinked()) {
            ready = false;
            (void)waitingPacks_.PushBack(pack);
            if (listening_ == 0 && manager != nullptr) {
                manager->AddListener(this, Packfile::GetTypeInfo());
                listening_ = 1;
            }
        }
    }
    if (manager != nullptr && manager->GetResource(resource->GetName(), resource->GetTypeInfo()) == nullptr) {
        manager->AddResource(resource, resource->GetTypeInfo());
    }
    for (Listener* listener : listeners_) {
        listener->OnResourceLoaded(resource);
        if (ready) {
            listener->OnResourceReady(resource);
        }
    }
}

void ResourceLoader::OnResourceAdded(ManagedResource* resource) {
    if (resource == nullptr || resource->GetTypeInfo() != Packfile::GetTypeInfo()) {
        return;
    }
    auto* arrived = static_cast<Packfile*>(resource);
    for (uint64_t i = waitingPacks_.Count(); i > 0; --i) {
        Packfile* pack = waitingPacks_[i - 1];
        if (pack == arrived) {
            continue;
        }
        if (!pack->AreAllSplitsLinked() && !pack->IsSplitLinked(arrived->GetName())) {
            pack->OnSplitPackLoaded(arrived);
        }
        if (pack->AreAllSplitsLinked()) {
            waitingPacks_.RemoveAtSwap(i - 1);
            for (Listener* listener : listeners_) {
                listener->OnResourceReady(pack);
            }
        }
    }
}

}  // namespace rk::fnd
