#include "src/game/gumo/klotan_attack.h"

#include <algorithm>
#include <array>

namespace Gumo {
namespace {

// The conversion belongs to the match layer, which will supply the full table. Until then
// the opening entries are the fixed ones and the rest continue their pattern: the step
// between entries grows by three after every third entry.
constexpr std::array<uint16_t, 100> BuildTable() {
    std::array<uint16_t, 100> table{};
    constexpr uint16_t kOpening[14] = {0, 4, 5, 6, 9, 15, 21, 27, 36, 45, 54, 66, 78, 90};
    for (int i = 0; i < 14; ++i) table[i] = kOpening[i];
    uint16_t step = 15;
    for (int i = 14; i < 100; ++i) {
        table[i] = static_cast<uint16_t>(table[i - 1] + step);
        if ((i - 13) % 3 == 0) step = static_cast<uint16_t>(step + 3);
    }
    return table;
}

constexpr std::array<uint16_t, 100> kTable = BuildTable();

}  // namespace

uint16_t ConvertKlotanAttack(uint32_t value) { return kTable[std::min<uint32_t>(value, 99)]; }

}  // namespace Gumo
