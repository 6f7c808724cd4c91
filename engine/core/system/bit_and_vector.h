#pragma once
#include <cstdint>

// Small bit and vector helpers of the runtime layer.
namespace qel::fnd {

// Number of trailing zero bits; 32 for 0.
[[nodiscard]] uint32_t CountTrailingZeros32(uint32_t value);

}  // namespace qel::fnd

namespace qel::math {

// IEEE half to single precision. Subnormal halves are normalised; the top exponent is
// converted like any other (there is no infinity or NaN case), so 0x7C00 reads 65,536.
[[nodiscard]] float HalfToFloat(uint16_t half);

// Three-float vectors; each answers `out`.
float* SetVector3(float* out, float x, float y, float z);
float* CopyVector3(float* out, const float* in);
float* ScaleVector3(const float* in, float* out, float scalar);
float* SubtractVector3(const float* a, float* out, const float* b);
float* AddVector3(const float* a, float* out, const float* b);

}  // namespace qel::math
