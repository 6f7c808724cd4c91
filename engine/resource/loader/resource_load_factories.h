#pragma once
#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_descriptor.h"

namespace rk::fnd {

struct ResourceTypeInfo;

// The factories a resource loader hands the file loader, one per kind of load; each is
// made on the stack for one call and copies what its operation needs.
class PackfileLoadFactory final : public LoadOperationFactory {
public:
    PackfileLoadFactory(qel::fnd::IAllocator* allocator, const char* resourceName, const FileCacheSettings& cache)
        : allocator_(allocator), resourceName_(resourceName), cache_(cache) {}
    [[nodiscard]] LoadOperation* Create() override;

private:
    qel::fnd::IAllocator* allocator_;
    const char* resourceName_;
    FileCacheSettings cache_;
};

class FileLoadFactory final : public LoadOperationFactory {
public:
    FileLoadFactory(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type, const char* resourceName,
                    const FileCacheSettings& cache)
        : allocator_(allocator), type_(type), resourceName_(resourceName), cache_(cache) {}
    [[nodiscard]] LoadOperation* Create() override;

private:
    qel::fnd::IAllocator* allocator_;
    const ResourceTypeInfo* type_;
    const char* resourceName_;
    FileCacheSettings cache_;
};

class PackfilePreloadFactory final : public LoadOperationFactory {
public:
    explicit PackfilePreloadFactory(const FileCacheSettings& cache) : cache_(cache) {}
    [[nodiscard]] LoadOperation* Create() override;

private:
    FileCacheSettings cache_;
};

class FilePreloadFactory final : public LoadOperationFactory {
public:
    FilePreloadFactory(const ResourceTypeInfo* type, const char* resourceName, const FileCacheSettings& cache)
        : type_(type), resourceName_(resourceName), cache_(cache) {}
    [[nodiscard]] LoadOperation* Create() override;

private:
    const ResourceTypeInfo* type_;
    const char* resourceName_;
    FileCacheSettings cache_;
};

}  // namespace rk::fnd
