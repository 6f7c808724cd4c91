#pragma once
#include <cstdint>

#include "platform/os/critical_section.h"
#include "platform/os/event.h"

// The runtime's wrappers of operating-system events and critical sections.
namespace rk::wolm {

using WolmEvent = platform::os::EventHandle;
using WolmCriticalSection = platform::os::CriticalSection;

// Null when the event cannot be made.
[[nodiscard]] WolmEvent WolmCreateEvent(bool initiallySet, bool manualReset);
bool WolmSetEvent(WolmEvent event);
bool WolmResetEvent(WolmEvent event);
void WolmCloseEvent(WolmEvent event);
// True when the wait ended because the event is set.
bool WolmWaitEvent(WolmEvent event, uint32_t timeoutMs);
// True when the event is set (a wait with time-out 0).
bool WolmCheckEvent(WolmEvent event);

// Builds a critical section in caller-provided storage; the second argument is ignored.
void WolmInitializeCriticalSection(WolmCriticalSection* section, uint32_t spinCount);
void WolmDeleteCriticalSection(WolmCriticalSection* section);
void WolmEnterCriticalSection(WolmCriticalSection* section);
void WolmLeaveCriticalSection(WolmCriticalSection* section);

}  // namespace rk::wolm
