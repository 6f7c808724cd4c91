#pragma once
#include "engine/core/container/array.h"
#include "engine/resource/resource/resource_resolver.h"

namespace rk::fnd {

class Packfile;

// Finds references in one pack (a split pack that has just arrived).
class SplitPackResolver final : public ResourceResolver {
public:
    explicit SplitPackResolver(Packfile* pack) : pack_(pack) {}
    [[nodiscard]] ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) override;

private:
    Packfile* pack_;
};

// Finds references in a list of packs, the first hit winning. Holds no references: the
// packs outlive the resolution.
class PackListResolver final : public ResourceResolver {
public:
    static constexpr uint32_t kInlinePacks = 2;

    explicit PackListResolver(qel::fnd::IAllocator* allocator)
        : packs_(inlinePacks_, 0, kInlinePacks, allocator) {}

    bool Add(Packfile* pack) { return pack != nullptr && packs_.PushBack(pack); }
    void Clear() { packs_.Clear(); }
    [[nodiscard]] ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) override;

private:
    Packfile* inlinePacks_[kInlinePacks] = {};
    qel::ut::Array<Packfile*> packs_;
};

}  // namespace rk::fnd
