#pragma once
#include <cstdint>

namespace rk::vadrel {

// The renderer's effect parameters with their defaults, as the application hands them over
// at start-up. Only the two fields the start-up sets are kept so far; what they switch
// belongs to the post effects.
struct VadrelFxParameter {
    uint32_t word = 0xFFFFFFFFu;
    uint8_t flag = 0;
};

}  // namespace rk::vadrel
