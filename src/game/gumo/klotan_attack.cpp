#include "src/game/gumo/klotan_attack.h"

#include "src/game/gumo/garbage_level_table.h"

namespace Gumo {

uint16_t ConvertKlotanAttack(uint32_t value) { return static_cast<uint16_t>(GetLevelAmount(value)); }

}  // namespace Gumo
