#include "src/overlay/academy/lesson_play_state.h"

#include <cstring>

#include "src/game/state/game_state.h"

namespace Academy {

static_assert(sizeof(LessonPlayState) <= sizeof(GameState::SessionValue));

LessonPlayState ReadLessonPlayState() {
    LessonPlayState state;
    if (const GameState::SessionValue* session = GetSessionLessonState()) std::memcpy(static_cast<void*>(&state), session, sizeof(state));
    return state;
}

void WriteLessonPlayState(const LessonPlayState& state) {
    GameState::SessionValue session{};
    if (const GameState::SessionValue* current = GetSessionLessonState()) session = *current;
    std::memcpy(&session, &state, sizeof(state));
    SetSessionLessonState(session);
}

}  // namespace Academy
