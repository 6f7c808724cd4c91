#pragma once
#include <cstdint>

#include "engine/core/string/dynamic_string.h"
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_operation.h"

namespace rk::fnd {

class FileReader;
class ManagedResource;
struct ResourceTypeInfo;

// Loads one whole file into a resource of a given type, or, in cache-only mode, stages the
// file in the file cache without making anything.
class FileLoadOperation final : public LoadOperation {
public:
    static const LoadOperationClass ClassRecord;

    // `resourceAllocator` gives the file's bytes and the resource.
    FileLoadOperation(qel::fnd::IAllocator* allocator, qel::fnd::IAllocator* resourceAllocator,
                      const ResourceTypeInfo* type, const char* resourceName,
                      const FileCacheSettings& cacheSettings, bool cacheOnly);
    ~FileLoadOperation() override;

    [[nodiscard]] const LoadOperationClass* GetClass() const override { return &ClassRecord; }
    void Start(LoadCommandDispatcher* dispatcher) override;

    [[nodiscard]] ManagedResource* GetResource() const { return resource_; }
    [[nodiscard]] bool IsCacheOnly() const { return cacheOnly_ != 0; }
    void SetKept() { kept_ = 1; }
    [[nodiscard]] bool IsKept() const { return kept_ != 0; }

private:
    static void OnOpened(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnRead(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnStored(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);
    static void OnReleased(void* target, LoadCommandDispatcher* dispatcher, LoadCommand* command);

    void End(LoadCommandDispatcher* dispatcher);

    const ResourceTypeInfo* type_;
    qel::fnd::IAllocator* resourceAllocator_;
    qel::ut::DynamicString resourceName_;
    FileReader* stream_ = nullptr;
    FileCacheSettings cacheSettings_;
    ManagedResource* resource_ = nullptr;
    uint8_t cacheOnly_;
    uint8_t kept_ = 0;
};

}  // namespace rk::fnd
