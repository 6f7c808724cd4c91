#include "src/system/standin/out_game.h"

#include "src/system/task_base.h"

namespace OutGame {
namespace {
bool g_colorManager = false;
}  // namespace

void UpdateSceneSequence(rk::game::GameManager* /*manager*/, void* /*context*/) {}
void ShutdownSceneSequence() {}
void CreateColorManager(rk::game::GameManager* /*manager*/) { g_colorManager = true; }
void DestroyColorManager() { g_colorManager = false; }
bool HasColorManager() { return g_colorManager; }
void UpdateColorManager() {}
void CreateSystemStartupTask() { new TaskBase(0, nullptr); }
void Shutdown() {}

}  // namespace OutGame
