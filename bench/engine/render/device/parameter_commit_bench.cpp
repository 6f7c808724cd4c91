// The engine's per-draw parameter work apart from any device: recording a draw's named
// parameters in the context's stream, writing them into a stage's staging areas (only
// changed bytes mark an upload), and filling a constant buffer from a fill template with
// copies and one expression.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/device/constant_buffer_fill.h"
#include "engine/render/device/parameter_stream_gpu.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;

NameSymbol gFlag("bench_flag");
NameSymbol gColor("bench_color");
NameSymbol gMatrix("bench_matrix");
NameSymbol gTexture("bench_texture");

void BM_RecordAndStageDrawParameters(benchmark::State& state) {
    auto* stream = new ParameterStreamGpu();
    stream->AddRef();
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float color[4] = {1, 1, 1, 1};
    uint32_t frame = 0;
    for (auto _ : state) {
        color[0] = static_cast<float>(frame++ & 7);  // one value changes from draw to draw
        (void)stream->AddFlag(gFlag.GetEntry(), true);
        (void)stream->AddVectors(kStreamVectors, gMatrix.GetEntry(), matrix, 4);
        (void)stream->AddVectors(kStreamVectors, gColor.GetEntry(), color, 1);
        (void)stream->AddTexture(gTexture.GetEntry(), nullptr);
        StreamCursor cursor;
        StreamRecordView view;
        uint32_t offset = 0;
        while (stream->Next(cursor, &view)) {
            if (view.kind == kStreamVectors) {
                (void)stream->stages[0].WriteStaging(0, offset, view.vectors, 16 * view.count);
                offset += 16 * view.count;
            }
        }
        stream->stages[0].uploadMask = 0;
        stream->Reset();
    }
    state.SetItemsProcessed(state.iterations());
    stream->Release();
}
BENCHMARK(BM_RecordAndStageDrawParameters);

void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void BM_FillConstantBuffer(benchmark::State& state) {
    NameSymbolEntry* names[2] = {gColor.GetEntry(), gMatrix.GetEntry()};
    NameSymbolEntry* const* lists[kParameterKindCount] = {nullptr, nullptr, names};
    Float4ArraySlot defaults[2] = {{nullptr, 1, 0}, {nullptr, 4, 0}};
    const void* defaultLists[kParameterKindCount] = {nullptr, nullptr, defaults};
    uint32_t counts[kParameterKindCount] = {0, 0, 2, 0, 0, 0, 0};
    ParameterValueSetObject* set = ParameterValueSet::Create({lists, defaultLists, counts}, 0);
    set->AddRef();
    const ParameterValueSet* sets[1] = {&set->Set()};

    // Range 1: the matrix and the colour; range 4: colour * colour + colour.
    std::vector<uint8_t> data;
    const uint16_t copies[2][3] = {{0, 1, 0}, {0, 0, 64}};
    for (const auto& copy : copies) {
        for (uint16_t word : copy) PutU16(data, word);
    }
    const auto rangeEnd = static_cast<uint16_t>(data.size());
    const uint8_t tokens[] = {kTokenOperand, kTokenMultiply, kTokenOperand, kTokenAdd, kTokenOperand, kTokenEnd};
    data.push_back(static_cast<uint8_t>(2 + sizeof(tokens)));
    data.push_back(3);
    data.insert(data.end(), tokens, tokens + sizeof(tokens));
    for (int i = 0; i < 3; ++i) {
        PutU16(data, 0);
        PutU16(data, 0);
    }
    PutU16(data, 80);
    std::vector<uint8_t> fill;
    for (uint16_t word : {uint16_t{0}, uint16_t{6}, uint16_t{1}, uint16_t{0}, rangeEnd, rangeEnd, rangeEnd,
                          static_cast<uint16_t>(data.size()), static_cast<uint16_t>(data.size()),
                          static_cast<uint16_t>(data.size())}) {
        PutU16(fill, word);
    }
    fill.insert(fill.end(), data.begin(), data.end());
    alignas(16) uint8_t image[96];
    for (auto _ : state) {
        std::memset(image, 0, sizeof(image));
        (void)FillConstantBuffer(fill.data(), fill.size(), image, sizeof(image), {sets, 1});
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations());
    set->Release();
}
BENCHMARK(BM_FillConstantBuffer);

}  // namespace
