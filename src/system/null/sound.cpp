#include "src/system/null/sound.h"

namespace Sound {
namespace {

bool g_exists = false;
bool g_paused = false;
uint32_t g_pauseChanges = 0;
float g_volumes[3] = {1.0f, 1.0f, 1.0f};
rk::game::GameManager* g_manager = nullptr;

}  // namespace

void Create() {
    g_exists = true;
    g_paused = false;
}
void Destroy() {
    g_exists = false;
    g_manager = nullptr;
}
bool Exists() { return g_exists; }
void Update() {}
void Attach(rk::game::GameManager* manager) { g_manager = manager; }
void Detach() { g_manager = nullptr; }

void SetCategoryVolume(int32_t category, float volume) {
    if (category >= 0 && category < 3) g_volumes[category] = volume;
}
float GetCategoryVolume(int32_t category) {
    return category >= 0 && category < 3 ? g_volumes[category] : 0.0f;
}

void PauseAll(bool pause) {
    g_paused = pause;
    ++g_pauseChanges;
}
bool IsPaused() { return g_paused; }
uint32_t GetPauseChangeCount() { return g_pauseChanges; }

}  // namespace Sound
