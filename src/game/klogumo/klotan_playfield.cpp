#include "src/game/klogumo/klotan_playfield.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"

namespace KloGumo {

KlotanPlayfield::KlotanPlayfield(int32_t width, int32_t height, Gumo::Field::GumoFieldBase* field)
    : width_(width), height_(height), visibleHeight_(height), field_(field) {}

Klotan::Point KlotanPlayfield::GetCenter(Klotan::Point* out) const {
    const Klotan::Point center{};
    if (out) *out = center;
    return center;
}

int32_t KlotanPlayfield::GetCell(int32_t column, int32_t row) const {
    const Gumo::Field::Cell* cell = field_ ? field_->GetCell(column, row) : nullptr;
    return cell ? GetBlockValue(*cell) : kBlockOther;
}

void KlotanPlayfield::MarkRowCleared(int32_t row) {
    if (!field_) return;
    for (int32_t column = 0; column < width_; ++column) {
        Gumo::Field::Cell* cell = field_->GetCell(column, row);
        if (cell && cell->object && cell->kind != Gumo::kKindWall) SetBlockValue(cell, kBlockRemoved);
    }
}

}  // namespace KloGumo
