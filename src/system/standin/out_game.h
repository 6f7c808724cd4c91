#pragma once

namespace rk::game {
class GameManager;
}

// The out-game layer as the legacy layer calls it (scene sequence, colour accessibility,
// start-up task, shut-down steps); does nothing here until the out-game subsystem
// replaces it.
namespace OutGame {

void UpdateSceneSequence(rk::game::GameManager* manager, void* context);
void ShutdownSceneSequence();
// The colour-accessibility manager: one global instance, owned by the frame bridge.
void CreateColorManager(rk::game::GameManager* manager);
void DestroyColorManager();
[[nodiscard]] bool HasColorManager();
void UpdateColorManager();
// The system start-up task, a legacy task of group 0.
void CreateSystemStartupTask();
void Shutdown();

}  // namespace OutGame
