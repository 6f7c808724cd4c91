#pragma once
// The story mode as a case finds it before its own set-up: the game state and the task
// manager anew, the story session cleared and no stage's progress kept.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "src/game/state/adventure_stage_progress.h"
#include "src/game/state/game_state.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/system/task_manager.h"

namespace app_picture {

// The stages' progress entries, all never played, for the case to mark; null without a save.
inline AdventureStageProgress* StartStoryAfresh() {
    GameState::Reset();
    TaskManager::Init();
    if (GameState::AdventureSession* session = GetAdventureSession()) {
        std::fill(std::begin(session->bytes), std::end(session->bytes), uint8_t{0});
    }
    AdventureStageProgress* progress = GetAdventureProgress();
    if (progress != nullptr) {
        std::fill(progress, progress + app::adventure::kProgressEntryCount, AdventureStageProgress{});
    }
    return progress;
}

}  // namespace app_picture
