#pragma once
#include <cstdint>

namespace GumoBench {

// The number of allocations made through the global operator new so far; the benchmarks
// replace the operator to count them.
uint64_t AllocationCount();

}  // namespace GumoBench
