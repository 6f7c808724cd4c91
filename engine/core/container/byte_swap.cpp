#include "engine/core/container/byte_swap.h"

namespace qel::ut {

void ByteSwap16Array(uint16_t* destination, const uint16_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = __builtin_bswap16(source[i]);
    }
}

void ByteSwap32Array(uint32_t* destination, const uint32_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = __builtin_bswap32(source[i]);
    }
}

void ByteSwap64Array(uint64_t* destination, const uint64_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = __builtin_bswap64(source[i]);
    }
}

}  // namespace qel::ut
