#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

// Overwrites four bytes of a built file in little-endian order, to damage or retune a field.
inline void PutLittleEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutLittleEndian16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    for (size_t i = 0; i < 2; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace test_support
