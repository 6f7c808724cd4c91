#pragma once
#include <cstdint>

namespace test_support {

// The allocations made through the global operator new (every form) since the program
// started. The library replaces the operators: only programs that count allocations link it.
[[nodiscard]] uint64_t GlobalNewCount();

}  // namespace test_support
