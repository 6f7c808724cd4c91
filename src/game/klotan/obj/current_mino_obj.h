#pragma once
#include <cstdint>

#include "src/game/gumo/obj/pair_obj.h"

namespace Klotan::Obj {

// The controlled four-block piece as a field object: the piece operation moves it to the
// piece's drawing position every frame, the displays read it.
class CurrentMinoObj : public Gumo::Obj::PairObj {
public:
    explicit CurrentMinoObj(Gumo::Field::GumoFieldBase* field);

    // Starts the object for a new piece of a type at a drawing position (x = column - 1,
    // y = row - 3).
    void Start(int32_t type, float x, float y);
    bool GetPieceFlag() const final { return false; }

    int32_t GetType() const { return type_; }
    uint8_t GetPreviousRow() const { return previousRow_; }
    void RememberRow() { previousRow_ = static_cast<uint8_t>(GetRow()); }
    void MoveTo(float x, float y);

private:
    uint8_t previousRow_ = 0;
    uint16_t stateWord16_ = 0;
    uint32_t stateWord32_ = 0;
    float value_ = -1.0f;
    uint8_t flag_ = 1;
    int32_t type_ = -1;
};

}  // namespace Klotan::Obj
