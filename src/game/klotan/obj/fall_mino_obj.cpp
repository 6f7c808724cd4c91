#include "src/game/klotan/obj/fall_mino_obj.h"

#include "src/game/gumo/field/gumo_field_base.h"

namespace Klotan::Obj {

FallMinoObj::FallMinoObj(Gumo::Field::GumoFieldBase* field, int32_t column, int32_t row)
    : GumoObjBase(field, column, row, field ? static_cast<int32_t>(field->GetLayoutKind()) : 0) {
    SetKind(kKind);
}

}  // namespace Klotan::Obj
