#include "engine/text/scalable_font_face.h"

#include <gtest/gtest.h>

#include "engine/text/glyph_atlas.h"
#include "tests/engine/text/text_test_support.h"

namespace rk::font {
namespace {

class ScalableFontFaceTest : public testing::Test {
protected:
    void SetUp() override {
        image_ = test::ReadFile(test::kLatinFontPath);
        ASSERT_FALSE(image_.empty()) << test::kLatinFontPath;
    }
    void TearDown() override { EXPECT_EQ(heap_.LiveBlocks(), 0u); }

    test::CountingAllocator heap_;
    std::vector<uint8_t> image_;
};

TEST_F(ScalableFontFaceTest, LoadsMetricsAndBitmapsThroughItsAllocator) {
    auto face = CreateScalableFontFace(&heap_);
    ASSERT_TRUE(face->Load(image_.data(), image_.size()));
    EXPECT_GT(heap_.LiveBlocks(), 0u);
    EXPECT_GT(face->GetAscenderRatio(), 0.5f);
    EXPECT_GT(face->GetDescenderRatio(), 0.0f);
    EXPECT_TRUE(face->HasGlyph('A'));
    EXPECT_FALSE(face->HasGlyph(0x3042));
    GlyphMetrics metrics;
    ASSERT_TRUE(face->LoadGlyph('A', 32, &metrics, FontFace::kRenderBitmap));
    EXPECT_GT(metrics.bitmapWidth, 10.0f);
    EXPECT_GT(metrics.advanceX, 10.0f);
    EXPECT_NEAR(metrics.topOffset, 32 * face->GetAscenderRatio() - metrics.bitmapHeight, 2.0f);
    const uint32_t loads = face->GetLoadCount();
    GlyphBitmap bitmap;
    ASSERT_TRUE(face->GetBitmap('A', 32, &bitmap));
    EXPECT_EQ(face->GetLoadCount(), loads);  // the rendered slot is reused
    EXPECT_EQ(bitmap.mode, GlyphBitmap::kModeGray);
    EXPECT_EQ(bitmap.width, static_cast<uint16_t>(metrics.bitmapWidth));
    ASSERT_TRUE(face->GetBitmap('B', 32, &bitmap));
    EXPECT_EQ(face->GetLoadCount(), loads + 1);
    face.reset();
}

TEST_F(ScalableFontFaceTest, AFaceThatFailsToOpenIsReportedAndRefusesGlyphs) {
    auto face = CreateScalableFontFace(&heap_);
    const std::vector<uint8_t> junk(256, 0x5A);
    EXPECT_FALSE(face->Load(junk.data(), junk.size()));
    EXPECT_FALSE(face->Load(nullptr, 0));
    EXPECT_FALSE(face->IsOpen());
    EXPECT_FLOAT_EQ(face->GetUnitScale(), 1.0f);
    EXPECT_FLOAT_EQ(face->GetAscenderRatio(), 0.0f);
    GlyphMetrics metrics;
    EXPECT_FALSE(face->LoadGlyph('A', 16, &metrics, FontFace::kRenderBitmap));
    EXPECT_FALSE(face->GetBitmap('A', 16, nullptr));
    EXPECT_FALSE(face->HasGlyph('A'));
}

TEST_F(ScalableFontFaceTest, SizeScaleRaisesToTheNextWholePixel) {
    auto face = CreateScalableFontFace(&heap_);
    face->SetSizeScale(1.5f);
    EXPECT_EQ(face->ScaledPixelSize(21), 32u);
    face->SetSizeScale(1.01f);
    EXPECT_EQ(face->ScaledPixelSize(20), 21u);
    face->SetSizeScale(1.0f);
    EXPECT_EQ(face->ScaledPixelSize(20), 20u);
}

TEST_F(ScalableFontFaceTest, MonochromeModeGivesOneBitBitmaps) {
    auto face = CreateScalableFontFace(&heap_);
    ASSERT_TRUE(face->Load(image_.data(), image_.size()));
    face->SetMonochrome(1);
    GlyphBitmap bitmap;
    ASSERT_TRUE(face->GetBitmap('W', 24, &bitmap));
    EXPECT_EQ(bitmap.mode, GlyphBitmap::kModeMono);
    GlyphAtlas atlas(64, 64);
    atlas.Blit(bitmap, 0, 0);
    for (const uint8_t pixel : atlas.GetPixels()) {
        ASSERT_TRUE(pixel == 0 || pixel == 255);
    }
}

TEST_F(ScalableFontFaceTest, JapaneseFaceHasKanaAndKanji) {
    const std::vector<uint8_t> japanese = test::ReadFile(test::kJapaneseFontPath);
    ASSERT_FALSE(japanese.empty()) << test::kJapaneseFontPath;
    auto face = CreateScalableFontFace(&heap_);
    ASSERT_TRUE(face->Load(japanese.data(), japanese.size()));
    for (const char16_t c : {u'\u3042', u'\u30a2', u'\u6f22', u'\u3002', u'\u300c'}) {
        EXPECT_TRUE(face->HasGlyph(c)) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace rk::font
