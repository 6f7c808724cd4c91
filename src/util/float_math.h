#pragma once

// Arithmetic wrappers the displays, effects and rules share. Routing every product and
// quotient of match arithmetic through one place keeps the rounding of a match the same on
// every build (no contraction into fused operations across call sites).
[[nodiscard]] float MultiplyFloat(float a, float b);
// No check of b: a zero divisor gives the IEEE result.
[[nodiscard]] float DivideFloat(float a, float b);
// The fractional part of x; its integer part goes to `integerPart`.
float ModfFloat(float x, float* integerPart);
// The square root of x when x > 0; 0 for zero, negatives and NaN.
[[nodiscard]] float ClampedSqrt(float x);
