#include "src/game/match/operate/operate_rotation.h"

#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Gumo::Operate {
namespace {

// dx, dy per part by rotation index; the second part is above, right of, below and left of
// the pivot as the index rises clockwise.
constexpr int8_t kRotationPartOffsets[4][8] = {
    {0, 0, 0, -1, 1, 0, 1, -1},
    {0, 0, 1, 0, 0, 1, 1, 1},
    {0, 0, 0, 1, -1, 0, -1, 1},
    {0, 0, -1, 0, 0, -1, -1, -1},
};
// The order in which parts go into the field, lowest parts first (1-based).
constexpr uint8_t kRotationPartOrder[4][4] = {{1, 3, 2, 4}, {3, 4, 1, 2}, {4, 2, 3, 1}, {2, 1, 4, 3}};

}  // namespace

const int8_t* OperateRotation::PartOffsets(uint32_t rotation) { return kRotationPartOffsets[rotation & 3]; }

const uint8_t* OperateRotation::PartOrder(uint32_t rotation) { return kRotationPartOrder[rotation & 3]; }

Vec2 OperateRotation::PartDrawOffset(uint16_t angle, uint32_t part) {
    part &= 3;
    if ((angle & (kQuarterTurn - 1)) == 0) {
        const int8_t* offsets = kRotationPartOffsets[angle / kQuarterTurn];
        return {static_cast<float>(offsets[part * 2]), static_cast<float>(offsets[part * 2 + 1])};
    }
    const float dx = kRotationPartOffsets[0][part * 2];
    const float dy = kRotationPartOffsets[0][part * 2 + 1];
    const float s = Obj::WobbleSine(angle);
    const float c = Obj::WobbleSine(static_cast<uint16_t>(angle + kQuarterTurn));
    return {dx * c - dy * s, dy * c + dx * s};
}

}  // namespace Gumo::Operate
