#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/resource/container/container_error.h"
#include "engine/resource/container/pac_format.h"

namespace rk::fnd {

// The head of a version '4' pack file: where the pack archive (the body) lies in the file,
// its stored and uncompressed sizes, the compression, and either a chunk table (at 32) or,
// in an extended head, four sections: split-pack names, chunk table, strings, offset table.
struct PacInfoHeader {
    static constexpr uint8_t kFlagChunks = 0x01;
    static constexpr uint8_t kFlagNames = 0x02;
    static constexpr uint8_t kFlagExtended = 0x80;
    static constexpr uint8_t kStatusProcessed = 0x01;
    static constexpr uint8_t kStatusConverted = 0x02;
    static constexpr uint8_t kStatusNoResolve = 0x04;
    static constexpr uint8_t kStatusResolved = 0x08;
    static constexpr uint8_t kCompressionNone = 0;
    static constexpr uint8_t kCompressionDeflate = 1;
    static constexpr uint8_t kCompressionLz4 = 2;
    static constexpr uint8_t kCompressionZlib = 3;  // zlib or gzip header, detected
    static constexpr uint32_t kHeadSize = 32;
    // A compressed body never makes more than this many times its stored bytes (deflate's
    // largest expansion; LZ4's is smaller).
    static constexpr uint64_t kMaxExpansion = 1032;
    static constexpr uint32_t kProbeSize = 48;
    // The first bytes the synchronous loader reads: the head, a chunk count and one chunk.
    static constexpr uint32_t kShortProbeSize = 44;

    char magic[4];       // "PACx"
    char version;        // '4'
    char versionExtra[2];
    char endian;
    uint32_t field8;     // converted only
    uint32_t field12;    // converted only
    uint32_t bodyOffset;
    uint32_t storedSize;  // 0: to the end of the file
    uint32_t size;        // 0: same as the stored size
    uint8_t flags;
    uint8_t status;
    uint8_t sectionAlignment;
    uint8_t compression;

    [[nodiscard]] bool HasStatus(uint8_t mask) const { return (status & mask) != 0; }
    // Whether `stored` compressed bytes can make `size` bytes: a loader sizes its buffer by the
    // claimed size, so a claim beyond it is refused before anything is allocated for it.
    [[nodiscard]] static constexpr bool CanExpandTo(uint64_t stored, uint64_t size) {
        return size <= stored * kMaxExpansion;
    }
    [[nodiscard]] bool IsExtended() const { return (flags & kFlagExtended) != 0; }

    // Section sizes of an extended head (s0 names, s1 chunks, s2 strings, s3 offsets).
    [[nodiscard]] uint32_t GetSectionSize(uint32_t section) const;
    [[nodiscard]] uint64_t GetSectionOffset(uint32_t section) const;

    // The i32 chunk count followed by the chunks, or null.
    [[nodiscard]] const uint8_t* GetChunkTable() const;
    [[nodiscard]] static int32_t GetChunkCount(const uint8_t* table);
    [[nodiscard]] static uint32_t GetChunkCompressedSize(const uint8_t* table, int32_t i);
    [[nodiscard]] static uint32_t GetChunkSize(const uint8_t* table, int32_t i);
    // Extended: (section start) + the four section sizes; with a chunk table: 36 + 8 x count;
    // otherwise 0.
    [[nodiscard]] uint64_t GetHeadSize() const;
    [[nodiscard]] static constexpr uint32_t GetProbeSize() { return kProbeSize; }

    // Section 0, the u16 count with the name array, or null.
    [[nodiscard]] const uint8_t* GetDependencyNames() const;
    [[nodiscard]] static uint32_t GetDependencyCount(const uint8_t* names);
    [[nodiscard]] static const char* GetDependencyName(const uint8_t* names, int32_t i);
};
static_assert(sizeof(PacInfoHeader) == 32);
static_assert(offsetof(PacInfoHeader, bodyOffset) == 16);
static_assert(offsetof(PacInfoHeader, flags) == 28);
static_assert(offsetof(PacInfoHeader, compression) == 31);

// Checks a head buffer of `size` bytes and converts it in place. A probe (`fullHead` false)
// holds only the first bytes of the file: its fixed fields, the section sizes and the first
// chunk are converted as far as they are inside the buffer, and the head is marked resolved
// without resolving. A full head must hold GetHeadSize bytes: all chunks and names are
// converted, its offset table is applied, and every name must lie inside the head.
// The head's status must be 0, as in a file: callers test the processed bit before they
// load a head again. False for a buffer that is not a version '4' head, carries a status,
// or does not fit its own fields.
[[nodiscard]] bool LoadPacHead(void* data, uint64_t size, bool fullHead, ContainerError* error);

}  // namespace rk::fnd
