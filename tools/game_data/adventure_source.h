#pragma once

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The story's stages (a `NAME.adventure_stages.yaml` source): up to ten chapters of at most 15
// stages each, every stage with its rule, characters, computer levels, backgrounds and clear
// thresholds. Written as the reflected record the program reads (`AdventureCommonParam`,
// 21,840 bytes, little-endian) with the computer-level adjustment's defaults; false with the
// place of the first fault.
bool ConvertAdventureStages(const SourceFile& file, pactool::Bytes* record, SourceError* error);

// The story's dialogue rows (a `NAME.adventure_manzai.yaml` source): the text feed speed and
// up to 94 rows naming a dialogue (stage, opening or ending) and the parts it has. Written as
// `AdventureManzaiParam` (2,260 bytes).
bool ConvertAdventureManzai(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
