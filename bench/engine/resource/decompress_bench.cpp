// In-place decompression (the body at the tail of the buffer, decoded toward its front)
// against decoding into a second buffer, for deflate and LZ4 chunks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/resource/compress/chunk_decompression.h"
#include "tools/pactool/pack_compressor.h"
#include "tools/pactool/pack_reader.h"

namespace {

pactool::HeapAllocator gHeap;

struct Fixture {
    pactool::Bytes plain;
    pactool::Bytes packed;
    std::vector<rk::fnd::PacChunk> chunks;
};

Fixture Make(pactool::Compression compression, uint64_t size) {
    Fixture f;
    const char* words[] = {"falling ", "blocks ", "chain ", "garbage ", "field "};
    uint32_t state = 1;
    while (f.plain.size() < size) {
        state = state * 1103515245u + 12345u;
        const char* word = words[(state >> 16) % 5];
        f.plain.insert(f.plain.end(), word, word + std::strlen(word));
    }
    f.plain.resize(size);
    std::vector<pactool::ChunkSizes> sizes;
    std::string error;
    pactool::CompressBody(f.plain, compression, 0x10000, &f.packed, &sizes, &error);
    for (const auto& s : sizes) f.chunks.push_back({s.compressed, s.size});
    return f;
}

bool Decode(pactool::Compression compression, const Fixture& f, const uint8_t* source, uint8_t* out) {
    const rk::fnd::DecompressContext context(&gHeap);
    if (compression == pactool::Compression::kLz4) {
        return rk::fnd::DecompressLz4Chunks(&context, source, f.packed.size(), f.chunks.data(),
                                            static_cast<int32_t>(f.chunks.size()), out, f.plain.size());
    }
    return rk::fnd::InflateRaw(&context, source, f.packed.size(), out, f.plain.size());
}

void InPlace(benchmark::State& state, pactool::Compression compression) {
    const Fixture f = Make(compression, static_cast<uint64_t>(state.range(0)));
    pactool::AlignedBuffer buffer(f.plain.size());
    uint8_t* tail = buffer.Data() + f.plain.size() - f.packed.size();
    for (auto _ : state) {
        std::memcpy(tail, f.packed.data(), f.packed.size());
        benchmark::DoNotOptimize(Decode(compression, f, tail, buffer.Data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
}

void SecondBuffer(benchmark::State& state, pactool::Compression compression) {
    const Fixture f = Make(compression, static_cast<uint64_t>(state.range(0)));
    pactool::AlignedBuffer source(f.packed.size());
    for (auto _ : state) {
        // The read buffer and the output are two allocations, as a loader without in-place
        // decoding would make.
        std::memcpy(source.Data(), f.packed.data(), f.packed.size());
        pactool::AlignedBuffer out(f.plain.size());
        benchmark::DoNotOptimize(Decode(compression, f, source.Data(), out.Data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.plain.size()));
}

void BM_Inflate_InPlace(benchmark::State& s) { InPlace(s, pactool::Compression::kDeflate); }
void BM_Inflate_SecondBuffer(benchmark::State& s) { SecondBuffer(s, pactool::Compression::kDeflate); }
void BM_Lz4_InPlace(benchmark::State& s) { InPlace(s, pactool::Compression::kLz4); }
void BM_Lz4_SecondBuffer(benchmark::State& s) { SecondBuffer(s, pactool::Compression::kLz4); }

BENCHMARK(BM_Inflate_InPlace)->Arg(1 << 16)->Arg(1 << 22);
BENCHMARK(BM_Inflate_SecondBuffer)->Arg(1 << 16)->Arg(1 << 22);
BENCHMARK(BM_Lz4_InPlace)->Arg(1 << 16)->Arg(1 << 22);
BENCHMARK(BM_Lz4_SecondBuffer)->Arg(1 << 16)->Arg(1 << 22);

}  // namespace
