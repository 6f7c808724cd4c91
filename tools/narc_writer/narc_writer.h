#pragma once
#include <cstdint>
#include <vector>

namespace narc_writer {

// Builds a NARC archive of the members in order, with an empty name table. Big-endian
// archives carry every number byte-swapped and the byte-order mark as FE FF; the section
// tags are written as their letters either way.
std::vector<uint8_t> Write(const std::vector<std::vector<uint8_t>>& members, bool bigEndian = false);

// A member that announces packed data of the given unpacked size.
std::vector<uint8_t> PackedMember(uint32_t unpackedSize, const std::vector<uint8_t>& stored);
// The data packed as the file layer unpacks it: the "COMP" header and a zlib stream. At most
// 2^24 - 1 bytes (the size word's limit); empty when it does not compress.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& plain);

}  // namespace narc_writer
