#include "src/game/mode/ability/ability_chance_swap.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"

namespace Ability::GameMode {

void CopyBlobFieldContents(const Gumo::Field::GumoFieldBase& from, Gumo::Field::GumoFieldBase& to) {
    const auto columns = static_cast<int32_t>(std::min(from.GetColumnCount(), to.GetColumnCount()));
    const auto rows = static_cast<int32_t>(std::min(from.GetRowCount(), to.GetRowCount()));
    for (int32_t row = 0; row + 1 < rows; ++row) {
        for (int32_t column = 1; column + 1 < columns; ++column) {
            const Gumo::Field::Cell* cell = from.GetCell(column, row);
            if (!cell || !cell->object) continue;
            const uint32_t kind = cell->kind == Gumo::kKindBigBlock ? Gumo::kKindOjama : cell->kind;
            to.SpawnObject(column, row, kind, Gumo::kObjIdle);
        }
    }
    to.ScanGrid();
}

}  // namespace Ability::GameMode
