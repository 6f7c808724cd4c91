#pragma once
#include <cstdint>

#include "engine/resource/resource/resource_name_resolver.h"

namespace qel::fnd {
class IAllocator;
}

namespace app {

// Maps the language-suffixed resource names to plain ones: "title_lang.pac" is read as
// "title.pac"; names without the suffix are left as they are.
class MyFileNameResolver final : public rk::fnd::ReferencedNameResolver {
public:
    // The flags the program installs it with.
    static constexpr uint8_t kInstalledFlags = 7;

    MyFileNameResolver(qel::fnd::IAllocator* allocator, uint8_t flags)
        : rk::fnd::ReferencedNameResolver(allocator), flags_(flags) {}
    ~MyFileNameResolver() override = default;

    // The resource manager's resolve: the same for every resource type.
    [[nodiscard]] const char* ResolveName(const char* name, const rk::fnd::ResourceTypeInfo* /*type*/, char* buffer,
                                          uint64_t size) override {
        return ResolveName(name, buffer, size);
    }

    // Answers the buffer holding the resolved name, or `name` itself when nothing changes
    // (also when the buffer cannot hold the stem). The extension starts at the first '.'
    // after the last '/', '\' or ':'.
    const char* ResolveName(const char* name, char* buffer, uint64_t size) const;

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }

private:
    uint8_t flags_;
};

// Makes a new resolver with the installed flags on the allocator and makes it the resource
// manager's name resolver (the manager holds it; the one before goes). Nothing without a
// resource manager, or when the resolver cannot be made.
void InstallFileNameResolver(qel::fnd::IAllocator* allocator);

}  // namespace app
