#include "tools/pactool/pack_compressor.h"

#include <lz4.h>
#include <zlib.h>

#include <cstring>

namespace pactool {
namespace {

bool Deflate(const Bytes& input, int windowBits, Bytes* out, std::string* error) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        *error = "deflate could not start";
        return false;
    }
    out->resize(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(out->size());
    const int result = deflate(&stream, Z_FINISH);
    out->resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        *error = "deflate failed";
        return false;
    }
    return true;
}

bool Lz4Chunks(const Bytes& input, uint32_t chunkSize, Bytes* out, std::vector<ChunkSizes>* chunks,
               std::string* error) {
    if (chunkSize == 0 || chunkSize > 0x7E000000u) {
        *error = "chunk size out of range";
        return false;
    }
    LZ4_stream_t* stream = LZ4_createStream();
    if (stream == nullptr) {
        *error = "LZ4 could not start";
        return false;
    }
    out->clear();
    chunks->clear();
    for (uint64_t at = 0; at < input.size(); at += chunkSize) {
        const int size = static_cast<int>(std::min<uint64_t>(chunkSize, input.size() - at));
        const uint64_t before = out->size();
        out->resize(before + static_cast<uint64_t>(LZ4_compressBound(size)));
        // The input stays in place, so each block may refer to the 64 KiB before it.
        const int written = LZ4_compress_fast_continue(
            stream, reinterpret_cast<const char*>(input.data() + at),
            reinterpret_cast<char*>(out->data() + before), size, LZ4_compressBound(size), 1);
        if (written <= 0) {
            LZ4_freeStream(stream);
            *error = "LZ4 compression failed";
            return false;
        }
        out->resize(before + static_cast<uint64_t>(written));
        chunks->push_back({static_cast<uint32_t>(written), static_cast<uint32_t>(size)});
    }
    LZ4_freeStream(stream);
    return true;
}

}  // namespace

uint8_t HeadCompressionValue(Compression compression) {
    switch (compression) {
        case Compression::kDeflate: return 1;
        case Compression::kLz4: return 2;
        case Compression::kZlib:
        case Compression::kGzip: return 3;
        default: return 0;
    }
}

bool ParseCompression(const std::string& text, Compression* out) {
    struct Name { const char* text; Compression value; };
    static const Name kNames[] = {{"none", Compression::kNone}, {"deflate", Compression::kDeflate},
                                  {"lz4", Compression::kLz4},   {"zlib", Compression::kZlib},
                                  {"gzip", Compression::kGzip}};
    for (const Name& name : kNames) {
        if (text == name.text) {
            *out = name.value;
            return true;
        }
    }
    return false;
}

bool CompressBody(const Bytes& input, Compression compression, uint32_t chunkSize, Bytes* out,
                  std::vector<ChunkSizes>* chunks, std::string* error) {
    chunks->clear();
    bool ok = true;
    switch (compression) {
        case Compression::kNone: *out = input; break;
        case Compression::kDeflate: ok = Deflate(input, -15, out, error); break;
        case Compression::kZlib: ok = Deflate(input, 15, out, error); break;
        case Compression::kGzip: ok = Deflate(input, 31, out, error); break;
        case Compression::kLz4: return Lz4Chunks(input, chunkSize, out, chunks, error);
    }
    if (ok) {
        chunks->push_back({static_cast<uint32_t>(out->size()), static_cast<uint32_t>(input.size())});
    }
    return ok;
}

}  // namespace pactool
