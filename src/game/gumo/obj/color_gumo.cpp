#include "src/game/gumo/obj/color_gumo.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo::Obj {

ColorGumo::ColorGumo(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t colour)
    : GumoObjBase(field, column, row, field ? field->GetLayoutKind() : 0) {
    SetKind(colour);
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(colour));
}

}  // namespace Gumo::Obj
