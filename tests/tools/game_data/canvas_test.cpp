#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/game_data/canvas.h"
#include "tools/game_data/texture_recipe.h"

namespace game_data {
namespace {

const Color kPanel{0.96f, 0.95f, 0.92f, 1.0f};
const Color kOutline{0.16f, 0.18f, 0.27f, 1.0f};

const uint8_t* Texel(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y) {
    return &rgba[(size_t{y} * width + x) * 4];
}

TEST(CanvasTest, AWindowHasRoundCornersAnOutlineAndItsFill) {
    Canvas canvas(64, 64);
    Paint paint;
    paint.top = kPanel;
    paint.outline = kOutline;
    paint.outlineWidth = 2.0f;
    canvas.Draw(RoundedRect(0, 0, 64, 64, 12), paint);
    const auto rgba = canvas.ToRgba8();
    EXPECT_EQ(Texel(rgba, 64, 0, 0)[3], 0) << "the corner is cut by the 12-pixel radius";
    EXPECT_EQ(Texel(rgba, 64, 2, 2)[3], 0);
    const uint8_t* edge = Texel(rgba, 64, 32, 0);
    EXPECT_EQ(edge[3], 255);
    EXPECT_EQ(edge[0], 41) << "the top row is outline";
    const uint8_t* inside = Texel(rgba, 64, 32, 3);
    EXPECT_EQ(inside[0], 245) << "two pixels in, the fill begins";
    EXPECT_EQ(Texel(rgba, 64, 32, 32)[1], 242);
}

TEST(CanvasTest, MipLevelsHalveToOnePixelWithoutDarkeningClearTexels) {
    // A red texel beside a clear black one averages to red at half cover, not dark red.
    const std::vector<uint8_t> rgba = {200, 40, 20, 255, 0, 0, 0, 0, 200, 40, 20, 255, 0, 0, 0, 0};
    const auto levels = MakeMipLevels(rgba, 2, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1], (std::vector<uint8_t>{200, 40, 20, 128}));
    EXPECT_EQ(MakeMipLevels(std::vector<uint8_t>(256 * 64 * 4), 256, 64).size(), 9u);
    EXPECT_EQ(MakeMipLevels(std::vector<uint8_t>(256 * 64 * 4), 256, 64).back().size(), 4u);
}

// The five blob colours must be told apart without colour: their marks differ, so the
// blobs' brightness pictures differ where the mark sits.
TEST(CanvasTest, BlobMarksTellTheColoursApartInGrey) {
    const BlobMark marks[] = {BlobMark::kCircle, BlobMark::kTriangle, BlobMark::kSquare, BlobMark::kDiamond,
                              BlobMark::kStar};
    std::set<std::vector<uint8_t>> shapes;
    for (const BlobMark mark : marks) {
        Canvas canvas(64, 64);
        BlobStyle style;
        style.color = Color{0.5f, 0.5f, 0.5f, 1.0f};
        style.mark = mark;
        DrawBlob(canvas, 0, 0, 64, style);
        const auto rgba = canvas.ToRgba8();
        // Where the mark sits, thresholded: the mark's silhouette.
        std::vector<uint8_t> silhouette;
        for (uint32_t y = 40; y < 56; ++y) {
            for (uint32_t x = 22; x < 42; ++x) silhouette.push_back(Texel(rgba, 64, x, y)[0] > 200 ? 1 : 0);
        }
        shapes.insert(silhouette);
    }
    EXPECT_EQ(shapes.size(), 5u);
}

}  // namespace
}  // namespace game_data
