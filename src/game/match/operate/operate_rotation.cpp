#include "src/game/match/operate/operate_rotation.h"

#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Operate {

Vec2 OperateRotation::TurningPartDrawOffset(uint16_t angle, uint32_t part) {
    const float dx = kPartOffsets[0][part * 2];
    const float dy = kPartOffsets[0][part * 2 + 1];
    const float s = Obj::WobbleSine(angle);
    const float c = Obj::WobbleSine(static_cast<uint16_t>(angle + kQuarterTurn));
    return {dx * c - dy * s, dy * c + dx * s};
}

}  // namespace Gumo::Operate
