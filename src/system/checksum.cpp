#include "src/system/checksum.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 0x80000000u) != 0 ? (c << 1) ^ 0x04C11DB7u : c << 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x04C11DB7u);
static_assert(kTable[2] == 0x09823B6Eu);
static_assert(kTable[255] == 0xB1F740B4u);

// The update is linear over XOR (the table is), so eight bytes can be taken at once: table k
// holds what a byte's table entry becomes after k more zero bytes.
constexpr uint32_t kBytesPerStride = 8;
using StrideTables = std::array<std::array<uint32_t, 256>, kBytesPerStride>;

constexpr StrideTables MakeStrideTables() {
    StrideTables tables{};
    tables[0] = kTable;
    for (uint32_t k = 1; k < kBytesPerStride; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t before = tables[k - 1][i];
            tables[k][i] = kTable[before & 0xFFu] ^ (before >> 8);
        }
    }
    return tables;
}

constexpr StrideTables kStrideTables = MakeStrideTables();

uint32_t LittleEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t UpdateStride(uint32_t running, const uint8_t* bytes) {
    const StrideTables& t = kStrideTables;
    const uint32_t low = running ^ LittleEndian32(bytes);
    const uint32_t high = LittleEndian32(bytes + 4);
    return t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
           t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
}

}  // namespace

uint32_t ChecksumUpdate(uint32_t running, const void* data, uint64_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint64_t strided = length - length % kBytesPerStride;
    uint64_t i = 0;
    for (; i < strided; i += kBytesPerStride) running = UpdateStride(running, bytes + i);
    for (; i < length; ++i) running = kTable[(running ^ bytes[i]) & 0xFFu] ^ (running >> 8);
    return running;
}

uint32_t Checksum32(const void* data, uint64_t length) {
    if (data == nullptr || length == 0) return 0;
    return ~ChecksumUpdate(0xFFFFFFFFu, data, length);
}

uint64_t Checksum16(const void* data, uint64_t length) { return Checksum32(data, length) & 0xFFFFu; }

uint16_t WriteTrailingCrc16(void* block, uint64_t size) {
    if (block == nullptr || size < 2) return 0;
    auto* bytes = static_cast<uint8_t*>(block);
    const auto value = static_cast<uint16_t>(Checksum16(bytes, size - 2));
    bytes[size - 2] = static_cast<uint8_t>(value & 0xFFu);
    bytes[size - 1] = static_cast<uint8_t>(value >> 8);
    return value;
}
