#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pactool/byte_sink.h"

namespace pactool {

enum class Compression : uint8_t {
    kNone,
    kDeflate,  // raw deflate (head value 1)
    kLz4,      // LZ4 chunks (head value 2)
    kZlib,     // zlib header (head value 3)
    kGzip,     // gzip header (head value 3)
};

struct ChunkSizes {
    uint32_t compressed;
    uint32_t size;
};

[[nodiscard]] uint8_t HeadCompressionValue(Compression compression);
[[nodiscard]] bool ParseCompression(const std::string& text, Compression* out);

// Compresses a whole body. LZ4 bodies are cut into chunks of `chunkSize` bytes, each block
// compressed with the previous 64 KiB of input as its dictionary; `chunks` receives their
// sizes (one entry for the other methods).
bool CompressBody(const Bytes& input, Compression compression, uint32_t chunkSize, Bytes* out,
                  std::vector<ChunkSizes>* chunks, std::string* error);

}  // namespace pactool
