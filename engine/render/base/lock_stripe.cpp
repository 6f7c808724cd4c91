#include "engine/render/base/lock_stripe.h"

#include <atomic>

#include "platform/os/critical_section.h"

namespace rk::vadrel {
namespace {

constinit std::atomic<bool> gReady{false};

platform::os::CriticalSection gStripes[kLockStripeCount];

// Declared after the stripes: constructed after them and destroyed before them, so the
// flag is set only once they exist and cleared before they go.
struct StripeLifetime {
    StripeLifetime() { gReady.store(true, std::memory_order_release); }
    ~StripeLifetime() { gReady.store(false, std::memory_order_release); }
};
StripeLifetime gLifetime;

}  // namespace

void LockStripe(uint32_t index) {
    if (gReady.load(std::memory_order_acquire)) {
        gStripes[index & (kLockStripeCount - 1)].Enter();
    }
}

void UnlockStripe(uint32_t index) {
    if (gReady.load(std::memory_order_acquire)) {
        gStripes[index & (kLockStripeCount - 1)].Leave();
    }
}

bool AreLockStripesReady() { return gReady.load(std::memory_order_acquire); }

}  // namespace rk::vadrel
