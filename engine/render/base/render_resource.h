#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

// The interface of renderer resource classes: kind queries by type tag, a debug name and
// copying from another object.
class IRenderResource : public RefCountObject {
public:
    // The object itself for its own tag and the tags of the interfaces it implements, the
    // member that implements an interface, or null. The result carries no reference.
    [[nodiscard]] virtual void* QueryInterface(uint64_t tag) = 0;
    virtual void SetDebugName(const char* name) { (void)name; }
    [[nodiscard]] virtual bool CopyFrom(IRenderResource* other) {
        (void)other;
        return false;
    }
};

// The inline name buffer of resource classes that keep a debug name: at most 255
// characters and a NUL; null empties it.
struct DebugName {
    static constexpr uint32_t kCapacity = 256;
    char text[kCapacity] = {};

    void Set(const char* name);
};

}  // namespace rk::vadrel
