#include "engine/resource/container/byte_order.h"

#include "engine/core/container/byte_swap.h"

namespace rk::fnd {

// The core swap routines work on aligned arrays; a file field may sit anywhere, so each word
// is staged through an aligned local.
void ConvertU16(bool swap, const void* source, void* destination) {
    uint16_t word = LoadU16(source);
    if (swap) {
        qel::ut::ByteSwap16Array(&word, &word, 1);
    }
    StoreU16(destination, word);
}

void ConvertU32(bool swap, const void* source, void* destination) {
    uint32_t word = LoadU32(source);
    if (swap) {
        qel::ut::ByteSwap32Array(&word, &word, 1);
    }
    StoreU32(destination, word);
}

void ConvertU64(bool swap, const void* source, void* destination) {
    uint64_t word = LoadU64(source);
    if (swap) {
        qel::ut::ByteSwap64Array(&word, &word, 1);
    }
    StoreU64(destination, word);
}

}  // namespace rk::fnd
