#pragma once
#include <cstdint>

#include "platform/os/wait.h"

namespace platform::os {

struct EventObject;
using EventHandle = EventObject*;

// A manual-reset event stays set until ResetEvent and releases every waiter; an automatic
// one releases a single waiter and clears itself as it does. Null when it cannot be made.
[[nodiscard]] EventHandle CreateEvent(bool manualReset, bool initiallySet);
bool SetEvent(EventHandle event);
bool ResetEvent(EventHandle event);
// Time-out 0 only looks; kInfinite waits without limit.
WaitResult WaitForEvent(EventHandle event, uint32_t timeoutMs);
void CloseEvent(EventHandle event);

}  // namespace platform::os
