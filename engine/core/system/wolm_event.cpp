#include "engine/core/system/wolm_event.h"

#include <new>

#include "platform/os/wait.h"

namespace rk::wolm {

WolmEvent WolmCreateEvent(bool initiallySet, bool manualReset) {
    return platform::os::CreateEvent(manualReset, initiallySet);
}

bool WolmSetEvent(WolmEvent event) { return platform::os::SetEvent(event); }

bool WolmResetEvent(WolmEvent event) { return platform::os::ResetEvent(event); }

void WolmCloseEvent(WolmEvent event) {
    if (event != nullptr) {
        platform::os::CloseEvent(event);
    }
}

bool WolmWaitEvent(WolmEvent event, uint32_t timeoutMs) {
    return platform::os::WaitForEvent(event, timeoutMs) == platform::os::WaitResult::kSignaled;
}

bool WolmCheckEvent(WolmEvent event) { return WolmWaitEvent(event, 0); }

void WolmInitializeCriticalSection(WolmCriticalSection* section, uint32_t /*spinCount*/) {
    new (section) WolmCriticalSection();
}

void WolmDeleteCriticalSection(WolmCriticalSection* section) { section->~WolmCriticalSection(); }

void WolmEnterCriticalSection(WolmCriticalSection* section) { section->Enter(); }

void WolmLeaveCriticalSection(WolmCriticalSection* section) { section->Leave(); }

}  // namespace rk::wolm
