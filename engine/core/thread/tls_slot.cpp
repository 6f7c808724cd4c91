#include "engine/core/thread/tls_slot.h"

#include "platform/os/tls.h"

namespace qel::fnd {

static_assert(kInvalidTlsSlot == platform::os::kTlsOutOfIndexes);

uint32_t AllocTlsSlot() { return platform::os::TlsAlloc(); }

bool FreeTlsSlot(uint32_t slot) { return slot != kInvalidTlsSlot && platform::os::TlsFree(slot); }

void* GetTlsValue(uint32_t slot) {
    return slot == kInvalidTlsSlot ? nullptr : platform::os::TlsGetValue(slot);
}

bool SetTlsValue(uint32_t slot, void* value) {
    return slot != kInvalidTlsSlot && platform::os::TlsSetValue(slot, value);
}

}  // namespace qel::fnd
