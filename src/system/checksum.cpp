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

}  // namespace

uint32_t ChecksumUpdate(uint32_t running, const void* data, uint64_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint64_t i = 0; i < length; ++i) {
        running = kTable[(running ^ bytes[i]) & 0xFFu] ^ (running >> 8);
    }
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
