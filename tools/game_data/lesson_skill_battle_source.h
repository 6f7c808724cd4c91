#pragma once
#include <string>

#include "tools/game_data/data_source.h"
#include "tools/pactool/byte_sink.h"

namespace game_data {

// The lesson mode's three skill-battle opponents (a `NAME.lesson_skill_battle.yaml` source):
// each lesson's three members with their skill, the team's style, four item cards and the five
// status values. Written as the reflected record the program reads (`LessonSkillBattleParam`,
// 876 bytes, little-endian); what the source does not give holds the record's default.
// False with the place of the first fault.
bool ConvertLessonSkillBattleParam(const SourceFile& file, pactool::Bytes* record, SourceError* error);

}  // namespace game_data
