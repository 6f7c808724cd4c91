#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/blob_effect_task.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "tools/game_data/palette.h"
#include "tools/game_data/texture_recipe.h"

// The skin sheet the build draws, read at the cells the field displays cut from it.
namespace {

namespace fs = std::filesystem;
using game_data::Color;

const fs::path kData = fs::path(FALLBLOCK_SOURCE_DIR) / "data";

struct KindColour {
    uint32_t kind;
    const char* colour;
};
constexpr KindColour kKindColours[] = {{1, "blob_red"},    {2, "blob_green"}, {3, "blob_blue"},   {4, "blob_yellow"},
                                       {5, "blob_purple"}, {6, "garbage"},    {7, "hard_garbage"}};

class BlobSkinSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_data::SourceFile paletteFile;
        game_data::SourceError error;
        ASSERT_TRUE(paletteFile.Load((kData / "palette.yaml").string(), &error)) << error.ToString();
        ASSERT_TRUE(palette_.Load(paletteFile, &error)) << error.ToString();
        game_data::SourceFile sheet;
        ASSERT_TRUE(sheet.Load((kData / "ui/ui_common/blob_skin_00.texture.yaml").string(), &error))
            << error.ToString();
        ASSERT_TRUE(game_data::DrawTextureRecipe(sheet, palette_, &image_, &error)) << error.ToString();
    }

    // The mean of a cell's covered texels, each weighed by its alpha; alpha is the coverage.
    Color MeanColour(const Gumo::P2P::CellRect& cell) const {
        double r = 0.0, g = 0.0, b = 0.0, weight = 0.0, texels = 0.0;
        for (uint32_t y = static_cast<uint32_t>(cell.v); y < static_cast<uint32_t>(cell.v + cell.height); ++y) {
            for (uint32_t x = static_cast<uint32_t>(cell.u); x < static_cast<uint32_t>(cell.u + cell.width); ++x) {
                const uint8_t* texel = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
                const double a = texel[3] / 255.0;
                r += texel[0] / 255.0 * a;
                g += texel[1] / 255.0 * a;
                b += texel[2] / 255.0 * a;
                weight += a;
                texels += 1.0;
            }
        }
        if (weight == 0.0) return {0.0f, 0.0f, 0.0f, 0.0f};
        return {static_cast<float>(r / weight), static_cast<float>(g / weight), static_cast<float>(b / weight),
                static_cast<float>(weight / texels)};
    }

    // The kind whose palette colour lies nearest.
    uint32_t NearestKind(const Color& c) const {
        uint32_t best = 0;
        float bestDistance = 0.0f;
        for (const KindColour& entry : kKindColours) {
            const Color* p = palette_.Find(entry.colour);
            if (p == nullptr) continue;
            const float d = (p->r - c.r) * (p->r - c.r) + (p->g - c.g) * (p->g - c.g) + (p->b - c.b) * (p->b - c.b);
            if (best == 0 || d < bestDistance) {
                best = entry.kind;
                bestDistance = d;
            }
        }
        return best;
    }

    game_data::Palette palette_;
    game_data::TextureImage image_;
};

TEST_F(BlobSkinSheetTest, EachKindsFieldCellShowsABlobOfItsOwnColour) {
    const Gumo::P2P::CellRect* table = Gumo::P2P::GetDefaultSkinTable();
    for (const KindColour& entry : kKindColours) {
        SCOPED_TRACE(entry.colour);
        ASSERT_NE(palette_.Find(entry.colour), nullptr);
        const Gumo::P2P::CellRect& cell = table[Gumo::GetObjSpriteCell(static_cast<int32_t>(entry.kind))];
        ASSERT_GT(cell.width, 0.0f);
        ASSERT_LE(cell.u + cell.width, static_cast<float>(image_.width));
        ASSERT_LE(cell.v + cell.height, static_cast<float>(image_.height));
        const Color mean = MeanColour(cell);
        EXPECT_GT(mean.a, 0.5f) << "the cell is mostly empty";
        EXPECT_EQ(NearestKind(mean), entry.kind);
    }
}

TEST_F(BlobSkinSheetTest, EachColoursLargeBlobPartsShowItsColour) {
    const Gumo::P2P::CellRect* table = Gumo::P2P::GetDefaultSkinTable();
    for (uint32_t kind = Gumo::kKindColorFirst; kind <= Gumo::kKindColorLast; ++kind) {
        SCOPED_TRACE(kind);
        const uint32_t base = Gumo::P2P::ColourBaseCell(kind);
        ASSERT_LT(base, Gumo::P2P::kCellTableSize);
        for (const uint32_t part : {Gumo::P2P::kPairBodyCell, Gumo::P2P::kTripleBodyCell,
                                    Gumo::P2P::kWidePairBodyCell, Gumo::P2P::kGiantCell}) {
            EXPECT_EQ(NearestKind(MeanColour(table[base + part])), kind) << "part " << part;
        }
    }
}

// A falling blob's streak is cut from an afterimage of its colour of its own: not the blob's
// face repeated up the column, and fainter than the blob it trails.
TEST_F(BlobSkinSheetTest, EachColoursStreakIsAFainterAfterimageOfItsColour) {
    const Gumo::P2P::CellRect* table = Gumo::P2P::GetCellTableNormal(0);
    for (uint32_t kind = Gumo::kKindColorFirst; kind <= Gumo::kKindColorLast; ++kind) {
        SCOPED_TRACE(kind);
        const uint32_t streakCell = Gumo::P2P::GumoFallEffDraw::GetStreakCell(kind);
        const uint32_t blobCell = Gumo::GetObjSpriteCell(static_cast<int32_t>(kind));
        ASSERT_NE(streakCell, blobCell);
        const Gumo::P2P::CellRect& streak = table[streakCell];
        ASSERT_LE(streak.u + streak.width, static_cast<float>(image_.width));
        ASSERT_LE(streak.v + streak.height, static_cast<float>(image_.height));
        const Color streakMean = MeanColour(streak);
        const Color blobMean = MeanColour(table[blobCell]);
        EXPECT_GT(streakMean.a, 0.1f) << "the cell is empty";
        EXPECT_LT(streakMean.a, blobMean.a * 0.8f);
        EXPECT_EQ(NearestKind(streakMean), kind);
    }
}

}  // namespace
