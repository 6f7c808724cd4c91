#include "engine/text/glyph_cache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/font/glyph_entry_pool.h"
#include "engine/text/glyph_page_set.h"
#include "engine/text/scalable_font_face.h"
#include "engine/text/sized_font.h"
#include "tests/engine/text/text_test_support.h"
#include "tests/engine/text/memory_glyph_texture_device.h"

namespace rk::font {
namespace {

class GlyphCacheTest : public testing::Test {
protected:
    GlyphCacheTest() : pool_(new (&heap_) GlyphEntryPool(&heap_)) {
        pool_->AddRef();
        cache_ = std::make_unique<GlyphCache>(pool_);
    }
    ~GlyphCacheTest() override {
        cache_.reset();
        pool_->Release();
    }

    // A loaded glyph with a bitmap of w x h, as the loader leaves it.
    GlyphCacheEntry* Rasterised(uint16_t code, float w, float h, int16_t x) {
        GlyphCacheEntry* entry = cache_->Pin(1, 16, code);
        entry->loaded = 1;
        entry->hasBitmap = 1;
        entry->info.bitmapWidth = w;
        entry->info.bitmapHeight = h;
        entry->info.page = 2;
        entry->rect = AtlasRect{x, 0, static_cast<int16_t>(w + 2), static_cast<int16_t>(h + 2)};
        return entry;
    }

    test::CountingAllocator heap_;
    GlyphEntryPool* pool_;
    std::unique_ptr<GlyphCache> cache_;
};

TEST_F(GlyphCacheTest, KeyPacksFontSizeAndCode) {
    EXPECT_EQ(MakeGlyphKey(0x1234, 0x20, 0x3042), 0x0000123400203042ull);
}

TEST_F(GlyphCacheTest, LastUnpinDropsMeasuredGlyphsAndKeepsRasterisedOnesIdle) {
    cache_->Unpin(1, 16, 'x');  // not cached: nothing happens
    GlyphCacheEntry* measured = cache_->Pin(1, 16, 'm');
    measured->loaded = 1;
    Rasterised('r', 8, 10, 0);
    cache_->Unpin(1, 16, 'm');
    cache_->Unpin(1, 16, 'r');
    EXPECT_FALSE(cache_->Find(1, 16, 'm'));
    GlyphCacheEntry* idle = nullptr;
    ASSERT_TRUE(cache_->Find(1, 16, 'r', &idle));
    EXPECT_EQ(idle->idle, 1);
    EXPECT_EQ(cache_->CountFree(), 1u);
    // Pinned again it comes back as it was, with its rectangle.
    EXPECT_EQ(cache_->Pin(1, 16, 'r'), idle);
    EXPECT_EQ(idle->idle, 0);
    EXPECT_EQ(idle->rect.width, 10);
    EXPECT_EQ(cache_->CountFree(), 0u);
}

TEST_F(GlyphCacheTest, TakeIdleSlotTakesTheOldestLargeEnoughGlyph) {
    Rasterised('a', 12, 10, 0);   // too short
    Rasterised('b', 10, 12, 20);  // fits, oldest that fits
    Rasterised('c', 20, 20, 40);
    for (const char c : {'a', 'b', 'c'}) {
        cache_->Unpin(1, 16, static_cast<uint16_t>(c));
    }
    AtlasRect rect;
    int32_t page = -1;
    ASSERT_TRUE(cache_->TakeIdleSlot(10, 12, &rect, &page));
    EXPECT_EQ(rect.x, 20);
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(cache_->Find(1, 16, 'b'));
    EXPECT_TRUE(cache_->Find(1, 16, 'a'));
    EXPECT_FALSE(cache_->TakeIdleSlot(30, 30, &rect, &page));
}

TEST_F(GlyphCacheTest, FindReadyWantsTheUpload) {
    GlyphCacheEntry* entry = Rasterised('u', 5, 5, 0);
    const GlyphInfo* info = nullptr;
    EXPECT_FALSE(cache_->FindReady(1, 16, 'u', &info));
    entry->uploaded = 1;
    ASSERT_TRUE(cache_->FindReady(1, 16, 'u', &info));
    EXPECT_EQ(info, &entry->info);
}

TEST_F(GlyphCacheTest, CountFreeIncludesUnpinnedActiveEntries) {
    cache_->Obtain(1, 16, 'o');
    Rasterised('i', 4, 4, 0);
    cache_->Unpin(1, 16, 'i');
    EXPECT_EQ(cache_->CountFree(), 2u);
}

class SizedFontTest : public GlyphCacheTest {
protected:
    void SetUp() override {
        image_ = test::ReadFile(test::kLatinFontPath);
        ASSERT_TRUE(face_->Load(image_.data(), image_.size()));
    }

    std::vector<uint8_t> image_;
    std::unique_ptr<ScalableFontFace> face_ = CreateScalableFontFace(&heap_);
};

TEST_F(SizedFontTest, RasterisesIntoTheAtlasAndMeasuresWithoutIt) {
    GlyphPageSet pages(128, 128, nullptr);
    pages.CreatePages(1);
    SizedFont font(cache_.get(), &pages);
    font.Set(3, 24, 1.0f, 0.5f, face_.get());
    cache_->Pin(3, 24, 'g');  // keep it while it turns into a rasterised glyph
    GlyphCacheEntry* entry = nullptr;
    ASSERT_TRUE(font.LoadGlyphMetrics('g', &entry));
    EXPECT_EQ(entry->hasBitmap, 0);
    const float measuredTop = entry->info.topOffset;
    GlyphCacheEntry* drawn = nullptr;
    ASSERT_TRUE(font.RasterizeGlyph('g', &drawn));
    EXPECT_EQ(drawn, entry);
    EXPECT_EQ(drawn->hasBitmap, 1);
    EXPECT_FLOAT_EQ(drawn->info.topOffset, measuredTop);
    EXPECT_EQ(drawn->rect.width, static_cast<int16_t>(drawn->info.bitmapWidth + 2));
    // Metrics of a rasterised glyph come back unchanged.
    GlyphCacheEntry* again = nullptr;
    ASSERT_TRUE(font.LoadGlyphMetrics('g', &again));
    EXPECT_EQ(again, drawn);
    EXPECT_EQ(again->hasBitmap, 1);
    // A code the face lacks fails and leaves nothing behind.
    EXPECT_FALSE(font.RasterizeGlyph(0x3042, &entry));
    EXPECT_FALSE(cache_->Find(3, 24, 0x3042));
}

TEST_F(SizedFontTest, FullAtlasTakesOverAnIdleGlyphThenEvictsThenAddsAPage) {
    GlyphPageSet pages(40, 40, nullptr);
    pages.CreatePages(1);
    SizedFont font(cache_.get(), &pages);
    font.Set(1, 30, 0.0f, 0.0f, face_.get());
    GlyphCacheEntry* w = nullptr;
    ASSERT_TRUE(font.RasterizeGlyph('W', &w));
    cache_->Pin(1, 30, 'W');
    cache_->Unpin(1, 30, 'W');  // idle now, keeps its place
    ASSERT_EQ(w->idle, 1);
    const AtlasRect place = w->rect;
    GlyphCacheEntry* v = nullptr;
    ASSERT_TRUE(font.RasterizeGlyph('V', &v));  // no larger than W: takes W's place
    EXPECT_FALSE(cache_->Find(1, 30, 'W'));
    EXPECT_EQ(v->rect.x, place.x);
    EXPECT_EQ(v->rect.y, place.y);
    EXPECT_EQ(pages.GetPageCount(), 1u);
    cache_->Pin(1, 30, 'V');  // keep V: the next glyph has to go to a new page
    GlyphCacheEntry* m = nullptr;
    ASSERT_TRUE(font.RasterizeGlyph('M', &m));
    EXPECT_EQ(pages.GetPageCount(), 2u);
    EXPECT_EQ(m->info.page, 1);
}

TEST_F(SizedFontTest, EnsureGlyphMakesItVisibleToDrawing) {
    MemoryGlyphTextureDevice device;
    GlyphPageSet pages(64, 64, &device);
    pages.CreatePages(1);
    SizedFont font(cache_.get(), &pages);
    font.Set(1, 20, 0.0f, 0.0f, face_.get());
    cache_->Pin(1, 20, 'A');
    ASSERT_TRUE(font.EnsureGlyph('A'));
    const GlyphInfo* info = nullptr;
    ASSERT_TRUE(cache_->FindReady(1, 20, 'A', &info));
    ASSERT_NE(pages.GetPageTexture(0)->GetTexture(), nullptr);
    const auto& pixels = pages.GetPageTexture(0)->GetTexture()->pixels;
    int lit = 0;
    for (const uint8_t p : pixels) {
        lit += p > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 10);
}

}  // namespace
}  // namespace rk::font
