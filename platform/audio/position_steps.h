#pragma once
#include <cstdint>

namespace platform::audio {

// Adds `step` to `*position` up to `count` times, making no addition once the position has
// reached `end`, and answers how many it made. The position ends exactly where one rounded
// addition after another leaves it, in a few operations for each power of two the position
// passes instead of one for each addition. Wants a position of 0 or more and a step of 0 or
// more, both finite.
[[nodiscard]] uint64_t AddSteps(double* position, double step, double end, uint64_t count);

}  // namespace platform::audio
