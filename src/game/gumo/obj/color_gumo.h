#pragma once
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Obj {

// A coloured blob of colour 1..5; it links with same-coloured neighbours while settled.
class ColorGumo : public GumoObjBase {
public:
    ColorGumo(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t colour);
    bool CanLink() const override { return IsSettled() && GetNoLink() == 0; }
};

}  // namespace Gumo::Obj
