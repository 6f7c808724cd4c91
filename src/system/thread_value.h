#pragma once
#include <cstdint>

// One 32-bit value per thread (0 until set); Set answers the previous value.
[[nodiscard]] int32_t GetThreadValue();
int32_t SetThreadValue(int32_t value);
