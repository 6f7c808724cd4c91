#pragma once
#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"
#include "tools/layout_writer/layout_model.h"

namespace game_data {

// A layout description: `textures` (the textures the casts crop from, with crops in
// pixels), one `scene` of `layers`, each with nested `casts` (image casts with a crop,
// text casts with their text key and style, or plain groups) and `animations` of key
// tracks. See data/README.md for the keys.
[[nodiscard]] bool ReadLayout(const SourceFile& file, const Palette& palette, layout_writer::LayoutModel* layout,
                              SourceError* error);

}  // namespace game_data
