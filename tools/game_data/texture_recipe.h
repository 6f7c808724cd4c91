#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/game_data/canvas.h"
#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"

// Texture recipes: a canvas size and a list of drawing steps (shapes, blobs, blocks, pieces,
// glyph strips), drawn by our own generators and written as DDS files with every mip level.
namespace game_data {

struct TextureImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, top row first
    bool mips = true;
};

// Draws the recipe held by `file`. False with the file, line and reason of the first bad
// step.
[[nodiscard]] bool DrawTextureRecipe(const SourceFile& file, const Palette& palette, TextureImage* image,
                                     SourceError* error);

// The DDS file of an image: every level down to 1 x 1, or level 0 alone without mips.
[[nodiscard]] std::vector<uint8_t> EncodeTexture(const TextureImage& image);

// The marks that tell the blob colours apart without their colours.
enum class BlobMark : uint8_t { kNone, kCircle, kTriangle, kSquare, kDiamond, kStar, kCross };
// A streak is the afterimage a blob leaves as it falls: its body's silhouette, faint at the top
// and fuller at the bottom, without face or mark.
enum class BlobState : uint8_t { kNormal, kLit, kSquashed, kPopping, kStreak };
enum class BlobBody : uint8_t { kRound, kHard };

struct BlobStyle {
    Color color;
    BlobMark mark = BlobMark::kNone;
    BlobState state = BlobState::kNormal;
    BlobBody body = BlobBody::kRound;
    bool eyes = true;
};

// One blob in the square cell at (x, y) of side `size`.
void DrawBlob(Canvas& canvas, float x, float y, float size, const BlobStyle& style);
// One four-block cell at (x, y) of side `size`, or of `width` x `height`.
void DrawBlock(Canvas& canvas, float x, float y, float size, const Color& color);
void DrawBlock(Canvas& canvas, float x, float y, float width, float height, const Color& color);
// A mark shape centred at (cx, cy) of radius `radius`.
void DrawMark(Canvas& canvas, BlobMark mark, float cx, float cy, float radius, const Paint& paint);

// Glyphs of a font file rendered by FreeType into cells of a strip, each filled and outlined.
struct GlyphStrip {
    std::string fontFile;
    uint32_t pixelSize = 32;
    std::u32string characters;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t cellWidth = 32;
    uint32_t cellHeight = 32;
    Color fill;
    Color outline;
    uint32_t outlineWidth = 0;
};
// False with a reason when the font cannot be opened or a glyph cannot be rendered. Each
// glyph is centred on its advance in its cell; `advances` (when given) receives the advances
// in whole pixels, one per character.
[[nodiscard]] bool DrawGlyphStrip(Canvas& canvas, const GlyphStrip& strip, std::string* error,
                                  std::vector<int32_t>* advances = nullptr);

}  // namespace game_data
