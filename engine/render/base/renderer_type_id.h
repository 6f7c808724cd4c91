#pragma once
#include <cstdint>

namespace rk::vadrel {

// The 31-bit id of a scene-component or render-job class, from its name: h = h * 31 + c
// over the name's bytes taken as signed, then the top bit cleared. No name gives 0.
[[nodiscard]] constexpr uint32_t RendererTypeId(const char* name) {
    if (name == nullptr) return 0;
    uint32_t h = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    }
    return h & 0x7FFFFFFFu;
}

}  // namespace rk::vadrel
