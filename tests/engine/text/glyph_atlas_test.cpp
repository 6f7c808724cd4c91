#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_page_set.h"
#include "engine/text/rect_packer.h"
#include "tests/engine/text/memory_glyph_texture_device.h"

namespace rk::font {
namespace {

AtlasRect R(int16_t x, int16_t y, int16_t w, int16_t h) { return AtlasRect{x, y, w, h}; }

TEST(RectPacker, FreshPageSplitsAlongTheShorterSide) {
    RectPacker packer(512, 512);
    AtlasRect got;
    ASSERT_TRUE(packer.Allocate(12, 22, &got));
    EXPECT_EQ(got, R(0, 0, 12, 22));
    EXPECT_EQ(packer.GetFreeRects(), (std::vector<AtlasRect>{R(12, 0, 500, 512), R(0, 22, 12, 490)}));
    EXPECT_EQ(packer.GetFreeArea(), 512 * 512 - 12 * 22);
}

TEST(RectPacker, FreeingTheLastAllocationResetsThePage) {
    RectPacker packer(512, 512);
    AtlasRect a;
    AtlasRect b;
    ASSERT_TRUE(packer.Allocate(30, 40, &a));
    ASSERT_TRUE(packer.Allocate(50, 10, &b));
    packer.Free(a);
    packer.Free(b);
    EXPECT_EQ(packer.GetFreeRects(), std::vector<AtlasRect>{R(0, 0, 512, 512)});
    EXPECT_EQ(packer.GetAllocationCount(), 0);
}

TEST(RectPacker, FreedNeighboursMergeIntoOne) {
    RectPacker packer(64, 16);
    std::vector<AtlasRect> cells(4);
    for (AtlasRect& cell : cells) {
        ASSERT_TRUE(packer.Allocate(16, 16, &cell));
    }
    // The packer is full; free three neighbours in an order that needs a chain of merges.
    packer.Free(cells[2]);
    packer.Free(cells[0]);
    packer.Free(cells[1]);
    EXPECT_EQ(packer.GetFreeRects(), std::vector<AtlasRect>{R(0, 0, 48, 16)});
    AtlasRect wide;
    EXPECT_TRUE(packer.Allocate(48, 16, &wide));
}

TEST(RectPacker, MergeMakesRoomAcrossTwoFreeRects) {
    RectPacker packer(32, 32);
    AtlasRect a;
    AtlasRect b;
    ASSERT_TRUE(packer.Allocate(16, 16, &a));
    ASSERT_TRUE(packer.Allocate(16, 16, &b));
    EXPECT_EQ(b, R(16, 0, 16, 16));
    // The split pieces are not merged on their own: two halves of the bottom row remain.
    EXPECT_EQ(packer.GetFreeRects(), (std::vector<AtlasRect>{R(0, 16, 16, 16), R(16, 16, 16, 16)}));
    AtlasRect wide;
    EXPECT_FALSE(packer.Allocate(32, 16, &wide));
    ASSERT_TRUE(packer.TryMerge(32, 16));
    EXPECT_EQ(packer.GetFreeRects(), std::vector<AtlasRect>{R(0, 16, 32, 16)});
    EXPECT_TRUE(packer.Allocate(32, 16, &wide));
    EXPECT_FALSE(packer.TryMerge(1, 1));
}

TEST(RectPacker, RefusesWhatIsLargerThanThePage) {
    RectPacker packer(64, 64);
    AtlasRect got;
    EXPECT_FALSE(packer.Allocate(65, 10, &got));
    EXPECT_FALSE(packer.Allocate(0, 10, &got));
    EXPECT_EQ(packer.GetAllocationCount(), 0);
}

bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Live glyphs and free rectangles must tile the page: none overlaps another, none leaves
// the page, and their areas add up to the page's. A merge of free rectangles that do not
// line up would claim area a glyph still holds.
void ExpectPageTiled(const RectPacker& packer, const std::vector<AtlasRect>& live, int32_t side, uint32_t step) {
    int64_t area = 0;
    std::vector<AtlasRect> all = live;
    all.insert(all.end(), packer.GetFreeRects().begin(), packer.GetFreeRects().end());
    for (size_t i = 0; i < all.size(); ++i) {
        const AtlasRect& r = all[i];
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= side && r.y + r.height <= side) << "step " << step;
        area += int64_t{r.width} * r.height;
        for (size_t j = i + 1; j < all.size(); ++j) {
            ASSERT_FALSE(Overlap(r, all[j])) << "step " << step << ": rectangles " << i << " and " << j
                                             << (j < live.size() ? " (both live)" : "");
        }
    }
    EXPECT_EQ(area, int64_t{side} * side) << "step " << step;
    int64_t liveArea = 0;
    for (const AtlasRect& r : live) liveArea += int64_t{r.width} * r.height;
    EXPECT_EQ(packer.GetFreeArea(), int64_t{side} * side - liveArea) << "step " << step;
}

TEST(RectPacker, RandomAllocateAndFreeRunsNeverOverlapGlyphs) {
    constexpr int32_t kSide = 128;
    constexpr uint32_t kSteps = 600;
    for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int32_t> side(1, 40);
        RectPacker packer(kSide, kSide);
        std::vector<AtlasRect> live;
        for (uint32_t step = 0; step < kSteps; ++step) {
            const bool allocate = live.empty() || random() % 5 < 3;
            if (allocate) {
                const int32_t w = side(random);
                const int32_t h = side(random);
                AtlasRect got;
                bool placed = packer.Allocate(w, h, &got);
                // As the glyph atlas does: when nothing fits, merge free neighbours and retry.
                while (!placed && packer.TryMerge(w, h)) placed = packer.Allocate(w, h, &got);
                if (placed) {
                    EXPECT_EQ(got.width, w);
                    EXPECT_EQ(got.height, h);
                    live.push_back(got);
                }
            } else {
                const size_t index = random() % live.size();
                packer.Free(live[index]);
                live.erase(live.begin() + static_cast<ptrdiff_t>(index));
            }
            ASSERT_NO_FATAL_FAILURE(ExpectPageTiled(packer, live, kSide, step));
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(GlyphPageSet, TextureCoordinatesExcludeTheFrame) {
    GlyphPageSet pages(512, 512, nullptr);
    pages.CreatePages(1);
    AtlasAllocation allocation;
    ASSERT_TRUE(pages.Allocate(10, 20, &allocation));
    EXPECT_EQ(allocation.page, 0);
    EXPECT_EQ(allocation.rect, R(0, 0, 12, 22));
    EXPECT_FLOAT_EQ(allocation.uMin, 1.0f / 512);
    EXPECT_FLOAT_EQ(allocation.vMin, 1.0f / 512);
    EXPECT_FLOAT_EQ(allocation.uMax, 11.0f / 512);
    EXPECT_FLOAT_EQ(allocation.vMax, 21.0f / 512);
}

TEST(GlyphPageSet, LargeGlyphsSearchFromTheLastPage) {
    struct Case {
        int32_t w;
        int32_t h;
        int16_t page;
    };
    for (const Case c : {Case{100, 100, 2}, Case{100, 99, 0}, Case{99, 100, 0}}) {
        GlyphPageSet pages(256, 256, nullptr);
        pages.CreatePages(3);
        AtlasAllocation allocation;
        ASSERT_TRUE(pages.Allocate(c.w, c.h, &allocation));
        EXPECT_EQ(allocation.page, c.page) << c.w << "x" << c.h;
    }
}

TEST(GlyphPageSet, GlyphLargerThanAPageIsRefusedEvenOnANewPage) {
    GlyphPageSet pages(64, 64, nullptr);
    pages.CreatePages(1);
    AtlasAllocation allocation;
    EXPECT_FALSE(pages.Allocate(63, 10, &allocation));
    EXPECT_FALSE(pages.AddPage(63, 10, &allocation));
    EXPECT_TRUE(pages.Allocate(62, 62, &allocation));
}

TEST(GlyphPageSet, DrawingSeesNewPixelsOnlyAfterTheSwap) {
    MemoryGlyphTextureDevice device;
    GlyphPageSet pages(16, 16, &device);
    pages.CreatePages(1);
    AtlasAllocation allocation;
    ASSERT_TRUE(pages.Allocate(2, 2, &allocation));
    const uint8_t pixels[] = {10, 20, 30, 40};
    allocation.atlas->Blit(GlyphBitmap{2, 2, 2, GlyphBitmap::kModeGray, pixels}, 1, 1);
    EXPECT_EQ(pages.GetPageTexture(0)->GetTexture(), nullptr);
    pages.UploadAll();
    EXPECT_EQ(pages.GetPageTexture(0)->GetTexture(), nullptr);
    pages.SwapAll();
    const auto texture = pages.GetPageTexture(0)->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels[1 * 16 + 1], 10);
    EXPECT_EQ(texture->pixels[2 * 16 + 2], 40);
    pages.UploadAll();  // nothing changed: no new texture
    EXPECT_EQ(device.GetCreatedCount(), 1u);
    EXPECT_EQ(pages.GetPageTexture(1), nullptr);
}

TEST(GlyphAtlas, BlitsCoverageAndExpandsMonochrome) {
    GlyphAtlas atlas(16, 4);
    const uint8_t mono[] = {0xA0, 0x00, 0xFF, 0x80};  // two rows of two bytes
    atlas.Blit(GlyphBitmap{10, 2, 2, GlyphBitmap::kModeMono, mono}, 0, 0);
    const auto& p = atlas.GetPixels();
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[16 + 8], 255);
    EXPECT_EQ(p[16 + 9], 0);  // bit 6 of 0x80 is clear; bits past the width are not written
    EXPECT_EQ(p[16 + 10], 0);
    // A bitmap hanging over the page's edge is cut there.
    const uint8_t gray[] = {1, 2, 3, 4};
    atlas.Blit(GlyphBitmap{2, 2, 2, GlyphBitmap::kModeGray, gray}, 15, 3);
    EXPECT_EQ(p[3 * 16 + 15], 1);
    atlas.ClearFrame(AtlasRect{0, 0, 16, 4}, 1);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[16 + 8], 255);  // inside the frame
}

}  // namespace
}  // namespace rk::font
