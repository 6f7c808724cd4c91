#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace app {

// Maps the language-suffixed resource names to plain ones: "title_lang.pac" is read as
// "title.pac"; names without the suffix are left as they are.
class MyFileNameResolver final : public rk::fnd::ReferencedObject {
public:
    MyFileNameResolver(qel::fnd::IAllocator* allocator, uint8_t flags)
        : rk::fnd::ReferencedObject(allocator), flags_(flags) {}
    ~MyFileNameResolver() override = default;

    // Answers the buffer holding the resolved name, or `name` itself when nothing changes
    // (also when the buffer cannot hold the stem). The extension starts at the first '.'
    // after the last '/', '\' or ':'.
    const char* ResolveName(const char* name, char* buffer, uint64_t size) const;

    [[nodiscard]] uint8_t GetFlags() const { return flags_; }

private:
    uint8_t flags_;
};

}  // namespace app
