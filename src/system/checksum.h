#pragma once
#include <cstdint>

// The checksum of the save file, the replay store, legacy archive handles and named resource
// tables. It is not the common CRC-32: it takes the table of polynomial 0x04C11DB7 built
// most-significant-bit first but applies it with the reflected byte update
// c = table[(c ^ b) & 0xFF] ^ (c >> 8). Stored saves carry exactly these values.

// NOT of the running value after 0xFFFFFFFF updated over the bytes; 0 for a null pointer or
// an empty range. Safe to call from any thread: every call keeps its own running value.
[[nodiscard]] uint32_t Checksum32(const void* data, uint64_t length);
// The low 16 bits of Checksum32; 0 for a null pointer or an empty range.
[[nodiscard]] uint64_t Checksum16(const void* data, uint64_t length);
// Stores Checksum16 of the first size - 2 bytes little-endian in the last two bytes and
// returns it. Blocks of fewer than 2 bytes are left alone (answer 0).
uint16_t WriteTrailingCrc16(void* block, uint64_t size);

// One step of the running value.
[[nodiscard]] uint32_t ChecksumUpdate(uint32_t running, const void* data, uint64_t length);

namespace DataBin {
// The save front end's entry point to Checksum16.
[[nodiscard]] inline uint64_t Checksum16(const void* data, uint64_t length) {
    return ::Checksum16(data, length);
}
}  // namespace DataBin
