#pragma once
#include <cstdint>

namespace rk::wolm {

// Abstract base of the runtime's own objects (threads, heap handles). Objects are made in
// memory from `WolmObjectNew` and give it back through `Release`.
class WolmObjectBase {
public:
    WolmObjectBase() = default;
    WolmObjectBase(const WolmObjectBase&) = delete;
    WolmObjectBase& operator=(const WolmObjectBase&) = delete;

    // Whether the object may be released (a thread answers true).
    virtual bool IsReleasable() = 0;
    virtual bool Join(uint32_t timeoutMs) = 0;
    // Asks `IsReleasable`, then destroys the object and frees its memory through
    // `WolmObjectDelete`; answers what `IsReleasable` said.
    virtual bool Release();
    virtual ~WolmObjectBase() = default;
};

// Null-safe forms: false for null.
bool WolmReleaseIfNotNull(WolmObjectBase* object);
bool WolmJoinIfNotNull(WolmObjectBase* object, uint32_t timeoutMs);

}  // namespace rk::wolm
