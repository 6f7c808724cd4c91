#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/resource/container/container_error.h"

namespace rk::fnd {

// Version 1 header: 32 bytes, the data from offset 32, the offset table after the data.
struct BinaV1Header {
    uint32_t field0;           // converted only
    uint32_t dataSize;         // also the offset table's distance from the data start
    uint32_t offsetTableSize;
    uint32_t field12;          // converted only
    uint32_t field16;          // converted only
    uint8_t reserved20[2];
    char version;              // '1'
    char endian;               // 'L' little-endian, anything else big-endian
    char magic[4];             // "BINA"
    uint8_t status;
    uint8_t reserved29[3];
};
static_assert(sizeof(BinaV1Header) == 32);
static_assert(offsetof(BinaV1Header, version) == 22);
static_assert(offsetof(BinaV1Header, magic) == 24);
static_assert(offsetof(BinaV1Header, status) == 28);

// Version 2 header: 16 bytes, then the blocks back to back.
struct BinaV2Header {
    char magic[4];      // "BINA"
    char version;       // '2'
    char digits[2];     // each at least '0'
    char endian;
    uint32_t field8;    // converted only
    uint16_t blockCount;
    uint8_t status;
    uint8_t reserved15;
};
static_assert(sizeof(BinaV2Header) == 16);
static_assert(offsetof(BinaV2Header, blockCount) == 12);
static_assert(offsetof(BinaV2Header, status) == 14);

struct BinaBlockHeader {
    char signature[4];
    uint32_t blockSize;        // distance to the next block
    uint32_t dataSize;
    uint32_t stringSize;       // the string area after the data
    uint32_t offsetTableSize;  // the table after the string area
    uint16_t extraSize;        // bytes between this header and the data
    uint8_t index;
    uint8_t reserved23;
};
static_assert(sizeof(BinaBlockHeader) == 24);
static_assert(offsetof(BinaBlockHeader, extraSize) == 20);
static_assert(offsetof(BinaBlockHeader, index) == 22);

// A view over a BINA container that resolves it in place when attached: big-endian headers
// are converted, and the offsets named by each offset table become addresses inside the
// buffer. The status byte in the buffer records what has been done, so a second view over
// the same buffer changes nothing.
//
// The view is given the buffer's size and checks every header field, block and offset
// against it before it changes a byte: a damaged file is left as it was, the view stays
// detached (IsValid false) and the reason goes to `error`. A buffer that is not a BINA file
// at all is left untouched without an error.
class BinaFile {
public:
    static constexpr uint8_t kStatusResolved = 0x01;
    static constexpr uint8_t kStatusConverted = 0x02;
    static constexpr uint32_t kV1HeaderSize = 32;
    static constexpr uint32_t kV2HeaderSize = 16;

    enum class Kind : uint8_t {
        kNotBina,  // neither layout
        kValid,
        kDamaged,  // a BINA layout whose fields do not fit the buffer
    };

    BinaFile() = default;
    BinaFile(void* file, uint64_t size, ContainerError* error = nullptr);

    // What the buffer holds, checked without changing it.
    [[nodiscard]] static Kind Inspect(const void* file, uint64_t size, ContainerError* error);

    // A version 1 file, or a version 2 file with at least one block.
    [[nodiscard]] bool IsValid() const;
    // Version 1: the data start whatever the index. Version 2: the data start of the first
    // block whose index byte equals `index`; with -1, of the first block whose index byte
    // equals its position. Null when unresolved or no block matches.
    [[nodiscard]] void* GetDataBlock(int32_t index) const;
    [[nodiscard]] uint32_t GetDataSize(int32_t index) const;

    [[nodiscard]] void* GetFile() const { return file_; }

private:
    [[nodiscard]] uint8_t* FindBlock(int32_t index) const;
    void Resolve();

    uint8_t* file_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace rk::fnd
