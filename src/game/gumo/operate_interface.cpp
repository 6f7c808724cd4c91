#include "src/game/gumo/operate_interface.h"

namespace Gumo::Operate {

const uint8_t* GetPartOrder(uint32_t rotation) {
    static constexpr uint8_t kOrders[4][4] = {{1, 3, 2, 4}, {3, 4, 1, 2}, {4, 2, 3, 1}, {2, 1, 4, 3}};
    return kOrders[rotation & 3];
}

}  // namespace Gumo::Operate
