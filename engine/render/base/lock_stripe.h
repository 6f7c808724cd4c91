#pragma once
#include <cstdint>

namespace rk::vadrel {

// 32 locks shared by the renderer's hashed registries; a bucket with hash h is guarded by
// stripe h & 31, and a thread holds at most one stripe at a time. The stripes exist from
// their unit's static initialisation until exit; before and after that, locking does
// nothing, so registries touched by other static initialisers and destructors work
// without locks (only the main thread runs then).
inline constexpr uint32_t kLockStripeCount = 32;

void LockStripe(uint32_t index);
void UnlockStripe(uint32_t index);
[[nodiscard]] bool AreLockStripesReady();

// Holds one stripe for a scope.
class StripeLock {
public:
    explicit StripeLock(uint32_t index) : index_(index) { LockStripe(index_); }
    ~StripeLock() { UnlockStripe(index_); }
    StripeLock(const StripeLock&) = delete;
    StripeLock& operator=(const StripeLock&) = delete;

private:
    uint32_t index_;
};

}  // namespace rk::vadrel
