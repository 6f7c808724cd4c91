#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/text_writer.h"
#include "tests/support/allocation_counter.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace {

using namespace rk::font;

class Sink final : public PlainTextVertexSink {
public:
    void Draw(const DrawCall& call) override { vertices += call.vertexCount; }
    uint64_t vertices = 0;
};

// Drawing a recorded 200-character paragraph every frame once its glyphs are cached.
void BM_DrawRecordedParagraph(benchmark::State& state) {
    pactool::HeapAllocator heap;
    ScalableFontEngineSetupInfo setup;
    setup.allocator = &heap;
    setup.atlasPageCount = 4;
    ScalableFontEngine engine(setup, nullptr);
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto bytes = text_pack_writer::WriteFontSet({"latin", image, {}});
    pactool::AlignedBuffer buffer(bytes.size());
    std::memcpy(buffer.Data(), bytes.data(), bytes.size());
    auto* set = static_cast<rk::fnd::ResScalableFontSet*>(
        rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResScalableFontSet::GetTypeInfo(), "latin", &heap));
    set->AddRef();
    set->OnLoad(buffer.Data(), bytes.size(), nullptr);
    auto* font = new (&heap) ScalableFont(&heap, engine);
    font->AddRef();
    font->Setup(ScalableFontSetupInfo{set, 80});
    std::u16string text;
    while (text.size() < 200) {
        text += u"The quick brown fox jumps over the lazy dog. ";
    }
    text.resize(200);
    GlyphSet glyphs = font->CreateGlyphSet();
    for (const char16_t c : text) {
        glyphs.Insert(16, c);
        font->AddGlyph(16, c);
    }
    font->BuildGlyphs(glyphs);
    TextWriter writer(font);
    writer.PrintUtf16(text);
    Sink sink;
    TextQuadBatch batch(&sink);
    batch.Reserve(4 * 256);
    const uint64_t before = test_support::GlobalNewCount();
    for (auto _ : state) {
        writer.Draw(batch, 0);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(test_support::GlobalNewCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    font->Release();
    set->Release();
}
BENCHMARK(BM_DrawRecordedParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
