#include "src/game/mode/ability/ability_chance_swap.h"

#include <algorithm>
#include <array>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"

namespace Ability::GameMode {

namespace {

constexpr int32_t kSwapKlotanColumns = 10;
constexpr int32_t kSwapKlotanVisibleRows = 20;
// Cell values below this are blocks of placed pieces; garbage and marks are not copied.
constexpr int32_t kSwapKlotanPieceValues = 8;
constexpr int32_t kSwapKlotanEmpty = -1;

}  // namespace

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

void CopyKlotanFieldContents(const Klotan::Field::KlotanFieldClassic& from, Klotan::Field::KlotanFieldClassic& to) {
    const Klotan::KlotanPlayfield* source = from.GetPlayfield();
    Klotan::KlotanPlayfield* target = to.GetPlayfield();
    // A pushed row is as wide as the target; one wider than a four-block row is no chance field.
    if (!source || !target || target->GetWidth() > kSwapKlotanColumns) return;
    const int32_t columns = std::min({kSwapKlotanColumns, source->GetWidth(), target->GetWidth()});
    const int32_t rows = std::min(kSwapKlotanVisibleRows, source->GetHeight());
    // Under the multicoloured block skin the copied blocks take that skin's random colours.
    const bool recolour = Klotan::UsesRandomRiseColours();
    for (int32_t row = rows - 1; row >= 0; --row) {
        std::array<int32_t, kSwapKlotanColumns> cells;
        cells.fill(kSwapKlotanEmpty);
        bool kept = false;
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t value = source->GetCell(column, row);
            if (value < 0 || value >= kSwapKlotanPieceValues) continue;
            cells[static_cast<size_t>(column)] = recolour ? Klotan::DrawRandomRiseColour() : value;
            kept = true;
        }
        if (kept) target->PushRow(cells.data());
    }
}

void CopyFieldContentsAgain(const Gumo::Field::GumoFieldBase& from, Gumo::Field::GumoFieldBase& to) {
    to.Reset();
    const auto* klotanFrom = dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(&from);
    auto* klotanTo = dynamic_cast<Klotan::Field::KlotanFieldClassic*>(&to);
    if (klotanFrom && klotanTo) {
        CopyKlotanFieldContents(*klotanFrom, *klotanTo);
    } else if (!klotanFrom && !klotanTo) {
        CopyBlobFieldContents(from, to);
    }
}

}  // namespace Ability::GameMode
