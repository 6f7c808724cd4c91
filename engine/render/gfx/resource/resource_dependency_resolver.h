#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/type_tag.h"

namespace rk::fnd {
class ManagedResource;
class ResourceResolver;
}  // namespace rk::fnd

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::gfnd {

inline constexpr uint64_t kTextureTag = vadrel::kTagTexture;
inline constexpr uint64_t kModelTag = vadrel::kTagMeshResource;
inline constexpr uint64_t kMaterialReferenceTag = vadrel::kTagMaterialReference;
inline constexpr uint64_t kVertexShaderTag = vadrel::kTagVertexShader;
inline constexpr uint64_t kPixelShaderTag = vadrel::kTagPixelShader;

// The references a resource holds on the resources its data names, so that they stay
// loaded as long as it lives. Each resource is held once however often it is named.
class ResourceDependencies {
public:
    ResourceDependencies() = default;
    ~ResourceDependencies() { Clear(); }
    ResourceDependencies(const ResourceDependencies&) = delete;
    ResourceDependencies& operator=(const ResourceDependencies&) = delete;

    void Add(fnd::ManagedResource* resource);
    void Clear();
    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(held_.size()); }
    [[nodiscard]] fnd::ManagedResource* Get(uint32_t index) const { return held_[index]; }

private:
    std::vector<fnd::ManagedResource*> held_;
};

// Finds what a resource's data names, by tag and name, among the resources of a load, and
// records each found resource as a dependency of the owner. Lives for one resolution.
class ResourceDependencyResolver {
public:
    ResourceDependencyResolver(fnd::ResourceResolver* search, ResourceDependencies* dependencies)
        : search_(search), dependencies_(dependencies) {}
    virtual ~ResourceDependencyResolver() = default;
    ResourceDependencyResolver(const ResourceDependencyResolver&) = delete;
    ResourceDependencyResolver& operator=(const ResourceDependencyResolver&) = delete;

    // The renderer object the name stands for, or null (no name, an unknown tag, or nothing of
    // that name in the load): a texture resource's texture for kTextureTag, a model's (or else
    // a terrain model's) model data for kModelTag, a material resource's binding object for
    // kMaterialReferenceTag, a shader resource's shader for kVertexShaderTag and
    // kPixelShaderTag.
    [[nodiscard]] virtual vadrel::IRenderResource* Resolve(uint64_t tag, const char* name);
    virtual void OnResolved(uint64_t tag, fnd::ManagedResource* resource);

private:
    fnd::ResourceResolver* search_;
    ResourceDependencies* dependencies_;
};

}  // namespace rk::gfnd
