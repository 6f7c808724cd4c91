#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/gl/gl_api.h"

namespace platform::gpu::gl {

// The head of a cached program's file, stored little-endian; the driver's binary follows.
struct ProgramCacheHeader {
    char magic[4];
    uint32_t version;
    uint64_t sourceHash;
    uint64_t driverHash;
    uint32_t stage;
    uint32_t binaryFormat;
    uint32_t binarySize;
    uint32_t reserved;
    uint64_t binaryChecksum;
};
static_assert(sizeof(ProgramCacheHeader) == 48);
static_assert(offsetof(ProgramCacheHeader, sourceHash) == 8);
static_assert(offsetof(ProgramCacheHeader, driverHash) == 16);
static_assert(offsetof(ProgramCacheHeader, stage) == 24);
static_assert(offsetof(ProgramCacheHeader, binaryFormat) == 28);
static_assert(offsetof(ProgramCacheHeader, binarySize) == 32);
static_assert(offsetof(ProgramCacheHeader, binaryChecksum) == 40);

// A driver's binary of a program as a cache file holds it.
struct CachedProgramBinary {
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
};

// The programs a device compiled, kept as the driver's own binaries in a folder so that the
// next start loads them instead of compiling GLSL again (compiling dominates the start on a
// software driver). A file is named by the hash of its source and of the driver's identity
// (vendor, renderer, versions), so a driver update or a changed program never meets an old
// binary; every file is checked (size, key, checksum) and the driver's refusal of a binary is
// taken too: a damaged or stale file is ignored and written again, never trusted.
class GlProgramCache {
public:
    // An empty folder turns the cache off. The folder is made when the first program is kept.
    void SetFolder(std::string folder);
    // Reads the driver's identity from the current context; the cache stays off when the
    // driver offers no binary format.
    void ReadDriver();
    [[nodiscard]] bool IsOn() const { return !folder_.empty() && binaryFormats_ > 0; }

    // A linked separable program of `stage` made from a cached binary, or 0.
    [[nodiscard]] GLuint Load(uint32_t stage, std::string_view source) const;
    // Keeps the program's binary; false when the driver gives none or the file can't be written.
    bool Store(GLuint program, uint32_t stage, std::string_view source) const;

    [[nodiscard]] std::string PathOf(uint32_t stage, std::string_view source) const;

    // The file's bytes for a binary, and the binary back from them when they check out.
    [[nodiscard]] static std::string Encode(uint64_t sourceHash, uint64_t driverHash, uint32_t stage,
                                            const CachedProgramBinary& binary);
    [[nodiscard]] static bool Decode(std::string_view file, uint64_t sourceHash, uint64_t driverHash, uint32_t stage,
                                     CachedProgramBinary* binary);
    [[nodiscard]] static uint64_t Hash(std::string_view bytes);

private:
    std::string folder_;
    uint64_t driverHash_ = 0;
    int32_t binaryFormats_ = 0;
};

}  // namespace platform::gpu::gl
