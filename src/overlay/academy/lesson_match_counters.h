#pragma once
#include <cstdint>
#include <string_view>

#include "src/overlay/academy/lesson_play_state.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Academy {

// The counters of the lesson's match that the lesson and try scripts judge by, for the
// lesson's player: "GetChainCount" the chain (the four-block combo in the four-block rules),
// "GetEraseNum" what was cleared (blobs popped, or four-block lines), "GetUsedGumoSet" the
// pieces dealt so far plus one. A family without the counter answers -1; without a player the
// counts are 0. False, with the value untouched, for any other command.
bool AnswerLessonCounter(std::string_view command, const Gumo::Player::GumoPlayerBase* player,
                         const LessonPlayState& lesson, int32_t* value);

}  // namespace Academy
