#pragma once
#include <cstdint>
#include <string>

#include "engine/resource/resource/managed_resource.h"

namespace app {

// A NARC archive the engine loaded, opened as a memory archive of the legacy file layer so
// legacy code reads its members by handle.
class ResNarc final : public rk::fnd::ManagedResource {
public:
    explicit ResNarc(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    ~ResNarc() override;

    [[nodiscard]] static const rk::fnd::ResourceTypeInfo* GetTypeInfo();

    // Opens the bytes under "<directory>/<name>"; the handle is kNoArchive when refused.
    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    [[nodiscard]] int32_t GetArchive() const { return archive_; }
    [[nodiscard]] const std::string& GetArchiveName() const { return archiveName_; }

private:
    void Close();

    int32_t archive_ = -1;
    std::string archiveName_;
};

}  // namespace app
