#pragma once
#include <cstdint>

namespace Klotan {

// The threshold number of a trophy condition, as the trophy records give it. Until the
// trophy records are loaded no threshold is known and the answer is 0, which no combo
// count reaches (the field tests it only from the second clear of a combo on).
uint32_t GetTrophyThreshold(uint32_t condition);

}  // namespace Klotan
