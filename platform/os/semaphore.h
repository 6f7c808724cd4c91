#pragma once
#include <cstdint>

#include "platform/os/wait.h"

namespace platform::os {

struct SemaphoreObject;
using SemaphoreHandle = SemaphoreObject*;

// A counting semaphore. Null for a negative maximum, an initial count outside 0..maximum,
// or a maximum of 0.
[[nodiscard]] SemaphoreHandle CreateSemaphore(int32_t initialCount, int32_t maximumCount);
// Adds count (> 0). A release that would pass the maximum changes nothing and answers false.
// The count before the release goes to *previousCount when it is not null.
bool ReleaseSemaphore(SemaphoreHandle semaphore, int32_t count, int32_t* previousCount);
// Takes one from the count, waiting until it is above 0.
WaitResult WaitForSemaphore(SemaphoreHandle semaphore, uint32_t timeoutMs);
void CloseSemaphore(SemaphoreHandle semaphore);

}  // namespace platform::os
