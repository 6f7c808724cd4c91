#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The skill battle's match display parameters (a `NAME.ability_ui.yaml` source): the gauge's
// speed and delay, three HP alert levels, where each skill's name is shown, and the damage
// sounds. Written as the reflected record the program reads (`UIAbilityDuelParam`, 296 bytes,
// little-endian), its texts after it; false with the place of the first fault.
bool ConvertAbilityUi(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
