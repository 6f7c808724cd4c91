#include "src/game/gumo/obj/wall.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo::Obj {

Wall::Wall(Field::GumoFieldBase* field, int32_t column, int32_t row)
    : GumoObjBase(field, column, row, field ? field->GetLayoutKind() : 0) {
    SetKind(kKindWall);
    spriteCell_ = GetObjSpriteCell(kKindWall);
    ChooseStepFunctions(true);
}

}  // namespace Gumo::Obj
