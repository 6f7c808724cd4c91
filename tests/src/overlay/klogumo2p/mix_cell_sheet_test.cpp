#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"
#include "tools/game_data/palette.h"
#include "tools/game_data/texture_recipe.h"

// The mixed cell sheet the build draws, read where the mixed displays cut their cells and the
// garbage warning its icons.
namespace {

namespace fs = std::filesystem;
using game_data::Color;
using Klotan::P2P::BlockCellRect;

const fs::path kMixSheetData = fs::path(FALLBLOCK_SOURCE_DIR) / "data";

class MixCellSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_data::SourceFile paletteFile;
        game_data::SourceError error;
        ASSERT_TRUE(paletteFile.Load((kMixSheetData / "palette.yaml").string(), &error)) << error.ToString();
        ASSERT_TRUE(palette_.Load(paletteFile, &error)) << error.ToString();
        game_data::SourceFile sheet;
        ASSERT_TRUE(sheet.Load((kMixSheetData / "ui/ui_common/mix_block_skin_00.texture.yaml").string(), &error))
            << error.ToString();
        ASSERT_TRUE(game_data::DrawTextureRecipe(sheet, palette_, &image_, &error)) << error.ToString();
        tables_.Load(0, false);
    }

    [[nodiscard]] bool Inside(const BlockCellRect& cell) const {
        return cell.x + cell.width <= image_.width && cell.y + cell.height <= image_.height;
    }
    // The mean colour of a cell's covered texels, weighed by their alpha; alpha is the coverage.
    [[nodiscard]] Color MeanColour(const BlockCellRect& cell) const {
        double r = 0.0, g = 0.0, b = 0.0, weight = 0.0, texels = 0.0;
        for (uint32_t y = cell.y; y < static_cast<uint32_t>(cell.y + cell.height); ++y) {
            for (uint32_t x = cell.x; x < static_cast<uint32_t>(cell.x + cell.width); ++x) {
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
    [[nodiscard]] float Distance(const Color& c, const char* name) const {
        const Color* p = palette_.Find(name);
        return p == nullptr ? 1e9f : (p->r - c.r) * (p->r - c.r) + (p->g - c.g) * (p->g - c.g) + (p->b - c.b) * (p->b - c.b);
    }

    game_data::Palette palette_;
    game_data::TextureImage image_;
    Klotan::P2P::BlockSpriteTables tables_;
};

// Each colour entry shows a block of its piece type's colour (nearer to it than to any other
// entry's), the plain block the garbage colour; every entry is a whole cell on the sheet.
TEST_F(MixCellSheetTest, EachEntryShowsABlockOfItsOwnColour) {
    const char* const colours[] = {"piece_s", "piece_z", "piece_j", "piece_l", "piece_t",
                                   "piece_o", "piece_i", "garbage", nullptr,   "garbage"};
    for (uint32_t entry = 0; entry < KloGumo::P2P::kMixCellEntries; ++entry) {
        SCOPED_TRACE(entry);
        const BlockCellRect& cell = KloGumo::P2P::MixBlockCellRect(tables_, entry);
        ASSERT_TRUE(Inside(cell));
        if (colours[entry] == nullptr) continue;
        EXPECT_GT(MeanColour(cell).a, 0.8f) << "a block fills its cell";
        // The middle of the block, inside its bevel and outline.
        const BlockCellRect middle = {static_cast<uint16_t>(cell.x + cell.width / 4),
                                      static_cast<uint16_t>(cell.y + cell.height / 4),
                                      static_cast<uint16_t>(cell.width / 2), static_cast<uint16_t>(cell.height / 2)};
        const Color mean = MeanColour(middle);
        for (const char* other : colours) {
            if (other != nullptr && std::string(other) != colours[entry]) {
                EXPECT_LT(Distance(mean, colours[entry]), Distance(mean, other)) << other;
            }
        }
    }
}

// The guide shows as a faint fill under a clear outline: the fill covers its cell, the outline
// only its edge.
TEST_F(MixCellSheetTest, TheGuideIsAFaintFillAndAnOutline) {
    constexpr uint32_t kGuideFillEntry = 8;
    const BlockCellRect& fill = KloGumo::P2P::MixBlockCellRect(tables_, kGuideFillEntry);
    const BlockCellRect& outline = KloGumo::P2P::MixGuideOutlineRect(tables_);
    ASSERT_TRUE(Inside(fill));
    ASSERT_TRUE(Inside(outline));
    const Color fillMean = MeanColour(fill);
    const Color outlineMean = MeanColour(outline);
    EXPECT_GT(fillMean.a, 0.2f);
    EXPECT_LT(fillMean.a, 0.8f);
    EXPECT_GT(outlineMean.a, 0.05f);
    EXPECT_LT(outlineMean.a, 0.4f) << "the outline leaves its middle clear";
}

// The garbage warning binds the mixed sheet and cuts its icons at the block tables' places.
TEST_F(MixCellSheetTest, TheWarningIconsStandWhereTheTablesCutThem) {
    for (uint32_t icon = 0; icon < Klotan::P2P::BlockSpriteTables::kWarningIcons; ++icon) {
        SCOPED_TRACE(icon);
        const BlockCellRect& cell = tables_.GetWarningIcon(icon);
        ASSERT_TRUE(Inside(cell));
        EXPECT_GT(MeanColour(cell).a, 0.5f);
    }
}

}  // namespace
