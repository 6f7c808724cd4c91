#include "engine/text/scalable_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/sized_font.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"
#include "tests/engine/text/memory_glyph_texture_device.h"

namespace rk::font {
namespace {

// A font set loaded from the writer's bytes, as the resource system hands it over.
class LoadedFontSet {
public:
    explicit LoadedFontSet(const text_pack_writer::FontSetModel& model) {
        const std::vector<uint8_t> bytes = text_pack_writer::WriteFontSet(model);
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), model.name.c_str(), &heap_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~LoadedFontSet() { set_->Release(); }
    fnd::ResScalableFontSet* get() const { return set_; }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
};

class ScalableFontTest : public testing::Test {
protected:
    ScalableFontTest() {
        ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 2;
        setup.atlasPageWidth = 256;
        setup.atlasPageHeight = 256;
        engine_ = std::make_unique<ScalableFontEngine>(setup, &device_);
        engine_->Initialize();
    }

    struct Releaser {
        void operator()(ScalableFont* font) const { font->Release(); }
    };
    using FontPtr = std::unique_ptr<ScalableFont, Releaser>;

    FontPtr NewFont() {
        FontPtr font(new (&heap_) ScalableFont(&heap_, *engine_));
        font->AddRef();
        return font;
    }
    FontPtr MakeFont(fnd::ResScalableFontSet* set) {
        FontPtr font = NewFont();
        font->Setup(ScalableFontSetupInfo{set, 80});
        return font;
    }

    test::CountingAllocator heap_;
    MemoryGlyphTextureDevice device_;
    std::unique_ptr<ScalableFontEngine> engine_;
};

TEST_F(ScalableFontTest, BuildsGlyphsThatDrawingCanFind) {
    LoadedFontSet set({"latin", test::ReadFile(test::kLatinFontPath), {}});
    auto font = MakeFont(set.get());
    EXPECT_TRUE(font->IsReady());
    EXPECT_STREQ(font->GetName(), "latin");
    EXPECT_TRUE(font->IsKindOf(ScalableFont::GetStaticClassInfo()));
    EXPECT_EQ(font->GetDefaultCharacter(), 0x25A0);  // DejaVu has the black square
    EXPECT_EQ(font->GetPixelSize(-1), 16);
    GlyphSet glyphs = font->CreateGlyphSet();
    for (const char16_t c : std::u16string(u"Hi\u00a0there\n")) {
        glyphs.Insert(16, c);
    }
    EXPECT_EQ(glyphs.GetCodes().at(16).count(u' '), 1u);  // U+00A0 is looked up as a space
    EXPECT_EQ(glyphs.GetCodes().at(16).count(u'\n'), 0u);
    for (const uint16_t code : glyphs.GetCodes().at(16)) {
        font->AddGlyph(16, code);
    }
    font->BuildGlyphs(glyphs);
    GlyphReference glyph;
    int32_t used = -1;
    ASSERT_TRUE(font->FindGlyph(0, u'H', 0, &glyph, &used));
    EXPECT_EQ(used, 0);
    ASSERT_NE(glyph.texture, nullptr);
    EXPECT_NE(static_cast<GlyphTextureRef*>(glyph.texture)->GetTexture(), nullptr);
    float metrics[kGlyphMetricCount] = {};
    ASSERT_TRUE(font->GetGlyphMetrics(0, u'H', metrics));
    EXPECT_GT(metrics[4], 5.0f);  // advance
    EXPECT_FALSE(font->FindGlyph(0, u'\n', 0, &glyph, &used));
    EXPECT_FALSE(font->FindGlyph(0, u'Q', 0, &glyph, &used));  // never built
    EXPECT_TRUE(font->GetGlyph(0, u'Q', 0, &glyph, &used));    // falls back to the default character
    for (const uint16_t code : glyphs.GetCodes().at(16)) {
        font->ReleaseGlyph(16, code);
    }
}

TEST_F(ScalableFontTest, AFontSetWhoseImageDoesNotOpenIsReported) {
    LoadedFontSet set({"broken", std::vector<uint8_t>(512, 0x33), {}});
    auto font = NewFont();
    EXPECT_FALSE(font->AttachResource(set.get()));
    EXPECT_TRUE(font->IsReady());  // a resource is attached, but it has no glyphs
    EXPECT_FALSE(font->HasGlyph(u'A'));
    EXPECT_EQ(font->GetDefaultCharacter(), 0x25A0);
}

TEST_F(ScalableFontTest, SizesStayOrderedAndSelectionPicksTheNextLarger) {
    LoadedFontSet set({"latin", test::ReadFile(test::kLatinFontPath), {}});
    auto font = MakeFont(set.get());
    EXPECT_EQ(font->SelectSizeIndex(20.0f), -1);  // one size only
    SizedFont* s32 = font->GetOrAddSize(32);
    font->GetOrAddSize(24);
    EXPECT_EQ(font->GetOrAddSize(32), s32);
    ASSERT_EQ(font->GetSizeCount(), 3);
    EXPECT_EQ(font->GetPixelSize(1), 24);
    EXPECT_EQ(font->SelectSizeIndex(20.0f), 1);
    EXPECT_EQ(font->SelectSizeIndex(40.0f), 2);
    EXPECT_EQ(font->SelectSizeIndex(16.0000005f), 0);
    font->SetSizeScale(1.5f);
    EXPECT_EQ(font->ScaleSize(15), 23);
    EXPECT_EQ(font->ScaleSize(16), 24);
}

TEST_F(ScalableFontTest, FindGlyphTriesLargerSizesThenSmallerOnes) {
    LoadedFontSet set({"latin", test::ReadFile(test::kLatinFontPath), {}});
    auto font = MakeFont(set.get());
    font->GetOrAddSize(20);
    font->GetOrAddSize(24);
    font->GetOrAddSize(28);
    GlyphSet glyphs = font->CreateGlyphSet();
    glyphs.Insert(16, u'z');
    font->AddGlyph(16, u'z');
    font->BuildGlyphs(glyphs);
    GlyphReference glyph;
    int32_t used = -1;
    EXPECT_FALSE(font->FindGlyph(1, u'z', 0, &glyph, &used));
    ASSERT_TRUE(font->FindGlyph(1, u'z', kFindInOtherSizes, &glyph, &used));
    EXPECT_EQ(used, 0);
}

TEST_F(ScalableFontTest, RequestsRunOnAWorkerAndApplyOnUpdate) {
    LoadedFontSet set({"japanese", test::ReadFile(test::kJapaneseFontPath), {}});
    auto font = MakeFont(set.get());
    GlyphSet glyphs = font->CreateGlyphSet();
    const std::u16string text = u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002";
    for (const char16_t c : text) {
        glyphs.Insert(24, c);
        font->AddGlyph(24, c);
    }
    const uint32_t first = font->RequestGlyphs(glyphs);
    const uint32_t second = font->RequestGlyphs(glyphs);
    EXPECT_NE(first, second);
    EXPECT_FALSE(font->IsRequestDone(first));
    EXPECT_TRUE(font->IsRequestDone(12345));
    font->Update();  // waits for both and applies them
    EXPECT_TRUE(font->IsRequestDone(first));
    EXPECT_TRUE(font->IsRequestDone(second));
    SizedFont* size = font->GetOrAddSize(24);
    const auto index = static_cast<int32_t>(std::find(font->GetSizes().begin(), font->GetSizes().end(), size) - font->GetSizes().begin());
    for (const char16_t c : text) {
        EXPECT_TRUE(font->HasGlyphInSize(index, c)) << static_cast<int>(c);
    }
}

TEST_F(ScalableFontTest, PairKerningComesFromTheSetsTable) {
    LoadedFontSet set({"latin", test::ReadFile(test::kLatinFontPath), {{u'A', u'V', -128}, {u'A', u'W', -64}, {u'T', u'o', -96}}});
    auto font = MakeFont(set.get());
    KerningRecord record;
    ASSERT_TRUE(font->GetKerning(0, u'A', u'V', &record));
    EXPECT_FLOAT_EQ(record.x, -32.0f);  // -128 x 16 px / 64
    EXPECT_FALSE(font->GetKerning(0, u'A', u'X', &record));
    EXPECT_EQ(record.x, 0.0f);
    EXPECT_FALSE(font->GetKerning(0, u'B', u'V', &record));
}

}  // namespace
}  // namespace rk::font
