#include "src/overlay/swap8p/field_8p_swap.h"

#include "src/overlay/swap8p/swap_mode_8p.h"

namespace Swap::P8P {

Field8pSwap::Field8pSwap(uint8_t player) : P2P::Field2pSwap(player, FourPlayerLayout()) {}

}  // namespace Swap::P8P
