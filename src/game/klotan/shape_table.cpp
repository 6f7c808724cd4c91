#include "src/game/klotan/shape_table.h"

namespace Klotan {

const ShapeRecord* BuildShapeTable() { return kShapeTable; }

const ShapeRecord* GetShape(int32_t type) {
    return type >= 0 && type < kPieceTypeCount ? &kShapeTable[type] : nullptr;
}

}  // namespace Klotan
