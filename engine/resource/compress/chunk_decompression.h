#pragma once
#include <cstdint>

#include "engine/resource/container/pac_format.h"
#include "engine/resource/compress/decompress_context.h"

// Decompression of pack bodies. A body is read into the tail of a buffer large enough for
// the decompressed data and decompressed toward the front of the same buffer, so a pack
// needs one allocation; source and destination may therefore overlap, with the source
// inside the destination.
//
// `destinationSize` is the room the caller allows. `produced`, when given, receives the
// number of bytes written, which callers compare with the size they expect.
namespace rk::fnd {

// Raw deflate (no header).
[[nodiscard]] bool InflateRaw(const DecompressContext* context, const void* source,
                              uint64_t sourceSize, void* destination, uint64_t destinationSize,
                              uint64_t* produced = nullptr);
// Deflate behind a zlib or gzip header, whichever the stream has.
[[nodiscard]] bool InflateAuto(const DecompressContext* context, const void* source,
                               uint64_t sourceSize, void* destination, uint64_t destinationSize,
                               uint64_t* produced = nullptr);
// LZ4 blocks, one per chunk, each decoded with the 64 KiB of output before it as its
// dictionary. No chunk table and a count of 0 make the whole source one chunk that may fill
// the destination. Every chunk must decode to exactly its uncompressed size, and the chunks
// must fit the destination and be present in the source.
[[nodiscard]] bool DecompressLz4Chunks(const DecompressContext* context, const void* source,
                                       uint64_t sourceSize, const PacChunk* chunks,
                                       int32_t chunkCount, void* destination,
                                       uint64_t destinationSize, uint64_t* produced = nullptr);

}  // namespace rk::fnd
