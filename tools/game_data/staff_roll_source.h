#pragma once

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The story's staff roll (a `NAME.staff_roll.yaml` source): the music's length and fades, the
// roll's timings, its lines, its backgrounds and the two pictures beside each. Written as the
// reflected record the program reads (`StaffRollParam`, 176 bytes, little-endian), its lists
// and texts after it; false with the place of the first fault.
bool ConvertStaffRoll(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
