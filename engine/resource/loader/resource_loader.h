#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_request.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_name_catalog.h"

namespace rk::fnd {

class ManagedResource;
class Packfile;
class Uri;
struct ResourceTypeInfo;

struct ResourceLoadOptions {
    // 1: a resource of the same stem and type already in the resource manager is adopted
    // instead of loaded.
    uint32_t checkManagerFirst = 0;
    // Null: no language variant; "": the loader list's language.
    const char* language = nullptr;
};

struct ResourcePreloadOptions {
    uint32_t cacheTag = 0;
    uint32_t cachePriority = FileCacheSettings::kDefaultPriority;
    uint32_t loadPriority = 0;
    const char* language = nullptr;
};

// What game code loads its data files through. Loads run on the loader threads and are
// collected once a frame (or at once in mode 0); the loader holds what it loaded until it
// unloads everything or is destroyed. With a language set it also loads the file's
// language variant (stem + "_" + code), and it keeps pack files whose split packs are still
// missing until those arrive in the resource manager.
class ResourceLoader final : public ReferencedObject, public ResourceManager::ResourceListener {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnResourceLoaded(ManagedResource* resource) = 0;
        virtual void OnResourceReady(ManagedResource* resource) = 0;
    };

    // Load modes.
    static constexpr int32_t kModeWait = 0;    // through "native:", waited for and collected
    static constexpr int32_t kModeAsync = 1;   // through the URI's own device
    static constexpr int32_t kModeNative = 2;  // through "native:", collected later

    explicit ResourceLoader(qel::fnd::IAllocator* allocator);
    ~ResourceLoader() override;

    void LoadResource(const Uri& uri, const ResourceTypeInfo* type, uint32_t priority, int32_t mode,
                      const ResourceLoadOptions& options);
    // The type from the path's extension, the manager checked first, the list's language.
    void LoadFile(const char* path, int32_t mode);
    void PreloadResource(const Uri& uri, const ResourceTypeInfo* type, const ResourcePreloadOptions& options);
    void Preload(const Uri& uri, const ResourceTypeInfo* type, uint32_t cacheTag, uint32_t cachePriority,
                 uint32_t loadPriority);

    [[nodiscard]] ManagedResource* FindResource(const char* path, const ResourceTypeInfo* type) const;

    // Collects finished requests.
    void Update();
    void WaitAndUpdate();
    void CancelRequests();
    void UnloadAll();

    void OnResourceAdded(ManagedResource* resource) override;
    void OnResourceRemoved(ManagedResource* resource) override { (void)resource; }

    // Not owned; removal keeps the order of the others.
    bool AddListener(Listener* listener) { return listeners_.PushBack(listener); }
    void RemoveListener(Listener* listener) { (void)listeners_.Remove(listener); }

    [[nodiscard]] uint64_t GetRequestCount() const { return requests_.Count(); }
    [[nodiscard]] uint64_t GetLoadedCount() const { return loaded_.Count(); }
    [[nodiscard]] ManagedResource* GetLoadedAt(uint64_t index) const { return loaded_[index]; }
    [[nodiscard]] uint64_t GetWaitingPackCount() const { return waitingPacks_.Count(); }
    [[nodiscard]] bool IsListening() const { return listening_ != 0; }
    [[nodiscard]] const FileCacheSettings& GetCacheSettings() const { return cacheSettings_; }
    void SetCacheSettings(const FileCacheSettings& settings) { cacheSettings_ = settings; }
    [[nodiscard]] const char* GetDefaultDevice() const { return defaultDevice_.GetCString(); }

    // Rewrites the URI's path as the load will use it: default device, the name resolvers
    // of the type's table and of the manager, then the language variant when `language` is
    // given and not empty. False when the text could not be made.
    bool ResolvePath(Uri* uri, const ResourceTypeInfo* type, const char* language) const;

private:
    [[nodiscard]] LoadRequest RequestLoad(const Uri& uri, const ResourceTypeInfo* type, uint32_t priority,
                                          uint8_t checkFirst, int32_t mode, const ResourceLoadOptions& options);
    [[nodiscard]] LoadRequest RequestPreload(const Uri& uri, const ResourceTypeInfo* type,
                                             const ResourcePreloadOptions& options, uint8_t checkFirst);
    void TakeResult(LoadOperation* operation, bool cancelled);
    void AddLoadedResource(ManagedResource* resource);
    void StopListening();
    // The language the options ask for, or null for none; `buffer` holds the list's code.
    [[nodiscard]] const char* PickLanguage(const char* asked, char* buffer, uint64_t size) const;

    qel::fnd::IAllocator* allocator_;
    ResourceNameCatalog catalog_;
    qel::ut::Array<ManagedResource*> loaded_;
    qel::ut::Array<LoadRequest> requests_;
    qel::ut::Array<Listener*> listeners_;
    FileCacheSettings cacheSettings_;
    qel::fnd::IAllocator* operationAllocator_;
    qel::ut::DynamicString defaultDevice_;
    qel::ut::Array<Packfile*> waitingPacks_;
    uint8_t listening_ = 0;
};

}  // namespace rk::fnd
