#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

struct ResourceTypeInfo;

// Rewrites a resource name before a table loads it by name.
class ResourceNameResolver {
public:
    virtual ~ResourceNameResolver() = default;
    // Returns its argument unchanged.
    [[nodiscard]] virtual const char* PassName(const char* name) { return name; }
    // The name itself, or `buffer` filled with a new name (at most bufferSize bytes with the
    // terminator). The base returns the name unchanged.
    [[nodiscard]] virtual const char* ResolveName(const char* name, const ResourceTypeInfo* type,
                                                  char* buffer, uint64_t bufferSize) {
        (void)type;
        (void)buffer;
        (void)bufferSize;
        return name;
    }
};

// name + "." + extension when the name has no extension and one is configured; otherwise
// the name itself. The copy into the buffer is bounded.
[[nodiscard]] const char* AppendDefaultExtension(const char* extension, const char* name, char* buffer,
                                                 uint64_t bufferSize);

// A resolver that tables and the manager hold by reference.
class ReferencedNameResolver : public ReferencedObject, public ResourceNameResolver {
public:
    static void operator delete(ReferencedNameResolver* resolver, std::destroying_delete_t) noexcept {
        resolver->DeleteObject(kDeleteFree);
    }

protected:
    explicit ReferencedNameResolver(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
};

// The resolver a table gets for a type that has a default extension.
class DefaultExtensionResolver final : public ReferencedNameResolver {
public:
    DefaultExtensionResolver(qel::fnd::IAllocator* allocator, const char* extension)
        : ReferencedNameResolver(allocator), extension_(extension) {}

    [[nodiscard]] const char* ResolveName(const char* name, const ResourceTypeInfo* type, char* buffer,
                                          uint64_t bufferSize) override {
        (void)type;
        return AppendDefaultExtension(extension_, name, buffer, bufferSize);
    }
    [[nodiscard]] const char* GetExtension() const { return extension_; }

private:
    const char* extension_;
};

}  // namespace rk::fnd
