#include "src/game/klogumo/obj/klorimino.h"

#include "src/game/gumo/field/gumo_field_base.h"

namespace KloGumo::Obj {

Klorimino::Klorimino(Gumo::Field::GumoFieldBase* field, int32_t column, int32_t row, int32_t blockValue)
    : GumoObjBase(field, column, row, field ? field->GetLayoutKind() : 1), blockValue_(blockValue) {
    SetKind(kKind);
    ChooseStepFunctions(true);
    SetSettledFlag(true);
}

}  // namespace KloGumo::Obj
