#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pactool/byte_sink.h"

namespace pactool {

// One data block. `offsets` are the positions (relative to the data start, multiples of 4)
// of 64-bit words in `data` that hold offsets relative to the data start; they are given in
// little-endian order and written in the file's order. The rest of the data is copied as
// it is.
struct BinaBlock {
    Bytes data;
    std::vector<uint64_t> offsets;
    Bytes strings;  // version 2 only: the string area after the data
    uint8_t index = 0;
    char signature[4] = {'D', 'A', 'T', 'A'};
};

struct BinaOptions {
    int version = 2;  // 1 or 2
    bool bigEndian = false;
    char digits[2] = {'1', '0'};  // version 2's two version digits
};

// Encodes sorted positions (relative to the base) as an offset table padded to 4 bytes.
// False when positions are not increasing multiples of 4.
bool EncodeOffsetTable(const std::vector<uint64_t>& positions, Bytes* out, std::string* error);

// Version 1 takes exactly one block (its strings are not written). False with a reason
// when the input cannot be written.
bool WriteBina(const std::vector<BinaBlock>& blocks, const BinaOptions& options, Bytes* out,
               std::string* error);

}  // namespace pactool
