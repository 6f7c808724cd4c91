#pragma once
#include <cstdint>

namespace test_support {

// The allocations made through the global operator new (every form) since the program
// started. The library replaces the operators: only programs that count allocations link it.
[[nodiscard]] uint64_t GlobalNewCount();

// The bytes the blocks of the global operator new hold now, and the most they have held
// since the program started or the last reset (the C heap's block sizes, a little above the
// sizes asked for).
[[nodiscard]] uint64_t GlobalNewLiveBytes();
[[nodiscard]] uint64_t GlobalNewPeakBytes();
// Starts the peak again from the bytes held now.
void ResetGlobalNewPeak();

// While on, every allocation through the global operator new prints its size and call stack
// to standard error, so that a run that should allocate nothing shows what still does.
void SetAllocationStackReport(bool on);

}  // namespace test_support
