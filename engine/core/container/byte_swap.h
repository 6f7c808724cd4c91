#pragma once
#include <cstdint>

namespace qel::ut {

// Write each source word with its bytes reversed to the destination; nothing when count
// <= 0. Destination and source may be the same array.
void ByteSwap16Array(uint16_t* destination, const uint16_t* source, int32_t count);
void ByteSwap32Array(uint32_t* destination, const uint32_t* source, int32_t count);
void ByteSwap64Array(uint64_t* destination, const uint64_t* source, int32_t count);

}  // namespace qel::ut
