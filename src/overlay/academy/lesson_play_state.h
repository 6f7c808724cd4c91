#pragma once
#include <cstddef>
#include <cstdint>

namespace Academy {

// What the lesson menus hand the lesson mode and get back: the family (0 blob, 1 mixed,
// 2 four-block, 3 skill battle), the lesson type (0 to 2 a lesson, 3 a try problem), the
// lesson or problem number, the result of the last try (1 failed, 3 cleared with the guide,
// 5 cleared) and the problem's rank when it was chosen. It lives in the game state's lesson
// session value, byte by byte.
struct LessonPlayState {
    uint8_t family = 0;
    uint8_t lessonType = 0;
    uint8_t number = 0;
    uint8_t result = 0;
    uint8_t rankAtStart = 0;
};
static_assert(sizeof(LessonPlayState) == 5);
static_assert(offsetof(LessonPlayState, result) == 3);

constexpr uint8_t kLessonTypeTry = 3;

[[nodiscard]] LessonPlayState ReadLessonPlayState();
void WriteLessonPlayState(const LessonPlayState& state);

}  // namespace Academy
