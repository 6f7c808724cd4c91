#pragma once
#include <cstdint>

// The legacy 2D batch's depth comparisons as the match displays set them.
namespace Gumo::P2P {

inline constexpr uint32_t kDepthNever = 0;
inline constexpr uint32_t kDepthAlways = 1;
inline constexpr uint32_t kDepthEqual = 2;
inline constexpr uint32_t kDepthGreaterEqual = 7;

}  // namespace Gumo::P2P
