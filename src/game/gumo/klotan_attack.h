#pragma once
#include <cstdint>

namespace Gumo {

// A four-block attack value (capped at 99) in blob garbage.
uint16_t ConvertKlotanAttack(uint32_t value);

}  // namespace Gumo
