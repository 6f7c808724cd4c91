#pragma once
#include <cstdint>
#include <cstring>

namespace platform::audio {

// Little-endian reads at a byte offset the caller has already checked against the size.
inline uint16_t ReadU16(const uint8_t* data, uint64_t offset) {
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}
inline uint32_t ReadU32(const uint8_t* data, uint64_t offset) {
    return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
           (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
}
inline float ReadF32(const uint8_t* data, uint64_t offset) {
    const uint32_t bits = ReadU32(data, offset);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace platform::audio
