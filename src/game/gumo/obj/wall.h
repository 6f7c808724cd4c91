#pragma once
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Obj {

// A wall cell of the border: it never moves, links or changes state.
class Wall : public GumoObjBase {
public:
    Wall(Field::GumoFieldBase* field, int32_t column, int32_t row);
    bool Update() override { return true; }
    void SetState(uint32_t) override {}
    bool IsGridBlob() const override { return false; }
};

}  // namespace Gumo::Obj
