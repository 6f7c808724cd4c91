#pragma once
#include <cstdint>
#include <cstring>

// Byte-order helpers of the in-place containers. Every field of a loaded file is read and
// written through these: a file's records may start at any address, so nothing here assumes
// alignment.
namespace rk::fnd {

// The first four bytes of a container, read as a native word, compared against the
// byte-swapped value of these constants, so that the bytes in the file spell the magic.
inline constexpr uint32_t kBinaMagicValue = 0x42494E41u;  // "BINA"
inline constexpr uint32_t kPacMagicValue = 0x50414378u;   // "PACx"

[[nodiscard]] constexpr uint32_t SwapU32Value(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
           (value << 24);
}
[[nodiscard]] constexpr uint16_t SwapU16Value(uint16_t value) {
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}
[[nodiscard]] constexpr uint64_t SwapU64Value(uint64_t value) {
    return (static_cast<uint64_t>(SwapU32Value(static_cast<uint32_t>(value))) << 32) |
           SwapU32Value(static_cast<uint32_t>(value >> 32));
}

[[nodiscard]] inline uint16_t LoadU16(const void* address) {
    uint16_t value;
    std::memcpy(&value, address, sizeof(value));
    return value;
}
[[nodiscard]] inline uint32_t LoadU32(const void* address) {
    uint32_t value;
    std::memcpy(&value, address, sizeof(value));
    return value;
}
[[nodiscard]] inline uint64_t LoadU64(const void* address) {
    uint64_t value;
    std::memcpy(&value, address, sizeof(value));
    return value;
}
inline void StoreU16(void* address, uint16_t value) { std::memcpy(address, &value, sizeof(value)); }
inline void StoreU32(void* address, uint32_t value) { std::memcpy(address, &value, sizeof(value)); }
inline void StoreU64(void* address, uint64_t value) { std::memcpy(address, &value, sizeof(value)); }

// A field as the file stores it, brought into native order when `swap` is set.
[[nodiscard]] inline uint16_t ReadU16(const void* address, bool swap) {
    const uint16_t value = LoadU16(address);
    return swap ? SwapU16Value(value) : value;
}
[[nodiscard]] inline uint32_t ReadU32(const void* address, bool swap) {
    const uint32_t value = LoadU32(address);
    return swap ? SwapU32Value(value) : value;
}
[[nodiscard]] inline uint64_t ReadU64(const void* address, bool swap) {
    const uint64_t value = LoadU64(address);
    return swap ? SwapU64Value(value) : value;
}

// When swap, store the byte-swapped word at source into destination; otherwise copy it.
// Source and destination may be the same address.
void ConvertU16(bool swap, const void* source, void* destination);
void ConvertU32(bool swap, const void* source, void* destination);
void ConvertU64(bool swap, const void* source, void* destination);

// Whether the first four bytes at `address` spell the magic whose value is given.
[[nodiscard]] inline bool HasMagic(const void* address, uint32_t magicValue) {
    return LoadU32(address) == SwapU32Value(magicValue);
}

}  // namespace rk::fnd
