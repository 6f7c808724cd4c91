#pragma once
#include <cstdint>

namespace rk::fnd {

// The alignment of a request for the back of a heap (given as a negative alignment).
// Computed in 64 bits so that the most negative value does not overflow.
inline uint32_t BackAlignment(int32_t alignment) {
    return static_cast<uint32_t>(-static_cast<int64_t>(alignment));
}

}  // namespace rk::fnd
