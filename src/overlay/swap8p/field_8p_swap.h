#pragma once
#include <cstdint>

#include "src/overlay/swap2p/field_2p_swap.h"

namespace Swap::P8P {

// The swap animator of a four-field slot's player: the two-field exchange, swinging through the
// four-field middle points to the four-field sizes (0.83 in play, 0.37 small).
class Field8pSwap final : public P2P::Field2pSwap {
public:
    explicit Field8pSwap(uint8_t player);
};

}  // namespace Swap::P8P
