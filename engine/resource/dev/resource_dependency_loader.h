#pragma once

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

struct ResourceTypeInfo;

// Told of every file a resource depends on; a developer tool that loads a resource by hand
// loads these too.
class ResourceDependencyLoader {
public:
    virtual ~ResourceDependencyLoader() = default;
    virtual void LoadDependency(qel::fnd::IAllocator* allocator, const char* name, const ResourceTypeInfo* type) = 0;
};

// A resource that names the files it depends on.
class ResourceDependencySource {
public:
    virtual ~ResourceDependencySource() = default;
    virtual void LoadDependencies(ResourceDependencyLoader* loader) = 0;
};

}  // namespace rk::fnd
