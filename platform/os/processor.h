#pragma once
#include <cstdint>

namespace platform::os {

// The processors this process may run on (bit n: processor n; processors above 63 are not
// represented) and how many they are.
[[nodiscard]] uint64_t GetActiveProcessorMask();
[[nodiscard]] uint32_t GetProcessorCount();

// The processor the calling thread runs on at this moment (0 when the system cannot say).
[[nodiscard]] uint32_t GetCurrentProcessorNumber();

}  // namespace platform::os
