#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/hash_map.h"
#include "engine/core/object/base_object.h"
#include "engine/resource/resource/missing_name_log.h"
#include "engine/resource/resource/resource_name_catalog.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class ManagedResource;
class ReferencedNameResolver;
class ResourceOverrideProvider;
class ResourceTable;
struct ResourceTypeInfo;

// The process-wide registry of loaded resources: one table per resource type for what was
// added or loaded by name directly, and a catalogue that finds every resource (those inside
// packs too) by type and file stem. Listeners hear of resources as they come and go.
class ResourceManager final : public BaseObject {
public:
    class ResourceListener {
    public:
        virtual ~ResourceListener() = default;
        virtual void OnResourceAdded(ManagedResource* resource) = 0;
        virtual void OnResourceRemoved(ManagedResource* resource) = 0;
    };

    // The singleton's create function: made from the process-wide default allocator.
    [[nodiscard]] static ResourceManager* Create();
    [[nodiscard]] static ResourceManager* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    explicit ResourceManager(qel::fnd::IAllocator* allocator);
    ~ResourceManager() override;

    // One table per type the type registry lists, then the default-extension resolvers.
    void CreateTables();
    void SetupDefaultExtensions();

    // Null for a null or empty name; otherwise the resource whose name is exactly the
    // name's file stem, case included.
    [[nodiscard]] ManagedResource* GetResource(const char* name, const ResourceTypeInfo* type) const;
    // GetResource for a resource the caller needs: a name it cannot find (an empty one
    // included) is logged as missing. Lookups that only probe use GetResource.
    [[nodiscard]] ManagedResource* GetRequiredResource(const char* name, const ResourceTypeInfo* type);
    // Logs a needed name that could not be found some other way (a pack file that is not
    // in the image, say).
    void ReportMissingName(const char* name, const ResourceTypeInfo* type);
    // The distinct names missed since the start or the last clear; the program prints them
    // at exit and a screen tour fails on any.
    [[nodiscard]] uint32_t GetMissingNameCount() const { return missingNames_.GetCount(); }
    [[nodiscard]] std::vector<std::string> GetMissingNames() const { return missingNames_.GetNames(); }
    void ClearMissingNames() { missingNames_.Clear(); }
    [[nodiscard]] ResourceTable* GetResourceTable(const ResourceTypeInfo* type) const;
    // Every resource of the type, also those in packs; an empty list when there is none.
    [[nodiscard]] const qel::ut::Array<ManagedResource*>& GetResourceList(const ResourceTypeInfo* type) const;
    void AddResource(ManagedResource* resource, const ResourceTypeInfo* type);
    [[nodiscard]] ManagedResource* LoadResource(qel::fnd::IAllocator* allocator, const char* name,
                                                const ResourceTypeInfo* type);

    // Duplicates are allowed; removal takes the first equal pair and moves the last pair
    // into its place.
    void AddListener(ResourceListener* listener, const ResourceTypeInfo* type);
    void RemoveListener(ResourceListener* listener, const ResourceTypeInfo* type);
    // Told about every resource, before the typed listeners; not owned.
    void AddAllTypeListener(ResourceListener* listener);
    void RemoveAllTypeListener(ResourceListener* listener);

    void CollectGarbage();

    // Called by the tables and the pack loaders.
    void NotifyResourceAdded(ManagedResource* resource);
    void NotifyResourceRemoved(ManagedResource* resource);

    [[nodiscard]] ResourceOverrideProvider* GetOverrideProvider() const { return overrideProvider_; }
    // Both hold a reference to what they are given and release what they held.
    void SetOverrideProvider(ResourceOverrideProvider* provider);
    [[nodiscard]] ReferencedNameResolver* GetNameResolver() const { return nameResolver_; }
    void SetNameResolver(ReferencedNameResolver* resolver);

    [[nodiscard]] uint64_t GetTableCount() const { return tables_.Count(); }
    [[nodiscard]] ResourceTable* GetTableAt(uint64_t index) const { return tables_[index]; }

private:
    struct TypedListener {
        ResourceListener* listener;
        const ResourceTypeInfo* type;
        bool operator==(const TypedListener& other) const {
            return listener == other.listener && type == other.type;
        }
    };

    void Notify(ManagedResource* resource, bool added);

    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<ResourceTable*> tables_;
    ResourceNameCatalog catalog_;
    qel::ut::HashMap tableIndex_;
    qel::ut::Array<ResourceListener*> allTypeListeners_;
    qel::ut::Array<TypedListener> typedListeners_;
    ResourceOverrideProvider* overrideProvider_ = nullptr;
    ReferencedNameResolver* nameResolver_ = nullptr;
    MissingNameLog missingNames_;
};

}  // namespace rk::fnd
