#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The boss battles' parameters (a `NAME.ability_boss.yaml` source): the four difficulties with
// their series of battles, the result entries (experience and item drops) and the bosses with
// their status, attacks and skills. Written as the reflected record the program reads
// (`AbilityBossParam`, 14,260 bytes, little-endian); everything the source does not give (the
// chance time, the test boss, the battle's base values) holds the record's default. False with
// the place of the first fault.
bool ConvertAbilityBossParam(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
