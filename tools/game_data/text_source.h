#pragma once
#include <vector>

#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace game_data {

// `language`, `index` and `texts` (key: text, in UTF-8) of a text table source.
[[nodiscard]] bool ReadTextTable(const SourceFile& file, text_pack_writer::TextTableModel* table, SourceError* error);
// `languages`, `styles` (per language) and `fonts` of the text project source.
[[nodiscard]] bool ReadTextProject(const SourceFile& file, const Palette& palette,
                                   text_pack_writer::TextProjectModel* project, text_pack_writer::TextMetaModel* meta,
                                   SourceError* error);

}  // namespace game_data
