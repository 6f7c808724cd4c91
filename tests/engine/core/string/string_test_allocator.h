#pragma once
#include "tests/support/counting_allocator.h"

namespace string_test {

// Exact-size heap blocks (so that the sanitizer sees any byte read past a request), a count
// of live blocks, and a switch that refuses requests to drive the failure paths.
using TestAllocator = test_support::CountingAllocator;

}  // namespace string_test
