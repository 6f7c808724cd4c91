#include "src/game/klotan/obj/current_mino_obj.h"

namespace Klotan::Obj {

CurrentMinoObj::CurrentMinoObj(Gumo::Field::GumoFieldBase* field) : PairObj(field) {}

void CurrentMinoObj::Start(int32_t type, float x, float y) {
    type_ = type;
    SetScale(1.0f, 1.0f);
    MoveTo(x, y);
    SetState(Gumo::kObjFalling);
    stateWord16_ = 0;
    stateWord32_ = 0;
    value_ = -1.0f;
    flag_ = 1;
    RememberRow();
}

// What the four setters write, with the one clearing of the resting mark each of them makes.
void CurrentMinoObj::MoveTo(float x, float y) {
    Disturb();
    x_ = x;
    y_ = y;
    drawX_ = x;
    drawY_ = y;
    column_ = static_cast<int8_t>(static_cast<int32_t>(x) + 1);
    row_ = static_cast<int8_t>(static_cast<int32_t>(y) + 3);
}

}  // namespace Klotan::Obj
