#pragma once
#include <cstdint>

// Fast sine and cosine from one 256-entry table with linear steps, for the legacy 2D drawing.
namespace Platform {

// 65,536 is one full turn.
[[nodiscard]] float TableSin(uint16_t angle);
[[nodiscard]] float TableCos(uint16_t angle);
// The angle in 1/256 of a turn. A value that is not finite answers 0.
[[nodiscard]] float TableSinF(float angle);
[[nodiscard]] float TableCosF(float angle);

}  // namespace Platform
