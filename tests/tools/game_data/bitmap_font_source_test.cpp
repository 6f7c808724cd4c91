// Bitmap fonts: a source becomes a glyph page and a font file whose records the engine reads,
// and a source with a fault names its line instead of writing either.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "tools/game_data/bitmap_font_source.h"

namespace game_data {
namespace {

const std::string kHead =
    "file: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
    "package: fonts-dejavu-core\n"
    "licence: free\n";

bool Convert(const std::string& text, TextureImage* page, pactool::Bytes* font, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/bmpfont/small.bmpfont.yaml", text, error)) return false;
    return ConvertBitmapFont(file, "small", page, font, error);
}

template <class T>
const T* At(uint64_t address) {
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(address));
}

// The file's header once relocated in place as the program's loader relocates it; `file`
// keeps the words.
const rk::fnd::BitmapFontHeader* Relocated(const pactool::Bytes& bytes, std::vector<uint64_t>* file) {
    file->assign((bytes.size() + 7) / 8, 0);
    std::memcpy(file->data(), bytes.data(), bytes.size());
    const rk::fnd::BinaFile bina(file->data(), bytes.size());
    return bina.IsValid() ? static_cast<const rk::fnd::BitmapFontHeader*>(bina.GetDataBlock(-1)) : nullptr;
}

// The alpha under a glyph record's texture rectangle, summed.
uint64_t InkUnder(const TextureImage& page, const float* uv) {
    uint64_t ink = 0;
    for (auto y = static_cast<uint32_t>(uv[1] * page.height); y < static_cast<uint32_t>(uv[3] * page.height); ++y) {
        for (auto x = static_cast<uint32_t>(uv[0] * page.width); x < static_cast<uint32_t>(uv[2] * page.width); ++x) {
            ink += page.rgba[(size_t{y} * page.width + x) * 4 + 3];
        }
    }
    return ink;
}

TEST(BitmapFontSourceTest, TheFontFileLeadsEveryCodeToItsCellOnThePage) {
    TextureImage page;
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(Convert(kHead + "pixel_size: 16\ncharacters: \" .Wi\"\n", &page, &bytes, &error)) << error.ToString();
    std::vector<uint64_t> file;
    const rk::fnd::BitmapFontHeader* header = Relocated(bytes, &file);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->tag, rk::fnd::ResBitmapFont::kTag);
    ASSERT_EQ(header->fontCount, 1);
    EXPECT_EQ(header->defaultFont, 0);
    const auto* font = At<rk::fnd::BitmapFontRecord>(At<uint64_t>(header->fonts)[0]);
    EXPECT_EQ(font->pixelSize, 16);
    EXPECT_FLOAT_EQ(font->designSize, 16.0f);
    ASSERT_EQ(font->glyphCount, 4);
    ASSERT_EQ(font->textureCount, 1);
    EXPECT_EQ(font->kerningFirstCount, 0);
    EXPECT_STREQ(At<char>(At<uint64_t>(font->textureNames)[0]), "small_00");
    EXPECT_EQ(At<uint64_t>(font->textures)[0], 0u) << "resolved at load time";
    const uint16_t* codes = At<uint16_t>(font->codes);
    EXPECT_EQ(std::vector<uint16_t>(codes, codes + 4), (std::vector<uint16_t>{' ', '.', 'W', 'i'}));
    const auto* glyphs = At<rk::fnd::BitmapGlyph>(font->glyphs);
    float metrics[4][10];
    for (int g = 0; g < 4; ++g) std::memcpy(metrics[g], &glyphs[g].metrics, sizeof(metrics[g]));
    // The cells are square, the space is blank, the wide W advances further than the i and
    // its ink lies inside its own cell.
    EXPECT_EQ(metrics[2][0], metrics[2][1]);
    EXPECT_GT(metrics[2][4], metrics[3][4]);
    EXPECT_GT(metrics[0][4], 0.0f) << "a space still advances";
    EXPECT_EQ(InkUnder(page, &metrics[0][6]), 0u);
    EXPECT_GT(InkUnder(page, &metrics[2][6]), InkUnder(page, &metrics[1][6]));
    // The glyph is centred on its advance in the cell: pen + bearing is the cell's left edge.
    EXPECT_FLOAT_EQ(metrics[3][2], -std::floor((metrics[3][0] - metrics[3][4]) / 2.0f));
    EXPECT_FALSE(page.mips);
}

TEST(BitmapFontSourceTest, WithoutCharactersItHoldsThePrintableAscii) {
    TextureImage page;
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(Convert(kHead + "pixel_size: 8\n", &page, &bytes, &error)) << error.ToString();
    std::vector<uint64_t> file;
    const rk::fnd::BitmapFontHeader* header = Relocated(bytes, &file);
    ASSERT_NE(header, nullptr);
    const auto* font = At<rk::fnd::BitmapFontRecord>(At<uint64_t>(header->fonts)[0]);
    ASSERT_EQ(font->glyphCount, 95);
    EXPECT_EQ(At<uint16_t>(font->codes)[0], ' ');
    EXPECT_EQ(At<uint16_t>(font->codes)[94], '~');
}

TEST(BitmapFontSourceTest, AFaultNamesItsLineAndWritesNothing) {
    const struct {
        std::string text;
        int32_t line;
        const char* reason;
    } cases[] = {
        {kHead + "pixel_size: 200\n", 4, "pixel_size"},
        {kHead, 1, "pixel_size"},
        {kHead + "pixel_size: 16\ncharacters: \"BA\"\n", 5, "ascending"},
        {kHead + "pixel_size: 16\ncharacters: \"AA\"\n", 5, "repeats"},
        {kHead + "pixel_size: 16\ncharacters: \"\"\n", 5, "at least one"},
        {kHead + "pixel_size: 16\ncharacters: \"A\U0001F600\"\n", 5, "U+FFFF"},
        {kHead + "pixel_size: 16\nsize: 3\n", 5, "size"},
        {"file: /nonexistent/font.ttf\npackage: p\nlicence: l\npixel_size: 16\n", 1, "cannot be opened"},
    };
    for (const auto& c : cases) {
        TextureImage page;
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(Convert(c.text, &page, &bytes, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.ToString();
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.ToString();
        EXPECT_TRUE(bytes.empty());
        EXPECT_TRUE(page.rgba.empty());
    }
}

}  // namespace
}  // namespace game_data
