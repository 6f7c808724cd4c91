#pragma once

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The per-character flags (a `NAME.character_param.yaml` source): for each character id 0 to 41
// its style, whether it has a mirrored picture and the picture variant of its second voice.
// Written as the reflected record the program reads (`CharacterCommonParam`, 126 bytes, three
// a character); a character the source does not list keeps the record's defaults. False with
// the place of the first fault (an unknown key, a value out of range, an id given twice).
bool ConvertCharacterParam(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
