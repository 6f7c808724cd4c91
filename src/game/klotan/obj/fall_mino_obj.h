#pragma once
#include <cstdint>

#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Klotan::Obj {

// A falling block of the four-block field in the base's object lists (other rules drop
// them into the field). It rests without telling the field of a stack squash.
class FallMinoObj : public Gumo::Obj::GumoObjBase {
public:
    static constexpr uint32_t kKind = 1;

    FallMinoObj(Gumo::Field::GumoFieldBase* field, int32_t column, int32_t row);

    void StepStackSquash() final {}
    // The block's cell value becomes its object kind.
    void SetValueKind(uint32_t value) { SetKind(value); }
    int64_t GetValue() const { return value_; }
    void SetValue(int64_t value) { value_ = value; }

private:
    int64_t value_ = -1;
};

}  // namespace Klotan::Obj
