#include "src/game/mode/ability/gumo_skill_field.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Ability {

namespace {

constexpr uint32_t kFirstColour = 1;
constexpr uint32_t kLastColour = 5;

bool IsSettledObject(const Gumo::Obj::GumoObjBase* obj) { return obj && !obj->IsBusy(); }

}  // namespace

int32_t GumoSkillCells::Columns() const { return static_cast<int32_t>(field_.GetColumnCount()); }

int32_t GumoSkillCells::Rows() const { return static_cast<int32_t>(field_.GetRowCount()); }

uint32_t GumoSkillCells::SettledKind(int32_t column, int32_t row) const {
    const Gumo::Field::Cell* cell = field_.GetCell(column, row);
    return cell && IsSettledObject(cell->object) ? cell->kind : 0;
}

std::vector<SkillPendingCell> CollectRowChangeTargets(const Gumo::Field::GumoFieldBase& field, int32_t rows,
                                                      uint32_t targetColour) {
    const GumoSkillCells cells(field);
    std::vector<SkillPendingCell> pending;
    for (int32_t column = 1; column <= cells.Columns() - 2; ++column) {
        for (int32_t row = std::max(cells.Rows() - 1 - rows, 0); row <= cells.Rows() - 2; ++row) {
            const uint32_t kind = cells.SettledKind(column, row);
            if (kind >= kFirstColour && kind <= kLastColour && kind != targetColour) pending.push_back({column, row});
        }
    }
    return pending;
}

std::vector<SkillPendingCell> CollectColourTargets(const Gumo::Field::GumoFieldBase& field, uint32_t colours) {
    const GumoSkillCells cells(field);
    std::vector<SkillPendingCell> pending;
    for (int32_t column = 1; column <= cells.Columns() - 2; ++column) {
        for (int32_t row = 0; row < cells.Rows(); ++row) {
            const uint32_t kind = cells.SettledKind(column, row);
            if (kind >= kFirstColour && kind <= kLastColour && (colours >> kind & 1) != 0) pending.push_back({column, row});
        }
    }
    return pending;
}

uint32_t PresentOtherColours(const Gumo::Field::GumoFieldBase& field, uint32_t targetColour) {
    uint32_t present = 0;
    for (const SkillPendingCell& cell : CollectColourTargets(field, 0x3e)) {
        const uint32_t kind = GumoSkillCells(field).SettledKind(cell.column, cell.row);
        if (kind != targetColour) present |= 1u << kind;
    }
    return present;
}

uint32_t ApplyColourChange(Gumo::Field::GumoFieldBase& field, const std::vector<SkillPendingCell>& pending,
                           uint32_t targetColour, bool stopAtMovingBlob) {
    uint32_t changed = 0;
    for (const SkillPendingCell& target : pending) {
        Gumo::Field::Cell* cell = field.GetCell(target.column, target.row);
        if (!cell || !cell->object) continue;
        if (!IsSettledObject(cell->object)) {
            if (stopAtMovingBlob) break;
            continue;
        }
        cell->kind = targetColour;
        cell->object->SetPieceColor(targetColour);
        ++changed;
    }
    field.RefreshAllLinks();
    return changed;
}

}  // namespace Ability
