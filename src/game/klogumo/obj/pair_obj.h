#pragma once
#include <cstdint>

#include "src/game/gumo/obj/pair_obj.h"

namespace KloGumo::Obj {

// A part of the falling piece of the mixed rules: the blob part with the block value a
// four-block part carries into the grid when the piece lands.
class PairObj : public Gumo::Obj::PairObj {
public:
    explicit PairObj(Gumo::Field::GumoFieldBase* field) : Gumo::Obj::PairObj(field) {}

    // Sets the part up for a new piece: its kind, block value, drawn position and the cell
    // of that position (columns from the left wall, rows from the top of the mixed grid).
    void SetupPart(uint32_t kind, int32_t blockValue, float x, float y);
    [[nodiscard]] int32_t GetBlockValue() const { return blockValue_; }
    void SetBlockValue(int32_t value) { blockValue_ = value; }

private:
    int32_t blockValue_ = 0;
};

}  // namespace KloGumo::Obj
