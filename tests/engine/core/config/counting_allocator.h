#pragma once
#include "tests/support/counting_allocator.h"

namespace test {

using CountingAllocator = test_support::CountingAllocator;

}  // namespace test
