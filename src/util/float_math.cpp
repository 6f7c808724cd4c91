#include "src/util/float_math.h"

#include <cmath>

float MultiplyFloat(float a, float b) { return a * b; }

float DivideFloat(float a, float b) { return a / b; }

float ModfFloat(float x, float* integerPart) { return std::modf(x, integerPart); }

float ClampedSqrt(float x) { return x > 0.0f ? std::sqrt(x) : 0.0f; }
