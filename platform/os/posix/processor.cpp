#include "platform/os/processor.h"

#include <sched.h>

#include <bit>

namespace platform::os {

uint64_t GetActiveProcessorMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return 1;
    }
    uint64_t mask = 0;
    for (uint32_t cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= uint64_t{1} << cpu;
        }
    }
    return mask == 0 ? 1 : mask;
}

uint32_t GetProcessorCount() { return static_cast<uint32_t>(std::popcount(GetActiveProcessorMask())); }

uint32_t GetCurrentProcessorNumber() {
    const int cpu = sched_getcpu();
    return cpu < 0 ? 0u : static_cast<uint32_t>(cpu);
}

}  // namespace platform::os
