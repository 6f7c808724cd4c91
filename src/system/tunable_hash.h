#pragma once
#include <cstdint>

// 31-bit name hash of the named tunables, also the identifier scheme of the game-mode
// sequence: h = h * 31 + c over the bytes taken as signed characters (wrapping 32-bit),
// starting from the seed; the result keeps the low 31 bits.
[[nodiscard]] constexpr uint32_t HashTunableName(const char* name, uint32_t seed = 0) {
    uint32_t h = seed;
    for (const char* c = name; *c != '\0'; ++c) {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
    }
    return h & 0x7FFFFFFFu;
}

static_assert(HashTunableName("next") == 3377907u);
static_assert(HashTunableName("shutdown") == 1978140246u);
