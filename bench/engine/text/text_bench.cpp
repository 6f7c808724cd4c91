#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/sized_font.h"
#include "engine/text/tagged_text.h"
#include "engine/text/text_layout_object.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace {

using namespace rk::font;

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One scalable font over a Japanese face in an engine of its own.
class Fixture {
public:
    explicit Fixture(uint64_t pages) {
        ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = pages;
        engine_ = std::make_unique<ScalableFontEngine>(setup, nullptr);
        const auto bytes = text_pack_writer::WriteFontSet({"jp", ReadFile("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"), {}});
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<rk::fnd::ResScalableFontSet*>(
            rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResScalableFontSet::GetTypeInfo(), "jp", &heap_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(ScalableFontSetupInfo{set_, 80});
    }
    ~Fixture() {
        font_->Release();
        set_->Release();
    }
    ScalableFont* font() { return font_; }
    ScalableFontEngine& engine() { return *engine_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    rk::fnd::ResScalableFontSet* set_ = nullptr;
    ScalableFont* font_ = nullptr;
};

// Rasterising and packing: every iteration loads 256 kanji that are not cached yet.
void BM_RasterizeAndPackGlyphs(benchmark::State& state) {
    Fixture fixture(64);
    SizedFont* size = fixture.font()->GetOrAddSize(24);
    uint16_t next = 0x4E00;
    for (auto _ : state) {
        for (int i = 0; i < 256; ++i) {
            GlyphCacheEntry* entry = nullptr;
            benchmark::DoNotOptimize(size->RasterizeGlyph(next++, &entry));
        }
        if (next > 0x9F00) {
            state.SkipWithError("ran out of uncached kanji");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_RasterizeAndPackGlyphs)->Unit(benchmark::kMillisecond)->Iterations(20);

std::u16string Paragraph() {
    std::u16string text;
    const std::u16string sentence = u"\u4eca\u65e5\u306f\u3044\u3044\u5929\u6c17\u3067\u3059\u306d\u3002";
    while (text.size() < 180) {
        text += sentence;
        text += MakeTag(TagType::kColor, false, 2);
        text += {0xFF00, 0x00FF};
        text += u"\u8d64\u3044";
        text += MakeTag(TagType::kColor, true);
    }
    return text.substr(0, 200);
}

// A 200-unit tagged paragraph laid out with automatic line breaks once its glyphs are known.
void BM_LayoutTaggedParagraph(benchmark::State& state) {
    Fixture fixture(4);
    TextLayoutObject layout(fixture.font());
    layout.SetLayoutRect(480.0f, 400.0f);
    layout.SetAutoLineBreak(true);
    layout.SetBaseFontSize(24.0f);
    const std::u16string text = Paragraph();
    layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));  // loads the metrics
    for (auto _ : state) {
        layout.SetText(text.c_str(), static_cast<uint32_t>(text.size()));
        benchmark::DoNotOptimize(layout.GetBlock().GetStoredBounds());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayoutTaggedParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
