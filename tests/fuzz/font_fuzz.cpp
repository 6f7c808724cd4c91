// Fuzz target of the font files: the input is read as a scalable font set (with the font
// image inside it handed to FreeType, its kerning asked and glyphs built), as a kerning
// table and as a bitmap font (its queries and the text system's font over it).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/bitmap_font.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "engine/resource/resource/res_optical_kerning.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_set.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "tests/engine/text/memory_glyph_texture_device.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr uint16_t kCodes[] = {u'A', u'V', u'a', u' ', 0x3042, 0x25A0, 0xFFFF};
constexpr uint16_t kPixelSize = 16;

// A resource over the input as the pack hands it over: a BINA file's data block, else the bytes.
rk::fnd::ManagedResource* LoadAs(const rk::fnd::ResourceTypeInfo* type, uint8_t* bytes, uint64_t size,
                                  qel::fnd::IAllocator* heap) {
    void* data = bytes;
    const rk::fnd::BinaFile bina(bytes, size);
    if (bina.IsValid() && bina.GetDataBlock(-1) != nullptr) {
        data = bina.GetDataBlock(-1);
        size = bina.GetDataSize(-1);
    }
    rk::fnd::ManagedResource* resource = rk::fnd::ManagedResource::CreateSimple(type, "fuzz", heap);
    resource->AddRef();
    resource->SetData(data);
    resource->SetSize(size);
    resource->OnLoad(data, size, nullptr);
    return resource;
}

rk::font::ScalableFontEngine& Engine(qel::fnd::IAllocator* heap) {
    static rk::font::MemoryGlyphTextureDevice device;
    static rk::font::ScalableFontEngine* engine = [heap] {
        rk::font::ScalableFontEngineSetupInfo setup;
        setup.allocator = heap;
        setup.atlasPageCount = 1;
        setup.atlasPageWidth = 128;
        setup.atlasPageHeight = 128;
        auto* created = new rk::font::ScalableFontEngine(setup, &device);
        created->Initialize();
        return created;
    }();
    return *engine;
}

void ScalableSet(const uint8_t* data, size_t size, qel::fnd::IAllocator* heap) {
    auto buffer = fuzz::Copy(data, size);
    auto* set = static_cast<rk::fnd::ResScalableFontSet*>(
        rk::fnd::ManagedResource::CreateSimple(rk::fnd::ResScalableFontSet::GetTypeInfo(), "fuzz", heap));
    set->AddRef();
    set->OnLoad(buffer->Data(), size, nullptr);
    auto* font = new (heap) rk::font::ScalableFont(heap, Engine(heap));
    font->AddRef();
    font->Setup(rk::font::ScalableFontSetupInfo{set, 4});
    rk::font::GlyphSet glyphs = font->CreateGlyphSet();
    for (const uint16_t code : kCodes) glyphs.Insert(kPixelSize, code);
    font->BuildGlyphs(glyphs);
    float metrics[rk::font::kGlyphMetricCount] = {};
    rk::font::KerningRecord kerning;
    for (const uint16_t first : kCodes) {
        (void)font->GetGlyphMetrics(0, first, metrics);
        for (const uint16_t second : kCodes) (void)font->GetPairKerning(0, first, second, 0, &kerning);
    }
    font->Release();
    set->OnUnload(buffer->Data(), size);
    set->Release();
}

void Kerning(const uint8_t* data, size_t size, qel::fnd::IAllocator* heap) {
    auto buffer = fuzz::Copy(data, size);
    rk::fnd::ManagedResource* resource = LoadAs(rk::fnd::ResOpticalKerning::GetTypeInfo(), buffer->Data(), size, heap);
    auto* kerning = static_cast<rk::fnd::ResOpticalKerning*>(resource);
    if (const char* name = kerning->GetSetName()) (void)__builtin_strlen(name);
    for (const uint16_t first : kCodes) {
        for (const uint16_t second : kCodes) {
            (void)rk::fnd::ResOpticalKerning::FindPair(kerning->GetLoadedData(), kerning->GetSize(), first, second);
        }
    }
    resource->Release();
}

void Bitmap(const uint8_t* data, size_t size, qel::fnd::IAllocator* heap) {
    auto buffer = fuzz::Copy(data, size);
    auto* resource = static_cast<rk::fnd::ResBitmapFont*>(
        LoadAs(rk::fnd::ResBitmapFont::GetTypeInfo(), buffer->Data(), size, heap));
    for (int32_t f = -1; f <= static_cast<int32_t>(resource->GetFontCount()); ++f) {
        const rk::fnd::BitmapFontRecord* record = resource->GetFont(f);
        float x = 0;
        float y = 0;
        for (const uint16_t code : kCodes) {
            (void)resource->FindGlyph(record, code);
            (void)resource->GetKerning(record, code, u'V', &x, &y);
        }
        for (uint32_t t = 0; record != nullptr && t < record->textureCount && t < 8; ++t) {
            if (const char* name = resource->GetTextureName(record, t)) (void)__builtin_strlen(name);
        }
    }
    auto* font = new (heap) rk::font::BitmapFont(heap);
    font->AddRef();
    (void)font->SetResource(resource);
    float metrics[rk::font::kGlyphMetricCount] = {};
    for (const uint16_t code : kCodes) {
        (void)font->HasGlyph(code);
        (void)font->GetGlyphMetrics(-1, code, metrics);
        (void)font->FindGlyphRecord(0, code);
    }
    font->Release();
    resource->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qel::fnd::IAllocator* heap = fuzz::Heap();
    ScalableSet(data, size, heap);
    Kerning(data, size, heap);
    Bitmap(data, size, heap);
    return 0;
}
