#pragma once
#include <cstdint>

namespace Gumo::Replay {

// An unaligned little-endian integer inside a stored record. Records built from these have no
// padding and read the same on every host, whatever its own byte order.
template <typename T>
struct LittleEndian {
    uint8_t bytes[sizeof(T)];

    [[nodiscard]] constexpr T Get() const {
        T value = 0;
        for (uint32_t i = sizeof(T); i-- > 0;) {
            value = static_cast<T>((value << 8) | bytes[i]);
        }
        return value;
    }
    constexpr void Set(T value) {
        for (uint32_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
    // Reverses the stored bytes, for peers that exchange the record in the other order.
    constexpr void Swap() {
        for (uint32_t i = 0; i < sizeof(T) / 2; ++i) {
            const uint8_t b = bytes[i];
            bytes[i] = bytes[sizeof(T) - 1 - i];
            bytes[sizeof(T) - 1 - i] = b;
        }
    }
};

using LeU16 = LittleEndian<uint16_t>;
using LeU32 = LittleEndian<uint32_t>;
static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(LeU32) == 4 && alignof(LeU32) == 1);

}  // namespace Gumo::Replay
