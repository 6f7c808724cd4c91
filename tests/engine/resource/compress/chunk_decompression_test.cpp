#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/resource/compress/chunk_decompression.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tools/pactool/pack_compressor.h"

namespace {

using pactool::Bytes;
using pactool::Compression;

// Text-like data: compressible, with repeats further back than 64 KiB.
Bytes Sample(uint64_t size) {
    std::mt19937 random(7);
    Bytes out(size);
    const char* words[] = {"falling ", "blocks ", "chain ", "garbage ", "field ", "rotate "};
    for (uint64_t i = 0; i < size;) {
        const char* word = words[random() % 6];
        for (const char* c = word; *c != '\0' && i < size; ++c) out[i++] = static_cast<uint8_t>(*c);
    }
    return out;
}

Bytes Compress(const Bytes& input, Compression compression, uint32_t chunkSize,
               std::vector<rk::fnd::PacChunk>* chunks = nullptr) {
    Bytes out;
    std::vector<pactool::ChunkSizes> sizes;
    std::string error;
    EXPECT_TRUE(pactool::CompressBody(input, compression, chunkSize, &out, &sizes, &error)) << error;
    if (chunks != nullptr) {
        chunks->clear();
        for (const auto& s : sizes) chunks->push_back({s.compressed, s.size});
    }
    return out;
}

// Places the compressed bytes so that they end exactly at the end of a buffer of the
// uncompressed size, then decompresses in place toward the front.
bool InPlace(const Bytes& packed, uint64_t size, Compression compression,
             const std::vector<rk::fnd::PacChunk>& chunks, Bytes* result) {
    pactool::AlignedBuffer buffer(size);
    uint8_t* source = buffer.Data() + size - packed.size();
    std::memcpy(source, packed.data(), packed.size());
    uint64_t produced = 0;
    bool ok = false;
    switch (compression) {
        case Compression::kDeflate: ok = rk::fnd::InflateRaw(nullptr, source, packed.size(), buffer.Data(), size, &produced); break;
        case Compression::kLz4:
            ok = rk::fnd::DecompressLz4Chunks(nullptr, source, packed.size(), chunks.data(),
                                              static_cast<int32_t>(chunks.size()), buffer.Data(), size, &produced);
            break;
        default: ok = rk::fnd::InflateAuto(nullptr, source, packed.size(), buffer.Data(), size, &produced); break;
    }
    result->assign(buffer.Data(), buffer.Data() + size);
    return ok && produced == size;
}

class ChunkDecompressionTest : public test::EngineMemoryTest {};

TEST_F(ChunkDecompressionTest, InPlaceDecodingEndingAtTheBufferEndRestoresTheInput) {
    const uint64_t before = heap_.LiveBlocks();
    const Bytes input = Sample(300000);
    for (const Compression c : {Compression::kDeflate, Compression::kZlib, Compression::kGzip, Compression::kLz4}) {
        std::vector<rk::fnd::PacChunk> chunks;
        const Bytes packed = Compress(input, c, 0x10000, &chunks);
        Bytes result;
        EXPECT_TRUE(InPlace(packed, input.size(), c, chunks, &result)) << static_cast<int>(c);
        EXPECT_EQ(result, input) << static_cast<int>(c);
    }
    EXPECT_EQ(heap_.LiveBlocks(), before);
}

TEST_F(ChunkDecompressionTest, SeparateBuffersAndHeaderDetection) {
    const Bytes input = Sample(5000);
    for (const Compression c : {Compression::kZlib, Compression::kGzip}) {
        const Bytes packed = Compress(input, c, 0);
        Bytes out(input.size());
        uint64_t produced = 0;
        EXPECT_TRUE(rk::fnd::InflateAuto(nullptr, packed.data(), packed.size(), out.data(), out.size(), &produced));
        EXPECT_EQ(out, input);
        EXPECT_FALSE(rk::fnd::InflateRaw(nullptr, packed.data(), packed.size(), out.data(), out.size()));
    }
    const Bytes raw = Compress(input, Compression::kDeflate, 0);
    Bytes small(input.size() - 1);
    EXPECT_FALSE(rk::fnd::InflateRaw(nullptr, raw.data(), raw.size(), small.data(), small.size()));
    EXPECT_FALSE(rk::fnd::InflateRaw(nullptr, raw.data(), raw.size() / 2, small.data(), small.size()));
}

TEST_F(ChunkDecompressionTest, Lz4ChunkLargerThanTheHistoryAndNoChunkTable) {
    const Bytes input = Sample(200000);
    std::vector<rk::fnd::PacChunk> chunks;
    const Bytes packed = Compress(input, Compression::kLz4, 150000, &chunks);  // 150000 + 50000
    ASSERT_EQ(chunks.size(), 2u);
    Bytes result;
    EXPECT_TRUE(InPlace(packed, input.size(), Compression::kLz4, chunks, &result));
    EXPECT_EQ(result, input);

    const Bytes single = Compress(input, Compression::kLz4, 1 << 24);
    Bytes out(input.size() + 100);
    uint64_t produced = 0;
    EXPECT_TRUE(rk::fnd::DecompressLz4Chunks(nullptr, single.data(), single.size(), nullptr, 0, out.data(),
                                             out.size(), &produced));
    EXPECT_EQ(produced, input.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<int64_t>(input.size())), input);
}

TEST_F(ChunkDecompressionTest, Lz4ChunksThatLieAboutTheirSizesFail) {
    const uint64_t before = heap_.LiveBlocks();
    const Bytes input = Sample(100000);
    std::vector<rk::fnd::PacChunk> chunks;
    const Bytes packed = Compress(input, Compression::kLz4, 0x8000, &chunks);
    struct Case { const char* what; int32_t chunk; int32_t compressedDelta; int32_t sizeDelta; uint64_t destination; };
    const Case cases[] = {
        {"claims more than the destination", 0, 0, 0, input.size() - 1},
        {"decodes to fewer bytes than it claims", 1, 0, 16, 0},
        {"compressed size past the source", 3, 1 << 20, 0, 0},
        {"cut short", 2, -4, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<rk::fnd::PacChunk> lying = chunks;
        lying[c.chunk].compressedSize += c.compressedDelta;
        lying[c.chunk].size += c.sizeDelta;
        const uint64_t destination = c.destination != 0 ? c.destination : input.size() + 64;
        Bytes out(destination);
        EXPECT_FALSE(rk::fnd::DecompressLz4Chunks(nullptr, packed.data(), packed.size(), lying.data(),
                                                  static_cast<int32_t>(lying.size()), out.data(), out.size()))
            << c.what;
    }
    EXPECT_EQ(heap_.LiveBlocks(), before);
}

}  // namespace
