#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The skill battle's parameters (a `NAME.ability_param.yaml` source): the style each of the 38
// skills suits, the characters' three special skills and automatic skill, the base skills' three
// levels (effect amounts, MP cost, cool-down), the characters' status ranges and the level-up
// experience.
// Written as the reflected record the program reads (`AbilityParam`, 37,552 bytes,
// little-endian); every value the source does not give holds the record's default. False with
// the place of the first fault.
bool ConvertAbilityParam(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
