#pragma once
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

struct PacInfoHeader;

// The first bytes of a version '4' pack file, read to learn where the body lies and how it
// is compressed. Only the fixed fields and the first chunk are converted.
class PackfileInfo : public ManagedResource {
public:
    explicit PackfileInfo(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
    }

    // The head once it has been processed; null otherwise.
    [[nodiscard]] PacInfoHeader* GetHead() const;

protected:
    void LoadHead(void* data, uint64_t size, bool fullHead);

private:
    bool processed_ = false;
};

// The whole head of a version '4' pack file: every chunk, the split-pack names, resolved.
class PackfileExtendedInfo final : public PackfileInfo {
public:
    explicit PackfileExtendedInfo(qel::fnd::IAllocator* allocator) : PackfileInfo(allocator) {}

    [[nodiscard]] static const ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
};

}  // namespace rk::fnd
