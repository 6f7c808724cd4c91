#pragma once
#include <cstdint>

// The engine's time base. Stamps count ticks of the high-resolution counter when the machine
// has one, otherwise milliseconds of the millisecond clock; the conversions know which.
// Conversions are integer arithmetic: convert differences of stamps, since a raw stamp times
// 1,000,000 may not fit in 63 bits.
namespace qel::fnd {

// Queries the counter frequency once at start. Without a counter it switches the clock to
// milliseconds for the whole run and raises the timer resolution to 1 ms.
void InitializeTimer();
// Restores the timer resolution when InitializeTimer raised it.
void FinalizeTimer();

[[nodiscard]] bool IsHighResolutionTimer();
[[nodiscard]] int64_t GetTimerFrequency();

// The counter (0 when the query fails) or the millisecond clock.
[[nodiscard]] uint64_t GetTimeStamp();

[[nodiscard]] int64_t TimeStampToMicroseconds(uint64_t stamp);
[[nodiscard]] int64_t TimeStampToMilliseconds(uint64_t stamp);
[[nodiscard]] int64_t TimeStampToSeconds(uint64_t stamp);

// Sleeps the calling thread; it does not wake early.
void Sleep(uint32_t milliseconds);

}  // namespace qel::fnd
