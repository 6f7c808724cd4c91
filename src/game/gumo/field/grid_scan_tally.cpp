#include "src/game/gumo/field/grid_scan_tally.h"

namespace Gumo::Field {

void GridScanTally::Allocate(uint32_t columnCount, size_t capacity) {
    const size_t playable = columnCount >= 2 ? columnCount - 2 : 0;
    emptyScan_ = false;
    capacity_ = capacity;
    counts_.assign(columnCount, ColumnCounts{});
    shown_.assign(playable * capacity, nullptr);
    flying_.assign(playable * capacity, nullptr);
    resting_.assign(columnCount, KeptColumn{});
}

}  // namespace Gumo::Field
