#include "src/game/klotan/trophy_thresholds.h"

namespace Klotan {

uint32_t GetTrophyThreshold(uint32_t /*condition*/) { return 0; }

}  // namespace Klotan
