#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/resource/compress/chunk_decompression.h"
#include "tests/fuzz/fuzz_support.h"

// Input: mode byte (bit 0-1 method: deflate, zlib/gzip, LZ4 with chunks, LZ4 without; bit 2:
// in place), u32 destination size, u8 chunk count, then that many chunk records, then the
// compressed bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Heap();
    if (size < 6) return 0;
    const uint8_t mode = data[0];
    uint32_t destination = 0;
    std::memcpy(&destination, data + 1, 4);
    destination %= (1u << 13);
    const uint32_t count = data[5];
    size_t at = 6;
    std::vector<rk::fnd::PacChunk> chunks;
    for (uint32_t i = 0; i < count && at + 8 <= size; ++i, at += 8) {
        rk::fnd::PacChunk chunk;
        std::memcpy(&chunk, data + at, 8);
        chunks.push_back(chunk);
    }
    const uint8_t* source = data + at;
    const size_t sourceSize = size - at;
    const bool inPlace = (mode & 4) != 0;
    const size_t capacity = std::max<size_t>(destination, sourceSize);
    pactool::AlignedBuffer buffer(capacity + 1);
    uint8_t* src = buffer.Data() + capacity - sourceSize;
    std::vector<uint8_t> separate;
    if (inPlace) {
        std::memcpy(src, source, sourceSize);
    } else {
        separate.assign(source, source + sourceSize);
        src = separate.data();
    }
    const uint64_t room = inPlace ? capacity : destination;
    uint64_t produced = 0;
    bool ok = false;
    switch (mode & 3) {
        case 0: ok = rk::fnd::InflateRaw(nullptr, src, sourceSize, buffer.Data(), room, &produced); break;
        case 1: ok = rk::fnd::InflateAuto(nullptr, src, sourceSize, buffer.Data(), room, &produced); break;
        case 2:
            ok = rk::fnd::DecompressLz4Chunks(nullptr, src, sourceSize, chunks.data(),
                                              static_cast<int32_t>(chunks.size()), buffer.Data(), room, &produced);
            break;
        default:
            ok = rk::fnd::DecompressLz4Chunks(nullptr, src, sourceSize, nullptr, 0, buffer.Data(), room, &produced);
            break;
    }
    if (ok && produced > room) __builtin_trap();
    return 0;
}
