#include "src/game/klogumo/obj/pair_obj.h"

namespace KloGumo::Obj {
namespace {
// The mixed grid's first visible row: a drawn height of 0 is this row.
constexpr int32_t kFirstVisibleRow = 4;
}  // namespace

void PairObj::SetupPart(uint32_t kind, int32_t blockValue, float x, float y) {
    StartControl(kind, x, y);
    blockValue_ = blockValue;
    SetColumn(static_cast<int8_t>(static_cast<int32_t>(x + 1.0f)));
    SetRow(static_cast<int8_t>(static_cast<int32_t>(y + static_cast<float>(kFirstVisibleRow))));
    RememberCell();
}

}  // namespace KloGumo::Obj
