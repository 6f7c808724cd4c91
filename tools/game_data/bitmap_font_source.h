#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/game_data/texture_recipe.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The name of a bitmap font's one glyph page texture: the font's name + "_00".
[[nodiscard]] std::string BitmapFontPageName(const std::string& fontName);

// A bitmap font (a `NAME.bmpfont.yaml` source): `file` (a font of a Debian package),
// `package`, `licence`, `pixel_size` and optionally `characters` (default: printable ASCII).
// The glyphs are rasterised into square cells of one white page texture (`page`), and the
// font file (`font`, a BINA file the engine loads as "ResBitmapFont") holds one font of that
// size whose glyphs point into the page; false with the place of the first fault.
bool ConvertBitmapFont(const SourceFile& file, const std::string& name, TextureImage* page, pactool::Bytes* font,
                       SourceError* error);

}  // namespace game_data
