#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// A particle effect (a `NAME.effect.yaml` source): an `emitters` list, each with `life`
// (seconds a particle lives, above 0), `rate` (particles a second) and/or `burst` (particles
// at the start), `max` (live particles at most, 1 to 4096) and optionally `duration`,
// `speed`, `speed_spread`, `cone` (radians about +y), `size` ([start, end]), `radius`,
// `drag`, `spin`, `seed`, `pull` ([x, y, z]), `colour` ([birth, death], palette names or
// "#RRGGBBAA") and `draw` ("transparent", "opaque", "after_post"). The effect file (the
// engine's "pemt") goes to `image`; false with the place of the first fault.
bool ConvertEffect(const SourceFile& file, const Palette& palette, pactool::Bytes* image, SourceError* error);

}  // namespace game_data
