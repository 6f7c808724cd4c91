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

// The story map (a `NAME.adventure_map.yaml` source): up to 100 stage-open conditions (a stage
// to clear, an item to unlock) and up to 100 stage points, each with its area and the
// conditions that open its stage. Written as `AdventureMapParam` (11,120 bytes); what the
// source does not give keeps the record's defaults (no neighbours, no condition).
bool ConvertAdventureMap(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
